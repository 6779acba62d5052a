// The shipped road blocks of every theme (data/track.json on the content layer's templates): in a
// land game each block laid wears one of its road surfaces on its surface renderer, in an air game
// the surface is off, and a theme change lays the next blocks from the new theme's own look.
#include <gtest/gtest.h>

#include <set>

#include "ShippedTrackFixture.h"
#include "content/RoadSurfaces.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/CoreConfigComponent.h"
#include "game/racers/Player.h"
#include "game/track/ThemeName.h"
#include "game/track/TrackManager.h"
#include "game/track/TrackRandomMaterial.h"

namespace {

using shipped_track::ShippedTrackFixture;

// Runs races on the shipped track and looks at the blocks TrackManager has laid. A test picks the
// environment first, then starts a race, and driveOneBlock makes the rear block move to the front
// of the road. In PlacedBlocks the front element is the rearmost block and the back element the
// newest. A theme change alters CurrentTheme at once but shows only on blocks laid after it, so
// the tests drive on before they look. Race state, events and configuration are global, so races
// are ended and the configuration cleared between tests.
class ShippedRoadTest : public ShippedTrackFixture {
protected:
    void SetUp() override {
        ShippedTrackFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // code below would go on with a half-built track.
        if (HasFatalFailure()) return;
        player = &scene->createObject("Racer").addComponent<Player>();
        roads = manager->getComponent<TrackManager>();
        ASSERT_NE(roads, nullptr);
    }
    void TearDown() override {
        // A test may stop in mid-race, through a failed ASSERT or because it never calls endRace.
        // The race is ended here while the player and the track still exist.
        if (GameplayData::Playing()) EventManager::OnEndRace();
        ShippedTrackFixture::TearDown();
        CoreConfig::clearInstance();
    }

    void startRace() {
        // Static because only its address is passed on, and the race goes on after this function
        // has returned.
        static const std::vector<float> checkpointTimes{30.0f};
        player->transform().setPosition({0, 0, 0});
        // The qualified name is needed, since this startRace hides the fixture's own.
        ShippedTrackFixture::startRace(player, &checkpointTimes);
        GameplayData::Player = player;
    }
    void endRace() {
        EventManager::OnEndRace();
        GameplayData::GameplayState = RaceState::Offgame;
    }
    // Moves the player past the rear block's end by more than the recycling distance: the chain
    // moves on by one block.
    void driveOneBlock() {
        const Block* tail = roads->PlacedBlocks().front();
        // For a rear block at z = 0 with a length of 100 the player lands at 121, which is 21 past
        // its end. One frame is then enough to recycle it.
        const float z = tail->Obj()->transform().position().z + tail->Length() + 21.0f;
        player->transform().setPosition({0, 0, z});
        frames(1, step);
    }
    void useEnvironment(GameEnvironment environment) {
        config.gameEnvironment = environment;
        CoreConfigComponent::registerAndLoadLevels(config);
    }

