// The window run's command-line scripts: clicks at frames ("120:640,360"), screenshots after frames
// ("120:shot.png") and the window size ("720x1280"). Each reader gives nothing for bad text.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "frontend/WindowedRun.h"

namespace frontend {

std::optional<ScriptedPress> parsePress(std::string_view text);
std::optional<ScriptedShot> parseShot(std::string_view text);
// Width and height, each 160 to 8192.
std::optional<std::pair<int, int>> parseSize(std::string_view text);

}  // namespace frontend
