// Subscriber list changes of the event bus: copy-on-write while a raise walks the list, in place
// otherwise, so raises never allocate and see the list as it was when they began.
#include "game/events/EventBase.h"

#include <cstring>

#include "engine/core/Log.h"

EventBase::~EventBase() {
    // Raises in flight cannot outlive a static event; anything current is ours to free.
    delete current;
    delete spare;
    current = spare = nullptr;
}

EventBase::Snapshot& EventBase::writable() {
    if (current == nullptr) {
        current = new Snapshot();
        // Room for the racers and items of a busy race from the start, so that the first frame that
        // meets more of them at once than any before does not grow the list.
        current->subscribers.reserve(64);
    } else if (current->raisesInFlight > 0) {
        // The raises walking the old list retire it when the last of them is done.
        Snapshot* copy = spare != nullptr ? spare : new Snapshot();
        spare = nullptr;
        copy->raisesInFlight = 0;
        // Same capacity as the list it replaces, so the change that follows (often a push while a
        // spawn raise is walking the list) does not allocate once both lists have their size.
        copy->subscribers.reserve(current->subscribers.capacity());
        copy->subscribers = current->subscribers;  // reuses the spare's storage when it is large enough
        current = copy;
    }
    return *current;
}

void EventBase::retire(Snapshot& old) {
    if (spare == nullptr) {
        spare = &old;
    } else {
        delete &old;
    }
}

void EventBase::add(const Subscriber& subscriber) {
    if (subscriber.object == nullptr) {
        engine::log().warn("EventManager: ignored a subscription to {} without an object or handler",
                           eventName);
        return;
    }
    writable().subscribers.push_back(subscriber);
}

void EventBase::remove(const Subscriber& subscriber) {
    if (current == nullptr) return;
    const std::vector<Subscriber>& list = current->subscribers;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i].sameAs(subscriber)) continue;
        std::vector<Subscriber>& changed = writable().subscribers;
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

namespace {

EventBase::WatchCall watchCallOf(const void* bytes) {
    EventBase::WatchCall call;
    std::memcpy(&call, bytes, sizeof call);
    return call;
}

void invokeWatch(void* object, const void* method, void*, void*) {
    watchCallOf(method)(object);
}

bool sameWatch(const void* a, const void* b) {
    return watchCallOf(a) == watchCallOf(b);
}

EventBase::Subscriber watchSubscriber(void* object, EventBase::WatchCall call) {
    EventBase::Subscriber s{call == nullptr ? nullptr : object, &invokeWatch, &sameWatch, {}};
    std::memcpy(s.method, &call, sizeof call);
    return s;
}

}  // namespace

void EventBase::watch(void* object, WatchCall call) {
    add(watchSubscriber(object, call));
}

void EventBase::unwatch(void* object, WatchCall call) {
    remove(watchSubscriber(object, call));
}

void EventBase::raiseTraced(void* sender, void* args, const RecordReader& reader) {
    // The hook that saw the beginning sees the end, even if a subscriber removes it meanwhile
    // (a hook outlives the raises it watches: the trace's is a constant).
    class Bracket {
    public:
        Bracket(const RaiseHook& watcher, const EventBase& raised, const void* record,
                const RecordReader& read)
            : watching(watcher), event(raised), args(record), reader(read) {
            watching.begin(event, args, reader);
        }
        ~Bracket() { watching.end(event, args, reader); }
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;

    private:
        const RaiseHook& watching;
        const EventBase& event;
        const void* args;
        const RecordReader& reader;
    };

    if (hook == nullptr) {
        raiseErased(sender, args);
        return;
    }
    const Bracket bracket(*hook, *this, args, reader);
    raiseErased(sender, args);
}
