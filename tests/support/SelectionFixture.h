// The selection screen's world for tests: a real store file, a small catalogue (a free racer and
// racers sold for coins), a roster whose selection models are plain objects on their marks, the
// shop, and the analytics log of the data folder read back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/AppPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/race/CoreConfigComponent.h"
#include "game/selection/Shop.h"
#include "support/SceneFixture.h"

namespace testing_support {

// Builds the selection world in layers: store and data folder first, then matching product and
// config entries for each racer, then the scene with its models and the shop. A test has to call
// SetUpWorld() itself, because the SetUp() hook is deliberately empty. The singletons point at
// members of the fixture, so teardown destroys the scene first and detaches them afterwards. The
// analytics helpers read the log from the same temporary folder.
class SelectionFixture : public SceneFixture {
protected:
    using Prize = AppEventHandlerData::PrizeType;
    using UpgradeType = CoreConfig::UpgradeType;

    // `racers` racers: 0 free, the others sold for 500 x index coins.
    void SetUpWorld(int racers = 3) {
        // A failed assertion leaves only SetUpWorld(); the calling test body carries on.
        ASSERT_TRUE(store.open(path));
        engine::KeyValueStore::setInstance(&store);
        engine::AppPaths::setDataDir(dir.path());
        GameplayData::reset();
        auto& products = AppEventHandlerData::Instance().playerProducts;
        // The product list outlives a single test, so it is emptied to keep its indices in step
        // with config.players.
        products.clear();
        config.players.clear();
        config.players.resize(static_cast<size_t>(racers));
        for (int i = 0; i < racers; ++i) {
            // With three racers the third argument gives 0, 500 and 1000. The lists hold two
            // values each, as many as the upgradeableLevels set below.
            products.push_back({"Player",
                                i == 0 ? Prize::Free : Prize::Coins,
                                500 * i,
                                {100, 200},
                                {100, 200},
                                {80, 160},
                                {80, 160}});
            auto& p = config.players[static_cast<size_t>(i)];
            p.iniSelectionPositionLand = {6.0f * static_cast<float>(i), -10000.0f, -16.0f};
            p.speed.speedPlayer_GameDirectionFW = 40.0f + 10.0f * static_cast<float>(i);
            for (auto type : {UpgradeType::Speed, UpgradeType::Turbo, UpgradeType::Combo, UpgradeType::Hit}) {
                p.upgradeOf(type).startLevel = 2;
                p.upgradeOf(type).upgradeableLevels = 2;
            }
        }
        CoreConfigComponent::registerAndLoadLevels(config);
        // Creates the scene, so it has to come before the models and the shop.
        SceneFixture::SetUp();
        for (int i = 0; i < racers; ++i) {
            auto& model = scene->createObject("Selection model " + std::to_string(i));
            // A plain pointer to an object the scene owns; it dangles once the scene is torn down.
            config.players[static_cast<size_t>(i)].playerSelection = &model;
        }
        scene->createObject("Shop").addComponent<Shop>();
    }
    void SetUp() override {}
    void TearDown() override {
        // Goes first so that the scene's objects are destroyed, and their subscriptions checked,
        // while config, products and store are still in place.
        SceneFixture::TearDown();
        CoreConfig::clearInstance();
        AppEventHandlerData::resetInstance();
        // The store is a member about to be destroyed, so the global pointer must not outlast it.
        engine::KeyValueStore::setInstance(nullptr);
        GameplayData::reset();
    }

    std::vector<std::string> analytics() const {
        std::vector<std::string> lines;
        std::ifstream in(dir.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Counts matching lines, not occurrences: a line holding the text twice adds one. A log not
    // yet written gives 0.
    int logged(const std::string& needle) const {
        int n = 0;
        for (const std::string& line : analytics())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    // Declaration order matters: path is built from dir, and the store is destroyed before the
    // folder that holds its file.
    TempDir dir;
    std::string path = dir.file("progress.db");
    engine::KeyValueStore store;
    CoreConfig config;
};

}  // namespace testing_support
