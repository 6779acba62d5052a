// What the game hears from the mediation service. Every call arrives on the main thread except
// OnShow, which comes at once on the thread that reported the show (see QuindarMediationListener):
// an implementation keeps its OnShow safe to run on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QuindarMediationDelegate {
public:
    QuindarMediationDelegate();
    QuindarMediationDelegate(const QuindarMediationDelegate&) = delete;
    QuindarMediationDelegate& operator=(const QuindarMediationDelegate&) = delete;
    virtual ~QuindarMediationDelegate();

    // Calls `call` with the listener if it is still listening. The service may call back from its
    // own threads after the game has let a listener go. Off the main thread the call runs under a
    // lock, and a listener going away waits for that lock.
    static bool ifListening(QuindarMediationDelegate* listener,
                            const std::function<void(QuindarMediationDelegate&)>& call);

    virtual void OnMediationInit(bool init) = 0;
    virtual void OnMediationLoaded(int32_t adType) = 0;
    virtual void OnError(const std::string& description, int32_t type, const std::string& zoneId) = 0;
    virtual void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;

protected:
    // From here on no callback reaches this listener (an implementation calls it as it goes away).
    void stopListening();
};
