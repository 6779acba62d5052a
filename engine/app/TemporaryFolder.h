// A fresh folder under the system's temporary folder, removed with everything in it when the
// owner goes: saved progress of headless and bot runs, benchmarks, tests. It holds a file "owner"
// with the process id, so a later run can tell the folder of a killed run from a live one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class TemporaryFolder {
public:
    // The folder is named "<prefix>-XXXXXX"; path() is empty when it could not be made.
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return root; }

    // Removes the folders "<prefix>-XXXXXX" that runs killed before they could clean up left
    // behind: those whose owner file names a process that is gone, and those older than a day
    // without one. Returns how many went.
    static int removeStale(std::string_view prefix);
    std::string file(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

}  // namespace engine
