/*
 * Links script moments to the game's event bus: the constructor registers one watcher per distinct
 * event name, raised() notes the current run frame, and raisedAt() looks it up. setFrame() must
 * come before the raises of its frame.
 */
#include "frontend/ScriptMoments.h"

#include "game/events/EventManager.h"

namespace frontend {
namespace {

EventBase* eventNamed(std::string_view name) {
    for (EventBase& e : EventManager::allEvents())
        if (e.name() == name) return &e;
    return nullptr;
}

}  // namespace

bool isEventName(std::string_view name) {
    return eventNamed(name) != nullptr;
}

ScriptMoments::ScriptMoments(const std::vector<const ScriptMoment*>& moments) {
    for (const ScriptMoment* m : moments) {
        if (m->after.empty() || watched.contains(m->after)) continue;
        EventBase* event = eventNamed(m->after);
        if (event == nullptr) continue;
        // The event keeps the address of this entry. A map never moves its nodes, so the pointer
        // stays good until the destructor unregisters it with the same pair.
        Watched& w = watched.emplace(m->after, Watched{this, event, {}}).first->second;
        event->watch(&w, &ScriptMoments::raised);
    }
}

ScriptMoments::~ScriptMoments() {
    for (auto& [name, w] : watched)
        w.event->unwatch(&w, &ScriptMoments::raised);
}

void ScriptMoments::raised(void* watched) {
    auto* w = static_cast<Watched*>(watched);
    w->frames.push_back(w->owner->frame);
}

int ScriptMoments::raisedAt(const ScriptMoment& moment) const {
    const auto it = watched.find(moment.after);
    if (it == watched.end() || moment.occurrence < 1) return -1;
    const std::vector<int>& frames = it->second.frames;
    const auto index = static_cast<size_t>(moment.occurrence - 1);
    return index < frames.size() ? frames[index] : -1;
}

}  // namespace frontend
