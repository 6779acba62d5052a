// One event of the bus, typed by its argument record: subscribe a member function of an object,
// unsubscribe it again, raise the event with a record. Main thread only.
#pragma once

#include <concepts>
#include <cstring>
#include <string_view>

#include "game/events/EventBase.h"

template <class Args>
class Event : public EventBase {
public:
    // A handler: void handler(void* sender, Args& args), a member of Owner.
    template <class Owner>
    using Method = void (Owner::*)(void* sender, Args& args);

    constexpr explicit Event(std::string_view name) : EventBase(name) {}

    // Appends the handler; subscribing it twice makes it run twice.
    template <class Object, class Owner>
    requires std::derived_from<Object, Owner>
    void subscribe(Object* object, Method<Owner> method) { add(subscriberFor<Owner>(object, method)); }

    // Removes the most recently added subscription of this method on this object; if there
    // is none, nothing changes.
    template <class Object, class Owner>
    requires std::derived_from<Object, Owner>
    void unsubscribe(Object* object, Method<Owner> method) { remove(subscriberFor<Owner>(object, method)); }

    // Calls every subscriber, in subscription order, with the list as it was when the raise
    // began. Re-entrant; allocates nothing. This is the one place every raise goes through, so
    // it is where a raise hook (the event trace) listens; with none installed it costs one test.
    void raise(void* sender, Args& args) {
        if (traced()) [[unlikely]]
            raiseTraced(sender, &args, recordReader);
        else
            raiseErased(sender, &args);
    }

private:
    // A record lists its fields in visitFields and, for a request, its reply in visitReply.
    static constexpr bool hasFields = requires(const Args& args, FieldVisitor& visitor) {
        args.visitFields(visitor);
    };
    static constexpr bool hasReply = requires(const Args& args, FieldVisitor& visitor) {
        args.visitReply(visitor);
    };

    static void readFields(FieldVisitor& visitor, const void* args) {
        if constexpr (hasFields) static_cast<const Args*>(args)->visitFields(visitor);
    }
    static void readReply(FieldVisitor& visitor, const void* args) {
        if constexpr (hasReply) static_cast<const Args*>(args)->visitReply(visitor);
    }
    static constexpr RecordReader recordReader{&readFields, hasReply ? &readReply : nullptr};

    template <class Owner>
    static Subscriber subscriberFor(Owner* object, Method<Owner> method) {
        static_assert(sizeof(Method<Owner>) <= Subscriber::methodSize, "member pointer too large");
        // A null object or method is refused by add(); it can never be called.
        void* target = method == nullptr ? nullptr : static_cast<void*>(object);
        Subscriber subscriber{target, &invokeThunk<Owner>, &sameMethodThunk<Owner>, {}};
        std::memcpy(subscriber.method, &method, sizeof method);
        return subscriber;
    }

    template <class Owner>
    static Method<Owner> methodOf(const void* bytes) {
        Method<Owner> method;
        std::memcpy(&method, bytes, sizeof method);
        return method;
    }

    template <class Owner>
    static void invokeThunk(void* object, const void* method, void* sender, void* args) {
        (static_cast<Owner*>(object)->*methodOf<Owner>(method))(sender, *static_cast<Args*>(args));
    }

    template <class Owner>
    static bool sameMethodThunk(const void* a, const void* b) {
        return methodOf<Owner>(a) == methodOf<Owner>(b);
    }
};
