// The moments a window script waits for: it watches the events its items name and remembers the
// run frame of each raise, so an item "30 frames after the second Pause" gets its frame once the
// second Pause has been raised.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frontend/WindowedRun.h"

class EventBase;

namespace frontend {

class ScriptMoments {
public:
    // Watches every event the items' moments name (unknown names are refused when read).
    explicit ScriptMoments(const std::vector<const ScriptMoment*>& moments);
    ~ScriptMoments();
    ScriptMoments(const ScriptMoments&) = delete;
    ScriptMoments& operator=(const ScriptMoments&) = delete;

    // The run frame the raises from now on belong to.
    void setFrame(int runFrame) { frame = runFrame; }
    // The run frame that raised the moment's event for its occurrence; -1 while it has not come.
    int raisedAt(const ScriptMoment& moment) const;

private:
    struct Watched {
        ScriptMoments* owner;
        EventBase* event;
        std::vector<int> frames;  // run frame of each raise so far
    };
    static void raised(void* watched);

    std::map<std::string, Watched, std::less<>> watched;
    int frame = 0;
};

// True when `name` is an event of the game's bus.
bool isEventName(std::string_view name);

}  // namespace frontend
