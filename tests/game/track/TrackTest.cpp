// The endless road: block copies per theme, the chain laid at race start, recycling from behind
// the player to the front, the release at the end of the race, the surface draw and the props
// that follow the player.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/storage/LogCapture.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/race/CoreConfigComponent.h"
#include "game/racers/Player.h"
#include "game/track/AtrezoFollow.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackManager.h"
#include "game/track/TrackRandomMaterial.h"
#include "support/FixtureRaceSetup.h"
#include "support/SceneFixture.h"

namespace {

using ThemeTemplate = TrackGenerator::ThemeData::TemplateData;

// Place where the tests expect a block that is not laid, both before its first use and after its
// release. It is compared exactly, so a block must be set to these coordinates and not merely
// moved out of sight.
const glm::vec3 parkedBlock{-1000.0f, -1000.0f, -1000.0f};
constexpr double step = 0.02;  // one frame of this length runs exactly one physics step

// Records the blocks handed back, with where they lay when they were released.
struct ReleaseProbe {
    std::vector<std::pair<Block*, float>> released;  // (block, z at release)
    ReleaseProbe() { EventManager::ReleaseBlock.subscribe(this, &ReleaseProbe::releaseBlockHandler); }
    // A probe is local to a test body and dies before TearDown, which may itself end the race and
    // release blocks. A subscription left behind would then call into a destroyed object.
    ~ReleaseProbe() { EventManager::ReleaseBlock.unsubscribe(this, &ReleaseProbe::releaseBlockHandler); }
    // The z is copied inside the event because a released block ends up parked. Read after the
    // step, it would be -1000 for each block and say nothing about where the block had been on the
    // road.
    void releaseBlockHandler(void*, ReleaseBlockEventArgs& args) {
        released.emplace_back(args.Block(), args.Block()->Obj()->transform().position().z);
    }
};

// Builds a generator and a manager on one object, then drives them through the global events and
// GameplayData as a race would. Laying and releasing at race start and end happen inside those
// events, so tests check them without a frame; recycling needs a physics step, which driveTo
// supplies.
class TrackTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // GameplayData is global and outlives a test, so it is reset here and again in TearDown;
        // otherwise a race state left by one test would decide whether blocks move in the next.
        GameplayData::reset();
        for (const char* name : {"Road", "Bridge", "Tunnel"})
            scene->defineTemplate(
                name, [name](engine::Scene& s) -> engine::GameObject& { return s.createObject(name); });
        // The look component sits on the road's root and the renderer on a child, joined by
        // rendererRandom. The tests therefore find the component on the block object and follow
        // that pointer to the surface.
        scene->defineTemplate("PaintedRoad", [](engine::Scene& s) -> engine::GameObject& {
            auto& road = s.createObject("PaintedRoad");
            auto& surface = s.createObject("Surface", &road.transform()).addComponent<engine::MeshRenderer>();
            auto& look = road.addComponent<TrackRandomMaterial>();
            look.rendererRandom = &surface;
            // Three different greys at indexes 0, 1 and 2: comparing colours then shows which
            // material was really applied, which equal colours could not.
            for (float grey : {0.3f, 0.2f, 0.5f})
                look.materials.push_back(engine::Material{.color = {grey, grey, grey, 1.0f}});
            return road;
        });
        player = &scene->createObject("Racer").addComponent<Player>();
    }
    void TearDown() override {
        // Must come before the base TearDown, while the scene with its blocks and manager still
        // exists. Tests that called endRace are already Offgame.
        if (GameplayData::Playing()) EventManager::OnEndRace();
        SceneFixture::TearDown();
        GameplayData::reset();
        // The air test registers a configuration; clearing it keeps that environment from deciding
        // the surface in later tests.
        CoreConfig::clearInstance();
    }

    // The generator with these block templates of Theme01 and the manager, both started.
    void build(std::vector<ThemeTemplate> templates) {
        buildThemes({{ThemeId::Theme01, std::move(templates)}});
    }
    // The theme list has to be filled before the frame, since that frame starts the generator and
    // makes the copies from it. Both components belong to the scene; the fixture only keeps
    // pointers for the checks.
    void buildThemes(std::vector<TrackGenerator::ThemeData> themes) {
        auto& track = scene->createObject("Track");
        generator = &track.addComponent<TrackGenerator>();
        generator->themeList = std::move(themes);
        manager = &track.addComponent<TrackManager>();
        frame(step);
    }

    // Raises the event first and sets the global player and state afterwards, so the chain is laid
    // before the state reads Racing. It does not move the player: a second race starts with the
    // player wherever the last drive ended, which does no harm until the next physics step.
    void startRace(ThemeId themeIni = ThemeId::Theme01) {
        // Local and passed by address, so the pointer in the setup is good only until this
        // function returns.
        const std::vector<float> checkpointTimes{30.0f};
        RaceSetup setup = testing_support::fixtureRaceSetup(player, &checkpointTimes);
        setup.themeIni = themeIni;
        StartRaceEventArgs args(setup);
        EventManager::StartRace.raise(nullptr, args);
        GameplayData::Player = player;
        GameplayData::GameplayState = RaceState::Racing;
    }
    // The event goes out while the state still says racing and the player is still set; both are
    // cleared afterwards, as handlers may read them.
    void endRace() {
        EventManager::OnEndRace();
        GameplayData::GameplayState = RaceState::Offgame;
        GameplayData::Player = nullptr;
    }

    void movePlayerTo(float z) { player->transform().setPosition({0.0f, 0.0f, z}); }
    // Moves the player and runs one physics step.
    void driveTo(float z) {
        movePlayerTo(z);
        frame(step);
    }

    static float zOf(const Block* block) { return block->Obj()->transform().position().z; }
    // Lists the chain from rear to front. Tests compare these floats exactly, which works because
    // the positions are sums of whole lengths.
    std::vector<float> placedZ() const {
        std::vector<float> zs;
        for (const Block* block : manager->PlacedBlocks())
            zs.push_back(zOf(block));
        return zs;
    }

    // The scene owns all three. SetUp creates the player, but generator and manager stay null
    // until build or buildThemes has run.
    Player* player = nullptr;
    TrackGenerator* generator = nullptr;
    TrackManager* manager = nullptr;
};