    CoreConfig config;
    Player* player = nullptr;
    TrackManager* roads = nullptr;
};

TEST_F(ShippedRoadTest, LandBlocksWearOneOfTheirSurfacesAndTheSurfacesVary) {
    useEnvironment(GameEnvironment::Land);
    std::set<int> drawn;
    // The surfaces are picked at random, so several races are run to collect enough picks for
    // three different ones to turn up.
    for (int race = 0; race < 6; ++race) {
        startRace();
        for (const Block* block : roads->PlacedBlocks()) {
            const auto* surface = block->Obj()->getComponent<TrackRandomMaterial>();
            ASSERT_NE(surface, nullptr) << block->Obj()->name();
            ASSERT_NE(surface->rendererRandom, nullptr) << "the block's surface renderer";
            ASSERT_GE(surface->materials.size(), 3u);
            EXPECT_TRUE(surface->rendererRandom->isActiveAndEnabled());
            // Checked before the cast below, where a negative index would turn into a huge one.
            ASSERT_GE(surface->MaterialIndex(), 0);
            EXPECT_EQ(surface->rendererRandom->material.color,
                      surface->materials[static_cast<size_t>(surface->MaterialIndex())].color);
            // The red channel in thousandths stands for the surface, so surfaces with the same red
            // count as one.
            drawn.insert(static_cast<int>(surface->rendererRandom->material.color.r * 1000));
        }
        endRace();
    }
    EXPECT_GE(drawn.size(), 3u) << "a few road surfaces";
}

TEST_F(ShippedRoadTest, AirBlocksHideTheirSurface) {
    useEnvironment(GameEnvironment::Air);
    startRace();
    // Recycling a block makes the check cover one laid during the race as well as those laid at
    // the start.
    driveOneBlock();
    ASSERT_EQ(roads->PlacedBlocks().size(), 3u);
    ASSERT_GT(roads->PlacedBlocks().front()->Obj()->transform().position().z, 0.0f) << "one block recycled";
    for (const Block* block : roads->PlacedBlocks()) {
        const auto* surface = block->Obj()->getComponent<TrackRandomMaterial>();
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(surface->rendererRandom, nullptr);
        EXPECT_FALSE(surface->rendererRandom->isActiveAndEnabled()) << block->Obj()->name();
    }
}

TEST_F(ShippedRoadTest, EveryThemeHasItsOwnBlocksAndAChangeLaysThem) {
    useEnvironment(GameEnvironment::Land);
    std::set<ThemeId> laid;
    std::set<std::string> templates;
    for (int race = 0; race < 6; ++race) {
        startRace();
        EventManager::OnChangeTheme();
        const ThemeId next = roads->CurrentTheme();
        // Each race starts in Theme01, so a change has to lead away from it.
        EXPECT_NE(next, ThemeId::Theme01);
        driveOneBlock();
        const Block* head = roads->PlacedBlocks().back();
        EXPECT_EQ(head->ThemeID(), next);
        laid.insert(head->ThemeID());
        const std::string name = head->Obj()->name();
        // Keeps what follows the "]_" of the object's name: "[3]_track.theme02.road" gives
        // "track.theme02.road". Copies of one template then count as one.
        templates.insert(name.substr(name.find("]_") + 2));
        endRace();
    }
    // Exact sets: over the six races both other themes must come up, and each must use its own
    // template and no other.
    EXPECT_EQ(laid, (std::set<ThemeId>{ThemeId::Theme02, ThemeId::Theme03}));
    EXPECT_EQ(templates, (std::set<std::string>{"track.theme02.road", "track.theme03.road"}));
}

// The skyline ahead keeps to the theme of the blocks laid nearest to it.
TEST_F(ShippedRoadTest, TheHorizonShowsTheThemeOfTheBlocksAhead) {
    useEnvironment(GameEnvironment::Land);
    engine::GameObject* horizon = scene->find("scenery.horizon");
    ASSERT_NE(horizon, nullptr) << "the shipped track's horizon prop";
    // The horizon has one child for each of the three themes, and the names of the active ones are
    // collected, so two shown at once would be noticed.
    auto shownGroups = [&] {
        std::vector<std::string> shown;
        for (engine::Transform* child : horizon->transform().children())
            if (child->gameObject().activeSelf()) shown.push_back(child->gameObject().name());
        return shown;
    };
    ASSERT_EQ(horizon->transform().children().size(), 3u);
    startRace();
    EXPECT_EQ(shownGroups(), (std::vector<std::string>{"Theme01"}));
    EventManager::OnChangeTheme();
    const std::string next(themeName(roads->CurrentTheme()));
    driveOneBlock();
    EXPECT_EQ(shownGroups(), (std::vector<std::string>{next}));
    endRace();
    // The last race ended in another theme, so the horizon has to go back to Theme01 with the new
    // race's first blocks.
    startRace();
    EXPECT_EQ(shownGroups(), (std::vector<std::string>{"Theme01"}));
}

}  // namespace
