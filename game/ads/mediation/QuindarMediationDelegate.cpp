#include "game/ads/mediation/QuindarMediationDelegate.h"

#include <mutex>
#include <unordered_set>

#include "engine/core/MainThread.h"

namespace {

// The listeners alive now. Listeners go away on the main thread, so a callback there only needs
// the check. A callback on another thread runs under the lock, so a listener that stops
// listening waits for that callback to finish. The main thread does not hold the lock while it
// calls a listener, because a listener may call back into the service, which may be waiting to
// report a show.
std::recursive_mutex listenersMutex;
std::unordered_set<QuindarMediationDelegate*>& listening() {
    static auto* live = new std::unordered_set<QuindarMediationDelegate*>();
    return *live;
}

}  // namespace

QuindarMediationDelegate::QuindarMediationDelegate() {
    std::lock_guard<std::recursive_mutex> lock(listenersMutex);
    listening().insert(this);
}

QuindarMediationDelegate::~QuindarMediationDelegate() {
    stopListening();
}

void QuindarMediationDelegate::stopListening() {
    std::lock_guard<std::recursive_mutex> lock(listenersMutex);
    listening().erase(this);
}

bool QuindarMediationDelegate::ifListening(QuindarMediationDelegate* listener,
                                           const std::function<void(QuindarMediationDelegate&)>& call) {
    if (engine::MainThread::isCurrent()) {
        {
            std::lock_guard<std::recursive_mutex> lock(listenersMutex);
            if (listening().count(listener) == 0) return false;
        }
        call(*listener);
        return true;
    }
    std::lock_guard<std::recursive_mutex> lock(listenersMutex);
    if (listening().count(listener) == 0) return false;
    call(*listener);
    return true;
}
