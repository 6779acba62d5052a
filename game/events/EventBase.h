// The type-erased core of every event on the bus: its name and its subscriber list.
// Event<Args> gives it a typed face; the registry and tools see all events through this base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class FieldVisitor;

// How a raise hook reads an argument record whose type only the event knows.
struct RecordReader {
    void (*fields)(FieldVisitor& visitor, const void* args);  // the fields the raiser gave
    void (*reply)(FieldVisitor& visitor, const void* args);   // a request's reply; null otherwise
};

class EventBase;

// Watches every raise while it is installed (the event trace is one): begin runs before the
// subscribers, end after them, also when a subscriber throws. The bus knows nothing else of it,
// so what a watcher reads of the game stays out of the bus.
struct RaiseHook {
    void (*begin)(const EventBase& event, const void* args, const RecordReader& reader);
    void (*end)(const EventBase& event, const void* args, const RecordReader& reader);
};

class EventBase {
public:
    // One subscription: an object and one of its member functions, stored as raw bytes and
    // called through a thunk that knows both types.
    struct Subscriber {
        using Invoke = void (*)(void* object, const void* method, void* sender, void* args);
        using SameMethod = bool (*)(const void* a, const void* b);
        static constexpr std::size_t methodSize = 2 * sizeof(void*);

        void* object;
        Invoke invoke;          // one per (owner class, record type): equal thunks mean equal types
        SameMethod sameMethod;  // compares two stored member pointers of that owner class
        alignas(void*) unsigned char method[methodSize];

        bool sameAs(const Subscriber& other) const {
            return object == other.object && invoke == other.invoke && sameMethod(method, other.method);
        }
    };

    constexpr explicit EventBase(std::string_view name) : eventName(name) {}
    ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    // The event's name as the game spells it ("StartRace").
    std::string_view name() const { return eventName; }
    std::size_t subscriberCount() const { return current == nullptr ? 0 : current->subscribers.size(); }
    bool hasSubscribers() const { return subscriberCount() != 0; }

    // A subscription that reads no arguments: `call(object)` runs at each raise, in subscription
    // order with the others. For tools that only wait for a moment of the game (a scripted window
    // run); the game's own handlers use Event::subscribe. Unwatch removes the latest equal one.
    using WatchCall = void (*)(void* object);
    void watch(void* object, WatchCall call);
    void unwatch(void* object, WatchCall call);

    // True while a raise hook is installed; the one check a raise pays for it.
    static bool traced() { return hook != nullptr; }
    // Installs the hook that sees every raise from now on (null removes it); one at a time. The hook
    // must outlive the raises it saw begin.
    static void setRaiseHook(const RaiseHook* raiseHook) { hook = raiseHook; }

protected:
    // Appends; the same subscription twice runs twice.
    void add(const Subscriber& subscriber);
    // Removes the most recently added equal subscription; an absent one changes nothing.
    void remove(const Subscriber& subscriber);
    // Calls every subscriber of the list as it stands now, in order. Allocates nothing.
    void raiseErased(void* sender, void* args);
    // raiseErased, bracketed by the installed raise hook.
    [[gnu::cold]] void raiseTraced(void* sender, void* args, const RecordReader& reader);

private:
    // A subscriber list that raises may be walking. While raisesInFlight > 0 it is never
    // changed: a change copies it and the copy becomes current; the last raise to leave a
    // list that is no longer current hands it back as the spare for the next copy, so a
    // subscriber that leaves during every raise (an item starting to move) costs no allocation.
    struct Snapshot {
        std::uint32_t raisesInFlight = 0;
        std::vector<Subscriber> subscribers;
    };

    // Holds a snapshot for the length of one raise, even if a subscriber throws.
    class RaiseHold {
    public:
        RaiseHold(EventBase& owner, Snapshot& held) : event(owner), snapshot(held) {
            ++snapshot.raisesInFlight;
        }
        ~RaiseHold() {
            if (--snapshot.raisesInFlight == 0 && &snapshot != event.current) event.retire(snapshot);
        }
        RaiseHold(const RaiseHold&) = delete;
        RaiseHold& operator=(const RaiseHold&) = delete;

    private:
        EventBase& event;
        Snapshot& snapshot;
    };

    // The current list, ready to be changed (copied first if a raise is walking it).
    Snapshot& writable();
    // Keeps a list no raise walks any more as the spare (one is enough), or frees it.
    void retire(Snapshot& old);

    static inline constinit const RaiseHook* hook = nullptr;

    std::string_view eventName;
    Snapshot* current = nullptr;  // null until the first subscription
    Snapshot* spare = nullptr;    // a retired list whose storage the next copy reuses
};

inline void EventBase::raiseErased(void* sender, void* args) {
    Snapshot* snapshot = current;
    if (snapshot == nullptr || snapshot->subscribers.empty()) return;
    RaiseHold hold(*this, *snapshot);
    for (const Subscriber& subscriber : snapshot->subscribers) {
        subscriber.invoke(subscriber.object, subscriber.method, sender, args);
    }
}
