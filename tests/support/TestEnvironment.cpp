// Every test run keeps its files (analytics, saved progress, caches) in a fresh temporary folder,
// never in the player's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/app/AppPaths.h"

namespace {

class TemporaryAppFolders : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "slipstream-tests-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        engine::AppPaths::setDataDir(root / "data");
        engine::AppPaths::setCacheDir(root / "cache");
    }
    void TearDown() override {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

private:
    std::filesystem::path root;
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new TemporaryAppFolders);

}  // namespace