TEST_F(TrackTest, CopiesAreNamedByThemeIndexAndTemplateAndWaitParkedAndFree) {
    // The middle entry names no template, so its five copies are never made and the numbering runs
    // on without a gap: Bridge gets index 2, not 7.
    build({{"Road", 100.0f, 2}, {"", 100.0f, 5}, {"Bridge", 80.0f, 1}});
    const Theme* theme = generator->GetTheme(ThemeId::Theme01);
    ASSERT_NE(theme, nullptr);
    ASSERT_EQ(theme->Size(), 3) << "the entry without template is skipped";
    const std::vector<std::string> names{"Theme01[0]_Road", "Theme01[1]_Road", "Theme01[2]_Bridge"};
    const std::vector<float> lengths{100.0f, 100.0f, 80.0f};
    for (int i = 0; i < 3; ++i) {
        const Block* block = theme->GetBlock(i);
        EXPECT_EQ(block->Obj()->name(), names[static_cast<size_t>(i)]);
        EXPECT_EQ(block->Length(), lengths[static_cast<size_t>(i)]);
        EXPECT_EQ(block->ThemeID(), ThemeId::Theme01);
        EXPECT_TRUE(block->Free());
        EXPECT_FALSE(block->Obj()->activeSelf());
        EXPECT_EQ(block->Obj()->transform().position(), parkedBlock);
    }
    // An index one past the end or below zero answers null instead of reading outside the list.
    EXPECT_EQ(theme->GetBlock(3), nullptr);
    EXPECT_EQ(theme->GetBlock(-1), nullptr);
    // TotalAmount adds up the configured amounts, skipped entry included: 2 + 5 + 1 = 8, although
    // only three blocks exist.
    EXPECT_EQ(generator->themeList[0].TotalAmount(), 8);
}

