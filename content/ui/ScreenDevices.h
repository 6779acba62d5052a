// The known screens the UI adapts to (data/ui/screens.json): phones and tablets in both
// orientations and desktop window sizes, each with the virtual pixels per device pixel that give
// the layout its size there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/screen/GUIResolution.h"

namespace content {

struct ScreenDevices {
    std::vector<GUIResolution::Device> devices;
    bool useForBothLandscapePortrait = true;
    int wideVirtualWidth = 0;     // virtual pixels across a wide screen; 0: the UI root's own
    int uprightVirtualWidth = 0;  // and across an upright one

    struct Result;
    // The refusal is "<file>: <place>: <reason>".
    static Result loadFile(const std::filesystem::path& file);
    static Result parse(std::string_view text, const std::string& fileName);
};

struct ScreenDevices::Result {
    std::optional<ScreenDevices> data;
    std::string error;
    bool ok() const { return data.has_value(); }
};

}  // namespace content
