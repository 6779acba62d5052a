/*
 * Works out the game's folders, taking a path set by the program first and otherwise one from the
 * environment or the build's macros. The setters and getters meet in one shared set of overrides,
 * so a setter affects later calls only, not paths already handed out. The data and cache getters
 * also create their folder, while the resource getters just return a path. prepareDataDir() checks
 * a folder without adopting it; that takes a separate setDataDir().
 */
#include "engine/app/AppPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"

#ifndef SLIPSTREAM_RESOURCE_DIR
// The build may define both macros; these fallbacks are relative and so depend on the working
// directory.
#define SLIPSTREAM_RESOURCE_DIR "data"
#endif
#ifndef SLIPSTREAM_BUILT_RESOURCE_DIR
#define SLIPSTREAM_BUILT_RESOURCE_DIR "build/data"
#endif

namespace engine {
namespace {

struct Overrides {
    std::optional<std::filesystem::path> data, cache, resources, builtResources;
};

Overrides& overrides() {
    // Built on first use, so the paths also work while other files' globals are being constructed.
    static Overrides o;
    return o;
}

// A variable that is empty or not absolute is ignored. With XDG_CACHE_HOME=/srv/c the result is
// /srv/c/slipstream; without it and with HOME=/home/u it is /home/u/.cache/slipstream. With no
// HOME either, the system's temporary folder is the base.
std::filesystem::path xdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value && std::filesystem::path(value).is_absolute())
        return std::filesystem::path(value) / "slipstream";
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackUnderHome / "slipstream";
}

// Runs at every call, so a folder deleted meanwhile comes back. A failure is only logged and the
// path is still returned, so callers must expect opening a file there to fail.
std::filesystem::path ensured(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log().error("Cannot create folder {}: {}", dir.string(), ec.message());
    return dir;
}

}  // namespace

std::filesystem::path AppPaths::dataDir() {
    return ensured(overrides().data ? *overrides().data : xdgDir("XDG_DATA_HOME", ".local/share"));
}

std::filesystem::path AppPaths::cacheDir() {
    return ensured(overrides().cache ? *overrides().cache : xdgDir("XDG_CACHE_HOME", ".cache"));
}

std::filesystem::path AppPaths::resourceDir() {
    return overrides().resources ? *overrides().resources : std::filesystem::path(SLIPSTREAM_RESOURCE_DIR);
}

std::filesystem::path AppPaths::builtResourceDir() {
    return overrides().builtResources ? *overrides().builtResources
                                      : std::filesystem::path(SLIPSTREAM_BUILT_RESOURCE_DIR);
}

void AppPaths::setBuiltResourceDir(const std::filesystem::path& dir) {
    overrides().builtResources = dir;
}

std::filesystem::path AppPaths::resource(std::string_view relative) {
    const std::filesystem::path rel(relative);
    // Compares whole path parts: "a/..b" passes, but "a/../b" is refused although it would end up
    // inside. Refusals return an empty path.
    for (const auto& part : rel)
        if (part == "..") {
            log().error("Resource path \"{}\" leaves the resource folder", relative);
            return {};
        }
    // Joining an absolute path with `/` would discard the resource folder altogether.
    if (rel.is_absolute()) {
        log().error("Resource path \"{}\" must be relative", relative);
        return {};
    }
    return resourceDir() / rel;
}

std::optional<std::string> AppPaths::prepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return "is not a folder";
    if (!std::filesystem::exists(status)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) return "cannot be made (" + ec.message() + ")";
    }
    // Making files in a folder takes both write and search permission on it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return "cannot be written (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
}

namespace {
unsigned dataGeneration = 0;
}

void AppPaths::setDataDir(const std::filesystem::path& dir) {
    overrides().data = dir;
    // Counts calls, not changes, so setting the same folder again also moves it on. Compare a kept
    // number for being different.
    ++dataGeneration;
}

unsigned AppPaths::dataDirGeneration() {
    return dataGeneration;
}
void AppPaths::setCacheDir(const std::filesystem::path& dir) {
    overrides().cache = dir;
}
void AppPaths::setResourceDir(const std::filesystem::path& dir) {
    overrides().resources = dir;
}

}  // namespace engine