TEST_F(TrackTest, RaceStartsWithThreeBlocksOfTheStartThemeEndToEndFromZero) {
    build({{"Road", 100.0f, 4}});
    startRace(ThemeId::Theme01);

    EXPECT_EQ(manager->CurrentTheme(), ThemeId::Theme01);
    EXPECT_EQ(placedZ(), (std::vector<float>{0.0f, 100.0f, 200.0f}));
    std::set<int> ids;
    for (const Block* block : manager->PlacedBlocks()) {
        EXPECT_EQ(block->ThemeID(), ThemeId::Theme01);
        EXPECT_FALSE(block->Free());
        EXPECT_TRUE(block->Obj()->activeSelf());
        EXPECT_EQ(block->Obj()->transform().position().x, 0.0f);
        ids.insert(block->Id());
    }
    EXPECT_EQ(ids.size(), 3u);
    // The branch is a linked list over the same blocks: tail is the rear one, head the front one,
    // and both outer links are null.
    EXPECT_EQ(manager->Branch().tail->block, manager->PlacedBlocks().front());
    EXPECT_EQ(manager->Branch().head->block, manager->PlacedBlocks().back());
    EXPECT_EQ(manager->Branch().tail->prev, nullptr);
    EXPECT_EQ(manager->Branch().head->next, nullptr);
}

TEST_F(TrackTest, EachBlockStartsWhereThePreviousEndsWhateverTheLengths) {
    build({{"Road", 100.0f, 2}, {"Bridge", 80.0f, 2}, {"Tunnel", 120.0f, 2}});
    startRace();
    std::set<float> lengthsSeen;
    // Each round recycles exactly one block. Forty rounds give each length the chance to lie
    // behind each other one, so an offset taken from the new block instead of the previous one
    // would show.
    for (int i = 0; i < 40; ++i) {
        const std::vector<Block*> placed = manager->PlacedBlocks();
        ASSERT_EQ(placed.size(), 3u);
        for (size_t b = 1; b < placed.size(); ++b)
            EXPECT_FLOAT_EQ(zOf(placed[b]), zOf(placed[b - 1]) + placed[b - 1]->Length()) << "after " << i;
        for (const Block* block : placed)
            lengthsSeen.insert(block->Length());
        // Just beyond the limit of 20 past the rear block's end. With a rear block at 0 of length
        // 80 the player goes to 100.5, where the limit is 100.
        driveTo(zOf(placed[0]) + placed[0]->Length() + 20.5f);
    }
    EXPECT_EQ(lengthsSeen, (std::set<float>{80.0f, 100.0f, 120.0f}));
    EXPECT_EQ(generator->GetTheme(ThemeId::Theme01)->Size(), 6) << "six copies cover the cycle";
}

TEST_F(TrackTest, RecyclingWaitsUntilThePlayerIsMoreThanTwentyPastTheRearBlock) {
    build({{"Road", 100.0f, 4}});
    startRace();
    ReleaseProbe probe;
    Block* rear = manager->PlacedBlocks().front();

    // The rear block covers 0 to 100, so the limit is 120. The comparison is strict: at exactly
    // 120 nothing moves, at 120.1 the rear block goes and a new one is laid at 200 + 100 = 300.
    for (float z : {0.0f, 60.0f, 119.9f, 120.0f}) {
        driveTo(z);
        EXPECT_EQ(placedZ(), (std::vector<float>{0.0f, 100.0f, 200.0f})) << "player at " << z;
    }
    driveTo(120.1f);
    EXPECT_EQ(placedZ(), (std::vector<float>{100.0f, 200.0f, 300.0f}));
    ASSERT_EQ(probe.released.size(), 1u);
    EXPECT_EQ(probe.released[0].first, rear);
    EXPECT_EQ(probe.released[0].second, 0.0f);
    EXPECT_TRUE(rear->Free());
    EXPECT_FALSE(rear->Obj()->activeSelf());
    EXPECT_EQ(rear->Obj()->transform().position(), parkedBlock);
    EXPECT_EQ(generator->GetTheme(ThemeId::Theme01)->Size(), 4) << "four copies need no growth";
}

