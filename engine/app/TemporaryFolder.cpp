/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it along with
 * the object. A process that dies early leaves its folder behind, and removeStale() clears such
 * leftovers by the name pattern and the process id written inside.
 */
#include "engine/app/TemporaryFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr const char* ownerFile = "owner";

// Whether the process that made a folder has gone (a live one, or one of another user, stays).
bool ownerGone(const std::filesystem::path& folder) {
    std::ifstream in(folder / ownerFile);
    long pid = 0;
    // An unreadable id keeps the folder. Zero and negative ids mean process groups to kill().
    if (!(in >> pid) || pid <= 0) return false;
    // Signal 0 is not delivered; it only tests whether the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the final name into `pattern`. On failure `root` stays empty and the
    // destructor removes nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;
    root = pattern;
    std::ofstream(root / ownerFile) << ::getpid() << "\n";
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

int TemporaryFolder::removeStale(std::string_view prefix) {
    const std::string start = std::string(prefix) + "-";
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // Only our own pattern: the prefix and mkdtemp's six characters.
        if (name.size() != start.size() + 6 || name.rfind(start, 0) != 0) continue;
        if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
        const bool hasOwner = std::filesystem::exists(entry.path() / ownerFile, ec);
        const auto age = now - std::filesystem::last_write_time(entry.path(), ec);
        // A folder without an owner file may have been made a moment ago and not yet marked, so it
        // must be over a day old.
        const bool stale = hasOwner ? ownerGone(entry.path()) : !ec && age > std::chrono::hours(24);
        if (!stale) continue;
        if (std::filesystem::remove_all(entry.path(), ec) > 0 && !ec) ++removed;
    }
    return removed;
}

}  // namespace engine
