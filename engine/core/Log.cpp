/*
 * Builds the shared stderr logger on the first call, reusing one already registered under that
 * name, and sets its line pattern.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

spdlog::logger& log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::get("slipstream");
        if (!made) made = spdlog::stderr_color_mt("slipstream");
        made->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return made;
    }();
    return *logger;
}

}  // namespace engine