TEST_F(TrackTest, AtMostOneBlockMovesPerPhysicsStep) {
    build({{"Road", 100.0f, 6}});
    startRace();
    // At 1000 all three laid blocks are far behind the player, yet one step hands back only the
    // rear one. The road catches up over the following steps, one block each.
    driveTo(1000.0f);
    EXPECT_EQ(placedZ(), (std::vector<float>{100.0f, 200.0f, 300.0f}));
    frame(step);
    EXPECT_EQ(placedZ(), (std::vector<float>{200.0f, 300.0f, 400.0f}));
}

TEST_F(TrackTest, ThemeOfThreeCopiesGrowsToFourAtTheFirstRecycling) {
    build({{"Road", 100.0f, 3}});
    startRace();
    // All three copies are laid when the new front block is asked for, and the rear one is
    // released only after that. So a fourth copy has to be made; releasing first would have kept
    // the size at three.
    driveTo(121.0f);

    const Theme* theme = generator->GetTheme(ThemeId::Theme01);
    ASSERT_EQ(theme->Size(), 4);
    EXPECT_EQ(theme->GetBlock(3)->Obj()->name(), "Theme01[3]_Road");
    EXPECT_EQ(manager->PlacedBlocks().back(), theme->GetBlock(3));
    EXPECT_EQ(placedZ(), (std::vector<float>{100.0f, 200.0f, 300.0f}));

    driveTo(221.0f);  // from now on the released block is there to be taken
    EXPECT_EQ(theme->Size(), 4);
    EXPECT_EQ(placedZ(), (std::vector<float>{200.0f, 300.0f, 400.0f}));
}

TEST_F(TrackTest, ThemeThatCannotGrowShortensTheChainWithOneWarning) {
    LogCapture log;
    build({{"Road", 100.0f, 3}});
    startRace();
    // Cleared after the start, so the three existing copies stay usable and only the making of a
    // fourth fails.
    generator->themeList[0].templates[0].templateName.clear();  // growth has nothing to copy

    // The rear block is released even though nothing could be laid ahead, which leaves two. In the
    // next drive that freed block goes to 200 + 100 = 300 and the chain stays at two, without a
    // second warning.
    driveTo(121.0f);
    EXPECT_EQ(placedZ(), (std::vector<float>{100.0f, 200.0f}));
    driveTo(221.0f);  // the block freed a step ago is laid ahead again
    EXPECT_EQ(placedZ(), (std::vector<float>{200.0f, 300.0f}));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TrackTest, NoRecyclingWhilePausedOrOffgame) {
    build({{"Road", 100.0f, 4}});
    startRace();
    for (RaceState state : {RaceState::Pause, RaceState::Offgame}) {
        GameplayData::GameplayState = state;
        // Far past the limit of 120, so only the state can be what holds the chain still.
        driveTo(500.0f);
        EXPECT_EQ(placedZ(), (std::vector<float>{0.0f, 100.0f, 200.0f}));
    }
    for (RaceState state : {RaceState::TimeOut, RaceState::Dead}) {
        // Lays the chain from zero again, and sets Racing, so the state under test must be
        // assigned after it.
        startRace();
        GameplayData::GameplayState = state;
        driveTo(121.0f);
        EXPECT_EQ(placedZ(), (std::vector<float>{100.0f, 200.0f, 300.0f})) << "still playing";
    }
}

