// Test helper: listens in on the engine's log for as long as it lives, so tests can check that a
// failure was reported in one clear line.
#pragma once

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture() : sink(std::make_shared<Sink>()) { engine::log().sinks().push_back(sink); }
    ~LogCapture() {
        auto& sinks = engine::log().sinks();
        std::erase(sinks, sink);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines logged at `level` or above.
    std::vector<std::string> lines(spdlog::level::level_enum level = spdlog::level::warn) const {
        std::lock_guard<std::mutex> lock(sink->linesMutex);
        std::vector<std::string> found;
        for (const auto& [lineLevel, text] : sink->captured) {
            if (lineLevel >= level) found.push_back(text);
        }
        return found;
    }
    std::vector<std::string> errors() const { return lines(spdlog::level::err); }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex linesMutex;
        std::vector<std::pair<spdlog::level::level_enum, std::string>> captured;

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard<std::mutex> lock(linesMutex);
            captured.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
        }
        void flush_() override {}
    };
    std::shared_ptr<Sink> sink;
};
