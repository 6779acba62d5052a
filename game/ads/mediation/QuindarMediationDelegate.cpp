#include "game/ads/mediation/QuindarMediationDelegate.h"

#include <mutex>
#include <unordered_set>

namespace {

// The listeners alive now. The lock is held while a callback runs through ifListening, so a
// listener that stops listening waits at most for the callback in progress.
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
    std::lock_guard<std::recursive_mutex> lock(listenersMutex);
    if (listening().count(listener) == 0) return false;
    call(*listener);
    return true;
}