TEST_F(TrackTest, EndRaceReleasesEveryBlockRearFirst) {
    build({{"Road", 100.0f, 4}});
    startRace();
    // Shifts the chain to 100, 200, 300 before the probe exists: the probe then sees only the
    // releases at the end of the race, not the recycled block.
    driveTo(121.0f);
    ReleaseProbe probe;
    endRace();

    ASSERT_EQ(probe.released.size(), 3u);
    EXPECT_EQ(probe.released[0].second, 100.0f);
    EXPECT_EQ(probe.released[1].second, 200.0f);
    EXPECT_EQ(probe.released[2].second, 300.0f);
    EXPECT_TRUE(manager->PlacedBlocks().empty());
    EXPECT_EQ(manager->Branch().head, nullptr);
    const Theme* theme = generator->GetTheme(ThemeId::Theme01);
    for (int i = 0; i < theme->Size(); ++i) {
        EXPECT_TRUE(theme->GetBlock(i)->Free());
        EXPECT_FALSE(theme->GetBlock(i)->Obj()->activeSelf());
        EXPECT_EQ(theme->GetBlock(i)->Obj()->transform().position(), parkedBlock);
    }

    startRace();  // the next race lays a fresh chain from zero with the same copies
    EXPECT_EQ(placedZ(), (std::vector<float>{0.0f, 100.0f, 200.0f}));
    EXPECT_EQ(theme->Size(), 4);
}

TEST_F(TrackTest, StartWithoutEndHandsTheOldChainBackFirst) {
    build({{"Road", 100.0f, 4}});
    startRace();
    driveTo(121.0f);
    // Of four copies three are laid. If the old chain were not returned first, only one would be
    // free and the theme would have to grow for the new chain.
    startRace();
    EXPECT_EQ(placedZ(), (std::vector<float>{0.0f, 100.0f, 200.0f}));
    const Theme* theme = generator->GetTheme(ThemeId::Theme01);
    int inUse = 0;
    for (int i = 0; i < theme->Size(); ++i)
        inUse += theme->GetBlock(i)->Free() ? 0 : 1;
    EXPECT_EQ(inUse, 3);
    EXPECT_EQ(theme->Size(), 4);
}

TEST_F(TrackTest, StartThemeWithoutBlocksLaysNoRoadAndSaysSo) {
    LogCapture log;
    build({{"Road", 100.0f, 4}});
    startRace(ThemeId::None);
    EXPECT_TRUE(manager->PlacedBlocks().empty());
    // Recycling with no chain must do nothing: the road stays empty and the error count below
    // remains at the single one from the start.
    driveTo(500.0f);
    EXPECT_TRUE(manager->PlacedBlocks().empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("theme None"), std::string::npos);
    // A request that cannot be met still answers with an object, not a null pointer; its missing
    // Obj() is what tells the caller.
    EXPECT_FALSE(EventManager::OnAskForFreeBlock(ThemeId::None)->Obj());
}

TEST_F(TrackTest, ChangeThemeLaysTheNextBlocksInAnotherTheme) {
    buildThemes({{ThemeId::Theme01, {{"Road", 100.0f, 4}}},
                 {ThemeId::Theme02, {{"Bridge", 100.0f, 4}}},
                 {ThemeId::Theme03, {{"Tunnel", 100.0f, 4}}}});
    std::set<ThemeId> reached;
    for (int race = 0; race < 6; ++race) {
        startRace();
        // Changes the current theme at once but touches no laid block. The new theme first shows
        // at the front, when the next recycling lays a block.
        EventManager::OnChangeTheme();
        const ThemeId next = manager->CurrentTheme();
        EXPECT_NE(next, ThemeId::Theme01);
        EXPECT_NE(next, ThemeId::None);
        reached.insert(next);
        driveTo(121.0f);
        const auto placed = manager->PlacedBlocks();
        EXPECT_EQ(placed.front()->ThemeID(), ThemeId::Theme01) << "laid blocks keep their theme";
        EXPECT_EQ(placed.back()->ThemeID(), next);
        endRace();
    }
    // Theme01 is left out of the choice, so two themes remain, and the six races together must
    // reach both.
    EXPECT_EQ(reached.size(), 2u);
}

