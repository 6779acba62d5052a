// The shipped builds' racer animation: the animal build's racers and traffic carry the clip
// player with every clip, the thing build's the state machine, the vehicle builds none; and in a
// headless race the racer's legs really swing.
#include "content/models/RacerClips.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/racers/PlayerLegacyAnimation.h"
#include "game/racers/PlayerNodalAnimation.h"

namespace {

// Searches depth first: a child's own name is tested before its children, and a match under an
// earlier sibling wins over a later sibling. The starting transform itself is not tested, and null
// means no descendant has the name.
engine::Transform* findBelow(engine::Transform& from, const std::string& name) {
    for (engine::Transform* child : from.children()) {
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}

TEST(RacerClips, AnimalsAndThingsHaveEveryClipTheirAnimationNeeds) {
    for (const char* model : {"animal.hare", "animal.kangaroo", "thing.kite", "thing.anvil", "thing.drone"}) {
        SCOPED_TRACE(model);
        std::vector<std::string> names;
        // The lists are compared with their order, so a clip that moves fails the test as surely
        // as one that is missing. With true as the last argument the same model gets just Run and
        // Hit.
        for (const auto& clip : content::RacerClips::clipsFor(model, "Model/Rig", false))
            names.push_back(clip->name());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"Run", "Hit", "SlipSteam", "Turbo", "TimeOut", "Dead", "Jump"}));
        names.clear();
        for (const auto& clip : content::RacerClips::clipsFor(model, "Model/Rig", true))
            names.push_back(clip->name());
        EXPECT_EQ(names, (std::vector<std::string>{"Run", "Hit"}));
    }
    EXPECT_TRUE(content::RacerClips::clipsFor("vehicle.hatchback", "Model/Rig", false).empty());
}

// What one build file should produce. Both flags false means the racer must carry neither
// animation component, not that the kind goes unchecked.
struct BuildCase {
    const char* file;
    bool legacy;
    bool nodal;
};

TEST(RacerClips, EachShippedBuildCarriesItsAnimationKindAndTheLegsSwing) {
    const std::filesystem::path data(SLIPSTREAM_RESOURCE_DIR);
    for (const BuildCase& c :
         {BuildCase{"variants/animals.json", true, false}, BuildCase{"variants/air-things.json", false, true},
          BuildCase{"scene.json", false, false}}) {
        SCOPED_TRACE(c.file);
        frontend::HeadlessOptions options;
        options.sceneFile = data / c.file;
        options.races = 1;
        frontend::HeadlessRunner runner(options);
        bool hasRacer = false, legacy = false, nodal = false, selectionLegacy = false, selectionNodal = false;
        engine::Transform* leg = nullptr;
        // The bounds start the wrong way round so that the first sampled angle replaces both. If
        // no frame is sampled they stay reversed, which the check after the run detects.
        float legLow = 1e9f, legHigh = -1e9f;
        // Both hooks must be set before run() is called. This one finds the leg that the per-frame
        // hook then samples, and they share the loop's locals by reference.
        runner.beforeRaces = [&](engine::Scene&) {
            engine::GameObject* racer = CoreConfig::Instance()->players.front().playerGameplay;
            // Leaving early keeps hasRacer false, so a missing racer ends in a failed assertion
            // after the run instead of a null dereference here.
            if (racer == nullptr) return;
            hasRacer = true;
            legacy = racer->getComponent<PlayerLegacyAnimation>() != nullptr;
            nodal = racer->getComponent<PlayerNodalAnimation>() != nullptr;
            // The selection model carries the same kind, to run on the spot on the selection screen.
            if (engine::GameObject* model = CoreConfig::Instance()->players.front().playerSelection) {
                selectionLegacy = model->getComponent<PlayerLegacyAnimation>() != nullptr;
                selectionNodal = model->getComponent<PlayerNodalAnimation>() != nullptr;
            }
            leg = findBelow(racer->transform(), "LegFL");
        };
        runner.afterFrame = [&](engine::Scene&) {
            if (leg == nullptr || GameplayData::GameplayState != RaceState::Racing) return;
            const float x = leg->localEulerAngles().x;
            // Angles above 180 are folded to negative ones. A leg moving between 350 and 10
            // degrees becomes -10 to 10, a range of 20; unfolded it would read as 340 and pass the
            // swing check wrongly.
            legLow = std::min(legLow, x > 180.0f ? x - 360.0f : x);
            legHigh = std::max(legHigh, x > 180.0f ? x - 360.0f : x);
        };
        ASSERT_EQ(runner.run(), 0);
        ASSERT_TRUE(hasRacer);
        EXPECT_EQ(legacy, c.legacy);
        EXPECT_EQ(nodal, c.nodal);
        EXPECT_EQ(selectionLegacy, c.legacy);
        EXPECT_EQ(selectionNodal, c.nodal);
        if (c.legacy) {
            ASSERT_TRUE(legLow < legHigh) << "the racer has a front leg";
            EXPECT_GT(legHigh - legLow, 30.0f) << "the front leg swings while racing";
        }
        // The gameplay state is static and outlives the runner, so it is reset before the next
        // build's race.
        GameplayData::reset();
    }
}

}  // namespace
