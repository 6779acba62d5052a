// The race scene of every shipped variant as the player sees it: every racer of the roster
// carries the player's cue (a glowing halo, light trails and a chevron in a colour of its own), no
// traffic copy carries it, the traffic is built from models no racer uses, and the start apron
// keeps to the road surface rule of land and air.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/RaceScene.h"
#include "content/SceneTemplates.h"
#include "content/models/PlayerCue.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/race/CoreConfigComponent.h"
#include "game/track/Pool.h"
#include "game/track/PoolManager.h"
#include "game/track/TrackRandomMaterial.h"
#include "support/SceneFixture.h"
#include "support/ShippedScenes.h"

namespace {

bool hasCue(engine::Transform& from) {
    for (engine::Transform* child : from.children())
        if (child->gameObject().name() == content::playerCueName || hasCue(*child)) return true;
    return false;
}

class PlayerLook : public testing_support::SceneFixture,
                   public ::testing::WithParamInterface<std::filesystem::path> {
protected:
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
        CoreConfig::clearInstance();
    }
};

TEST_P(PlayerLook, EveryRacerWearsTheCueAndNoTrafficDoesOrSharesARacersModel) {
    content::RaceScene built;
    const auto refused =
        content::RaceScene::build(*scene, {.sceneFile = GetParam(), .seedFromClock = false}, built);
    ASSERT_FALSE(refused.has_value()) << *refused;
    frames(10);  // the pools fill

    const CoreConfig& config = built.config->config;
    std::set<std::string> rosterModels;
    for (const auto& look : built.racers)
        rosterModels.insert(look.model);
    for (const char* size : {"traffic.small", "traffic.medium", "traffic.large", "traffic.long"})
        EXPECT_FALSE(
            rosterModels.contains(content::SceneTemplates::trafficModel(config.playersCategory, size)))
            << size << " looks like a racer";

    for (const auto& racer : config.players) {
        ASSERT_NE(racer.playerGameplay, nullptr);
        engine::Transform* cue = racer.playerGameplay->transform().find(content::playerCueName);
        ASSERT_NE(cue, nullptr) << racer.playerGameplay->name();
        std::vector<engine::MeshFilter*> meshes;
        cue->gameObject().getComponentsInChildren(meshes, true);
        EXPECT_GE(meshes.size(), 2u) << "trails and chevron";
        for (const engine::MeshFilter* mesh : meshes)
            for (const glm::vec4& colour : mesh->mesh->colors)
                EXPECT_EQ(colour.a, 0.0f) << "the cue glows by day and by night";
        std::vector<engine::BlobShadow*> halos;
        cue->gameObject().getComponentsInChildren(halos, true);
        ASSERT_EQ(halos.size(), 1u);
        EXPECT_TRUE(halos[0]->additive);
    }

    for (PoolObjType type : {PoolObjType::Opponent, PoolObjType::Opponent_Slow}) {
        const Pool* pool = built.pools->GetPool(type);
        ASSERT_NE(pool, nullptr);
        for (int i = 0; i < pool->Size(); ++i)
            EXPECT_FALSE(hasCue(pool->GetObj(i)->Obj()->transform())) << pool->GetObj(i)->Obj()->name();
    }
}

// The stretch of road where the racer waits for the start wears the same surface rule as the
// blocks: drawn in land games, off in air games.
TEST_P(PlayerLook, TheStartApronShowsItsSurfaceOnlyOnLand) {
    content::RaceScene built;
    const auto refused =
        content::RaceScene::build(*scene, {.sceneFile = GetParam(), .seedFromClock = false}, built);
    ASSERT_FALSE(refused.has_value()) << *refused;
    engine::GameObject* apron = scene->find("track.apron");
    ASSERT_NE(apron, nullptr);
    const auto* surface = apron->getComponent<TrackRandomMaterial>();
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->rendererRandom, nullptr);
    EXPECT_EQ(surface->rendererRandom->enabled(),
              built.config->config.gameEnvironment == GameEnvironment::Land);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayerLook, ::testing::ValuesIn(testing_support::shippedSceneFiles()),
                         testing_support::shippedSceneName);

}  // namespace
