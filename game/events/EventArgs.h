// The empty base of every event argument record, and the one shared instance that events
// without arguments pass to their subscribers.
#pragma once

class EventArgs {
public:
    // Passed by every parameterless event; it has no state, so sharing it is harmless.
    static EventArgs Empty;
};

inline EventArgs EventArgs::Empty{};
