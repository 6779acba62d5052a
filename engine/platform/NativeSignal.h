// A source of one kind of native answer (sign-in result, score list, ...): handlers connect to it and
// each answer reaches every connected handler once per connection. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class NativeSignal {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the connection's id (never 0); connecting the same function twice delivers twice.
    uint64_t connect(Handler handler) {
        const uint64_t id = ++lastId;
        connections.emplace_back(id, std::move(handler));
        return id;
    }
    // Removes one connection; an unknown id changes nothing. Returns whether one was removed.
    bool disconnect(uint64_t id) {
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            if (it->first == id) {
                connections.erase(it);
                return true;
            }
        }
        return false;
    }
    void disconnectAll() { connections.clear(); }
    std::size_t connectionCount() const { return connections.size(); }

    // Walks the list as it was when the answer came in, so a handler may connect or disconnect.
    void emit(Args... args) const {
        const auto snapshot = connections;
        for (const auto& [id, handler] : snapshot)
            if (handler) handler(args...);
    }

private:
    std::vector<std::pair<uint64_t, Handler>> connections;
    uint64_t lastId = 0;
};

}  // namespace engine
