// The engine's log: spdlog behind one accessor, so every layer writes to the same sinks
// and tests can listen in.
#pragma once

#include <spdlog/spdlog.h>

namespace engine {

// The process-wide game logger ("slipstream"); created on first use.
spdlog::logger& log();

}  // namespace engine
