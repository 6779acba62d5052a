// The shipped scene files the every-variant tests run over: the default scene and each variant.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// data/scene.json first, then the variants of data/variants in name order.
inline std::vector<std::filesystem::path> shippedSceneFiles() {
    const std::filesystem::path data(SLIPSTREAM_RESOURCE_DIR);
    std::vector<std::filesystem::path> files{data / "scene.json"};
    for (const auto& entry : std::filesystem::directory_iterator(data / "variants"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin() + 1, files.end());
    return files;
}

// The case name of a shipped scene file: "default" for scene.json, else the variant's file name in
// letters, digits and underscores.
inline std::string shippedSceneName(const ::testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.stem() == "scene" ? "default" : info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; },
        '_');
    return name;
}

// The shipped scene with a first checkpoint stretch of `seconds`, written to folder/file, so a
// race run by a test times out soon. Returns the written file.
inline std::filesystem::path shortStretchScene(const std::filesystem::path& folder, double seconds,
                                               const std::string& file = "short-stretch.json") {
    nlohmann::json scene =
        nlohmann::json::parse(std::ifstream(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json"));
    scene["checkpointTimes_ShotsOff"] = {seconds};
    const std::filesystem::path written = folder / file;
    std::ofstream(written) << scene.dump();
    return written;
}

}  // namespace testing_support
