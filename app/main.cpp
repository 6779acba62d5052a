// The slipstream executable: reads the scene data of the build variant and starts the game.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "content/SceneDataLoader.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"

namespace {

constexpr int usageError = 2;

int printSummary(const std::filesystem::path& variantFile) {
    auto result = content::SceneDataLoader::loadFile(variantFile);
    if (!result.ok()) {
        engine::log().error("{}", result.error);
        return 1;
    }
    fmt::print("{}\n", result.data->summary());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slipstream: an endless five-lane racer"};
    std::string variant;
    app.add_option("--variant", variant, "scene data file of the build variant (default: data/scene.json)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return e.get_exit_code() == 0 ? app.exit(e) : (app.exit(e), usageError);
    }
    const std::filesystem::path variantFile =
        variant.empty() ? engine::AppPaths::resource("scene.json") : std::filesystem::path(variant);
    return printSummary(variantFile);
}
