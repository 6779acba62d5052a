// A fresh folder under the system's temporary folder, removed with everything in it when the
// owner goes: saved progress of headless and bot runs, benchmarks, tests.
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
    std::string file(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

}  // namespace engine
