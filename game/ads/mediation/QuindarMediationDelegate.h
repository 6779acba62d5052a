// What the game hears from the mediation service. Every call arrives on the main thread except
// OnShow, which comes at once on the thread that reported the show (see QuindarMediationListener):
// an implementation keeps its OnShow safe to run on any thread.
#pragma once

#include <cstdint>
#include <string>

class QuindarMediationDelegate {
public:
    virtual ~QuindarMediationDelegate() = default;

    virtual void OnMediationInit(bool init) = 0;
    virtual void OnMediationLoaded(int32_t adType) = 0;
    virtual void OnError(const std::string& description, int32_t type, const std::string& zoneId) = 0;
    virtual void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) = 0;
};
