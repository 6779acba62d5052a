// Where the game keeps its files: a data folder (saved progress, analytics, screenshots) and a
// cache folder that follow the platform's conventions (XDG on Linux), and the read-only
// resources shipped in data/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AppPaths {
public:
    AppPaths() = delete;

    // $XDG_DATA_HOME/slipstream, else ~/.local/share/slipstream; created on first use.
    static std::filesystem::path dataDir();
    // $XDG_CACHE_HOME/slipstream, else ~/.cache/slipstream; created on first use.
    static std::filesystem::path cacheDir();
    // The shipped data/ folder.
    static std::filesystem::path resourceDir();
    // A file under the resource folder; the relative path may not climb out of it.
    static std::filesystem::path resource(std::string_view relative);
    // What the build makes from recipes (the synthesized clips): the build's own data/ folder.
    static std::filesystem::path builtResourceDir();

    // Makes a data folder named on the command line and checks that it is a folder the game can
    // write: the reason it cannot be used ("is not a folder", "cannot be made (Permission denied)",
    // ...) or nothing.
    static std::optional<std::string> prepareDataDir(const std::filesystem::path& dir);

    // Headless runs and tests keep their files elsewhere.
    static void setDataDir(const std::filesystem::path& dir);
    // Moves on whenever setDataDir is called, so a file path kept from dataDir() knows to renew.
    static unsigned dataDirGeneration();
    static void setCacheDir(const std::filesystem::path& dir);
    static void setResourceDir(const std::filesystem::path& dir);
    static void setBuiltResourceDir(const std::filesystem::path& dir);
};

}  // namespace engine
