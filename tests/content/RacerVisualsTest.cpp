// Racers dressed with their models: the model under "Model", one set of turning wheels (the model's,
// on the racer's body), and the one blob shadow on the racer's own "Shadow", which the racer hides
// in a jump.
#include "content/RacerVisuals.h"

#include <gtest/gtest.h>

#include "content/RacingSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameplayData.h"
#include "game/racers/Player.h"
#include "game/racers/PlayerFactory.h"
#include "game/racers/WheelGameplay.h"
#include "support/SceneFixture.h"

namespace {

// Appends descendants parent first and leaves out the starting transform. The output vector is not
// cleared, which is what lets the recursion share it.
void collect(engine::Transform& from, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : from.children()) {
        out.push_back(&child->gameObject());
        collect(*child, out);
    }
}

class RacerVisualsTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // The gameplay state is static, so values left by an earlier test are dropped before this
        // one builds its scene.
        GameplayData::reset();
        SceneFixture::SetUp();
        auto loaded = content::RacingSettings::loadFile(engine::AppPaths::resource("racing.json"));
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with settings that failed to load.
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        racing = std::move(*loaded.settings);
        racing.applyPhysics(scene->getOrAddSystem<engine::PhysicsWorld>());
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp: the scene goes first, then the static state that its
        // objects may read.
        SceneFixture::TearDown();
        GameplayData::reset();
    }
    // Builds an undressed racer from the shipped body and player settings. Tests that make several
    // in a row destroy each one before creating the next.
    engine::GameObject& racer(GameCategory category) {
        return PlayerFactory::createPlayer(*scene, "Racer", category, racing.playerBody, racing.player)
            .gameObject();
    }
    // A snapshot of raw pointers: take it again after dressing the racer, and do not use it once
    // the racer is destroyed.
    static std::vector<engine::GameObject*> tree(engine::GameObject& root) {
        std::vector<engine::GameObject*> all;
        collect(root.transform(), all);
        return all;
    }
    // The object the racer hides in a jump: the first descendant tagged "Shadow", depth first.
    static engine::GameObject* firstShadow(engine::Transform& from) {
        for (engine::Transform* child : from.children()) {
            if (child->gameObject().compareTag("Shadow")) return &child->gameObject();
            if (engine::GameObject* found = firstShadow(*child)) return found;
        }
        return nullptr;
    }

    content::RacingSettings racing;
};

TEST_F(RacerVisualsTest, EachCategoryGetsItsModelWithOneShadowWhereTheRacerHidesIt) {
    struct Case {
        GameCategory category;
        const char* model;
        size_t wheels;
    };
    const Case cases[] = {{GameCategory::Vehicle, "vehicle.sports", 4},
                          {GameCategory::Animal, "animal.horse", 0},
                          {GameCategory::Thing, "thing.kite", 0}};
    for (const Case& c : cases) {
        engine::GameObject& root = racer(c.category);
        ASSERT_TRUE(content::RacerVisuals::dress(*scene, root, c.model, false)) << c.model;
        size_t turning = 0, meshes = 0, shadows = 0;
        for (engine::GameObject* o : tree(root)) {
            if (auto* wheel = o->getComponent<WheelGameplay>()) {
                ++turning;
                EXPECT_TRUE(o->compareTag("Wheel")) << c.model << ": a visible wheel turns";
                EXPECT_NE(o->getComponent<engine::MeshRenderer>(), nullptr) << c.model;
                // The wheel must refer to the body on the racer's root, because that is the body
                // whose velocity the speed test sets.
                EXPECT_EQ(wheel->characterRigidbody, root.getComponent<engine::Rigidbody>()) << c.model;
            }
            if (o->getComponent<engine::MeshRenderer>()) ++meshes;
            // Additive blobs are light pools rather than shadows, so they are left out of the
            // count; the null test comes first to guard the read.
            if (auto* blob = o->getComponent<engine::BlobShadow>(); blob && !blob->additive) ++shadows;
        }
        EXPECT_EQ(turning, c.wheels) << c.model;
        EXPECT_GT(meshes, 0u) << c.model;
        EXPECT_EQ(shadows, 1u) << c.model;
        // A "Shadow" tag inside the model, met earlier in the search, would be hidden in place of
        // the racer's own. Checking that the parent is the root catches this.
        engine::GameObject* hidden = firstShadow(root.transform());
        ASSERT_NE(hidden, nullptr) << c.model;
        EXPECT_EQ(hidden->transform().parent(), &root.transform()) << c.model << ": the racer's own Shadow";
        EXPECT_NE(hidden->getComponent<engine::BlobShadow>(), nullptr) << c.model;
        scene->destroyImmediate(root);
    }
}

TEST_F(RacerVisualsTest, TheWheelsTurnWithTheRacersSpeed) {
    engine::GameObject& root = racer(GameCategory::Vehicle);
    ASSERT_TRUE(content::RacerVisuals::dress(*scene, root, "vehicle.hatchback", false));
    std::vector<engine::Transform*> wheels;
    for (engine::GameObject* o : tree(root))
        if (o->getComponent<WheelGameplay>()) wheels.push_back(&o->transform());
    // Fatal on purpose, since the lines below index the first wheel.
    ASSERT_EQ(wheels.size(), 4u);
    const glm::quat before = wheels[0]->localRotation();
    // The racing state and the velocity both have to be in place before the frame is stepped,
    // because the rotation is compared straight after it.
    GameplayData::GameplayState = RaceState::Racing;
    root.getComponent<engine::Rigidbody>()->setVelocity({0.0f, 0.0f, 20.0f});
    frame();
    // Multiplying by the inverse leaves just the turn made during the frame. An unmoved wheel
    // gives the identity and an angle of 0; the threshold of 0.01 radians is about 0.6 degrees.
    // The direction of the turn is not checked.
    EXPECT_GT(glm::angle(wheels[0]->localRotation() * glm::inverse(before)), 0.01f);
}

TEST_F(RacerVisualsTest, HeadlightPoolsShineOnlyAtNight) {
    for (const bool night : {false, true}) {
        engine::GameObject& root = racer(GameCategory::Vehicle);
        ASSERT_TRUE(content::RacerVisuals::dress(*scene, root, "vehicle.sports", night));
        size_t pools = 0;
        // A pool counts if its object is active in the hierarchy, so a daytime racer may still own
        // pools that are switched off.
        for (engine::GameObject* o : tree(root))
            if (auto* blob = o->getComponent<engine::BlobShadow>();
                blob && blob->additive && o->activeInHierarchy())
                ++pools;
        // Comparing two booleans covers both directions: no pool by day, at least one by night.
        EXPECT_EQ(pools > 0, night);
        scene->destroyImmediate(root);
    }
}

TEST_F(RacerVisualsTest, AnUnknownModelLeavesTheRacerAsTheFactoryMadeIt) {
    engine::GameObject& root = racer(GameCategory::Vehicle);
    const size_t parts = tree(root).size();
    EXPECT_FALSE(content::RacerVisuals::dress(*scene, root, "vehicle.nonexistent", false));
    // The same number of descendants as before shows that the refused call left no half-built
    // model behind.
    EXPECT_EQ(tree(root).size(), parts);
}

}  // namespace