// A theme that has no blocks cannot end the road: the chain goes on in the theme it has.
TEST_F(TrackTest, ChangeToAThemeWithoutBlocksKeepsTheRoadGoing) {
    LogCapture log;
    build({{"Road", 100.0f, 4}});
    startRace();
    EventManager::OnChangeTheme();
    // The change itself is accepted although that theme has no blocks. Only the next recycling
    // finds this out, lays a Theme01 block and sets the current theme back to match.
    ASSERT_NE(manager->CurrentTheme(), ThemeId::Theme01);
    driveTo(121.0f);
    EXPECT_EQ(manager->PlacedBlocks().size(), 3u);
    EXPECT_EQ(manager->PlacedBlocks().back()->ThemeID(), ThemeId::Theme01);
    EXPECT_EQ(manager->CurrentTheme(), ThemeId::Theme01);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("stays in theme Theme01"), std::string::npos);
}

TEST_F(TrackTest, BlockWithoutRandomSurfaceIsPlacedUnchanged) {
    build({{"Road", 100.0f, 4}});
    startRace();
    for (const Block* block : manager->PlacedBlocks())
        EXPECT_EQ(block->Obj()->getComponent<TrackRandomMaterial>(), nullptr);
}

TEST_F(TrackTest, LandGameDrawsASurfaceEachTimeABlockIsLaid) {
    build({{"PaintedRoad", 100.0f, 4}});
    std::set<int> drawn;
    // Eight races of three blocks make 24 draws, enough for all three materials to turn up. Each
    // block is checked as it was laid, before endRace parks it.
    for (int race = 0; race < 8; ++race) {
        startRace();
        for (const Block* block : manager->PlacedBlocks()) {
            const auto* look = block->Obj()->getComponent<TrackRandomMaterial>();
            ASSERT_NE(look, nullptr);
            EXPECT_TRUE(look->rendererRandom->enabled());
            ASSERT_GE(look->MaterialIndex(), 0);
            ASSERT_LT(look->MaterialIndex(), 3);
            EXPECT_EQ(look->rendererRandom->material.color,
                      look->materials[static_cast<size_t>(look->MaterialIndex())].color);
            drawn.insert(look->MaterialIndex());
        }
        endRace();
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(TrackTest, AirGameSwitchesTheSurfaceOffEachTimeABlockIsLaid) {
    CoreConfig config;
    config.gameEnvironment = GameEnvironment::Air;
    CoreConfigComponent::registerAndLoadLevels(config);
    build({{"PaintedRoad", 100.0f, 4}});
    startRace();
    // Recycles one block, so the check covers one laid on the move as well as those from the
    // start.
    driveTo(121.0f);
    for (const Block* block : manager->PlacedBlocks()) {
        const auto* look = block->Obj()->getComponent<TrackRandomMaterial>();
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->rendererRandom->enabled());
        EXPECT_EQ(look->MaterialIndex(), -1);
    }
}

TEST_F(TrackTest, RandomSurfaceWithoutMaterialsKeepsTheModelsOwn) {
    // Has neither renderer nor materials assigned. SetMaterial must cope with that and leave the
    // index at -1, its value for nothing drawn.
    auto& road = scene->createObject("Bare").addComponent<TrackRandomMaterial>();
    road.SetMaterial();
    EXPECT_EQ(road.MaterialIndex(), -1);
}

TEST_F(TrackTest, PropKeepsItsDistanceAheadOfThePlayerWhilePlaying) {
    auto& prop = scene->createObject("Skyline").addComponent<AtrezoFollow>();
    prop.posFromPlayer = {-30.0f, 5.0f, 400.0f};
    prop.transform().setPosition({1.0f, 2.0f, 3.0f});
    frame(step);  // not playing: the prop stays where the scene put it
    EXPECT_EQ(prop.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(prop.MyPos(), prop.posFromPlayer);

    // Set directly, without a start event: the prop goes by the global player and state alone.
    GameplayData::Player = player;
    GameplayData::GameplayState = RaceState::Racing;
    player->transform().setPosition({3.5f, 1.0f, 250.0f});
    frame(step);
    // Only z follows the player: 250 + 400 = 650. The x and y are taken from the offset as they
    // are; following on all axes would give -26.5 and 6.
    EXPECT_EQ(prop.transform().position(), glm::vec3(-30.0f, 5.0f, 650.0f));
}

}  // namespace
