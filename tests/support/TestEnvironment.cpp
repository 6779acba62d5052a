// Every test run keeps its files (analytics, saved progress, caches) in a fresh temporary folder,
// never in the player's data folder.
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/AppPaths.h"
#include "engine/app/TemporaryFolder.h"

namespace {

class TemporaryAppFolders : public ::testing::Environment {
public:
    void SetUp() override {
        root.emplace("slipstream-tests");
        if (root->path().empty()) return;
        engine::AppPaths::setDataDir(root->path() / "data");
        engine::AppPaths::setCacheDir(root->path() / "cache");
    }
    void TearDown() override { root.reset(); }

private:
    std::optional<engine::TemporaryFolder> root;
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new TemporaryAppFolders);

}  // namespace
