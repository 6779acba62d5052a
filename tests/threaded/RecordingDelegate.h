// A mediation listener for the bridge checks that writes down each callback with the thread it
// came on; safe to call from any thread.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/mediation/QuindarMediationDelegate.h"

struct HeardCallback {
    std::string line;
    std::thread::id thread;
};

class RecordingDelegate final : public QuindarMediationDelegate {
public:
    // Stops listening before the record goes: a show reported on a plug-in thread may still be
    // writing to it, and the base class would unregister only after the record is gone.
    ~RecordingDelegate() override { stopListening(); }

    void OnMediationInit(bool init) override {
        add("OnMediationInit " + std::string(init ? "true" : "false"));
    }
    void OnMediationLoaded(int32_t adType) override { add("OnMediationLoaded " + std::to_string(adType)); }
    void OnError(const std::string& description, int32_t type, const std::string& zoneId) override {
        add("OnError " + description + " " + std::to_string(type) + " " + zoneId);
    }
    void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) override {
        add("OnClick " + std::to_string(adType) + " " + provider + " " + zoneId);
    }
    void OnClose(int32_t adType, const std::string& provider, const std::string& zoneId) override {
        add("OnClose " + std::to_string(adType) + " " + provider + " " + zoneId);
    }
    void OnShow(int32_t adType, const std::string& provider, const std::string& zoneId) override {
        add("OnShow " + std::to_string(adType) + " " + provider + " " + zoneId);
    }
    void OnReward(int32_t adType, const std::string& provider, const std::string& zoneId) override {
        add("OnReward " + std::to_string(adType) + " " + provider + " " + zoneId);
    }

    std::vector<HeardCallback> heard() const {
        std::lock_guard<std::mutex> lock(mutex);
        return callbacks;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(mutex);
        return callbacks.size();
    }

private:
    void add(std::string line) {
        std::lock_guard<std::mutex> lock(mutex);
        callbacks.push_back({std::move(line), std::this_thread::get_id()});
    }

    mutable std::mutex mutex;
    std::vector<HeardCallback> callbacks;
};
