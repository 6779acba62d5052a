// The item triggers on real trigger volumes: coins and turbo items count every entry of the
// player, a checkpoint gate counts once per placement, and only the player's layer counts, on the
// collider's own object or on the body it belongs to.
#include <gtest/gtest.h>

#include "SpawnFixture.h"

namespace {

using spawn_test::SpawnFixture;

// Lays single items in the scene and moves a racer through them in physics steps. The fixture's
// recorder notes each event with the object that raised it, and the tests count those notes.
class TriggerTest : public SpawnFixture {
protected:
    template <class Trigger>
    engine::GameObject& item(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::GameObject& o = scene->createObject(name);
        o.setLayer(physics->layerFromName("Item"));
        o.transform().setPosition(position);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setIsTrigger(true);
        o.addComponent<Trigger>();
        return o;
    }
    // Through the volume, back out in front of it, and through again.
    void passTwice(float itemZ) {
        // For an item at 50 the player stands at 44, 50, 44, 50 and 56, with one physics step at
        // each so that entering and leaving are both noticed. That makes two entries and ends
        // outside the volume.
        for (float at : {itemZ - 6.0f, itemZ, itemZ - 6.0f, itemZ, itemZ + 6.0f}) {
            setZ(at);
            steps(1);
        }
    }
};

TEST_F(TriggerTest, CoinsAndTurboItemsCountEveryEntryOfThePlayer) {
    engine::GameObject& coin = item<CoinTrigger>("Coin", {0, 0.5f, 50}, {1, 1, 1});
    engine::GameObject& turbo = item<TurboTrigger>("Turbo", {0, 0.5f, 80}, {1.5f, 1.5f, 1.5f});
    passTwice(50.0f);
    passTwice(80.0f);
    ASSERT_EQ(recorder->count("TakeCoin"), 2);
    ASSERT_EQ(recorder->count("TakeTurbo"), 2);
    // A note of a kind other than TakeCoin is matched against the turbo item, so a stray event
    // from another object fails here too.
    for (const auto& note : recorder->notes)
        EXPECT_EQ(note.what, note.name == "TakeCoin" ? &coin : &turbo);
}

TEST_F(TriggerTest, ACheckpointGateCountsOnceUntilItIsPlacedAgain) {
    engine::GameObject& gate = item<CheckpointTrigger>("Gate", {0, 1, 50}, {18, 4, 2});
    CheckpointTrigger& trigger = *gate.getComponent<CheckpointTrigger>();
    passTwice(50.0f);
    EXPECT_EQ(recorder->count("CheckpointCrossing"), 1);
    EXPECT_TRUE(trigger.used);
    gate.setActive(false);  // released and placed again
    gate.setActive(true);
    // Switching the gate on clears the mark at once, before a physics step. The player already
    // stands 6 beyond the gate by then, so the next pass is a true entry.
    EXPECT_FALSE(trigger.used);
    passTwice(50.0f);
    EXPECT_EQ(recorder->count("CheckpointCrossing"), 2);
}

TEST_F(TriggerTest, OnlyThePlayersLayerCountsOnTheColliderOrOnItsBody) {
    item<CoinTrigger>("Coin", {20, 0.5f, 0}, {1, 1, 1});
    item<CheckpointTrigger>("Gate", {20, 1, 30}, {18, 4, 2});
    struct Case {
        const char* what;
        int bodyLayer;
        int boxLayer;
        int expected;  // entries counted, of each kind
    };
    const int playerLayer = physics->layerFromName("Player");
    const int opponentLayer = physics->layerFromName("Opponent");
    // The second case puts the box on layer 0 and only its body on the player's layer. The gate is
    // not placed again between cases, so the counting case must come last: it uses the gate up.
    const std::vector<Case> cases{{"an opponent", opponentLayer, opponentLayer, 0},
                                  {"a racer box on a child of a Player body", playerLayer, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->clear();
        engine::GameObject& body = scene->createObject("Body");
        body.setLayer(c.bodyLayer);
        body.transform().setPosition({20, 0, -10});
        auto& rb = body.addComponent<engine::Rigidbody>();
        rb.setUseGravity(false);
        // Kinematic and without gravity, the body moves only where the loop puts it.
        rb.setIsKinematic(true);
        engine::GameObject& child = scene->createObject("Box", &body.transform());
        child.setLayer(c.boxLayer);
        child.addComponent<engine::BoxCollider>().setSize({1.8f, 1.2f, 4});
        // Goes from z -10 to 39 one unit per step, through the coin at 0 and the gate at 30, and
        // clears both, so each can be entered just once.
        for (int i = 0; i < 50; ++i) {
            body.transform().setPosition({20, 0, -10.0f + static_cast<float>(i)});
            steps(1);
        }
        EXPECT_EQ(recorder->count("TakeCoin"), c.expected);
        EXPECT_EQ(recorder->count("CheckpointCrossing"), c.expected);
        // Takes the body and its child box out of the scene, leaving the next case to drive alone.
        body.setActive(false);
    }
}

}  // namespace
