// A multicast callback slot of the bridge and its dialogs: game code adds and removes handlers, the
// native side invokes them all in the order they were added. A slot with no handler does nothing.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Quindar {

template <class... Args>
class Callback {
public:
    template <class Owner>
    using Method = void (Owner::*)(Args...);

    // Adds a member function of an object; adding it twice makes it run twice.
    template <class Object, class Owner>
    requires std::derived_from<Object, Owner>
    void add(Object* object, Method<Owner> method) {
        Owner* owner = object;
        handlers.push_back(memberEntry<Owner>(owner, method));
    }
    // Removes the most recently added equal handler (same object and member); absent: nothing changes.
    template <class Object, class Owner>
    requires std::derived_from<Object, Owner>
    void remove(Object* object, Method<Owner> method) {
        Owner* owner = object;
        const Entry probe = memberEntry<Owner>(owner, method);
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            if (it->object == probe.object && it->same == probe.same && it->same(it->method, probe.method)) {
                handlers.erase(std::next(it).base());
                return;
            }
        }
    }

    // Adds any function; the returned token removes it again.
    uint64_t add(std::function<void(Args...)> function) {
        Entry entry;
        entry.token = ++lastToken;
        entry.call = std::move(function);
        handlers.push_back(std::move(entry));
        return lastToken;
    }
    void remove(uint64_t token) {
        std::erase_if(handlers, [token](const Entry& e) { return e.token != 0 && e.token == token; });
    }

    // Runs every handler of the list as it was when the call began.
    void operator()(Args... args) const {
        if (handlers.empty()) return;
        const auto snapshot = handlers;
        for (const Entry& entry : snapshot)
            if (entry.call) entry.call(args...);
    }

    std::size_t handlerCount() const { return handlers.size(); }
    void clear() { handlers.clear(); }

private:
    struct Entry {
        const void* object = nullptr;                      // the owner of a member handler
        bool (*same)(const void*, const void*) = nullptr;  // compares two stored members of one class
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        uint64_t token = 0;  // for handlers added as functions; 0 for members
        std::function<void(Args...)> call;
    };

    template <class Owner>
    static Entry memberEntry(Owner* owner, Method<Owner> method) {
        static_assert(sizeof(Method<Owner>) <= sizeof(Entry::method), "member pointer too large");
        Entry entry;
        entry.object = owner;
        entry.same = &sameMethod<Owner>;
        std::memcpy(entry.method, &method, sizeof method);
        entry.call = [owner, method](Args... args) { (owner->*method)(args...); };
        return entry;
    }

    template <class Owner>
    static bool sameMethod(const void* a, const void* b) {
        Method<Owner> first;
        Method<Owner> second;
        std::memcpy(&first, a, sizeof first);
        std::memcpy(&second, b, sizeof second);
        return first == second;
    }

    std::vector<Entry> handlers;
    uint64_t lastToken = 0;
};

}  // namespace Quindar
