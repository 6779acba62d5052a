// Slipstream by the ray ahead of the racer over real opponent boxes, the tutorial's scripted
// slipstreams, and the ramp sequence of lift, parabola and landing for vehicles and animals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/racers/RacerFixture.h"

namespace racers_test {
namespace {

// Keeps a kinematic opponent box at a fixed offset from the racer, as if driving at its speed.
class Follower : public engine::Behaviour {
public:
    engine::Transform* racer = nullptr;
    glm::vec3 offset{0.0f};
    void fixedUpdate() override {
        transform().setPosition(glm::vec3(0.0f, 0.0f, racer->position().z) + offset);
    }
};

class PlayerSlipstream : public RacerFixture {
protected:
    void SetUp() override {
        RacerFixture::SetUp();
        makePlayer();
        startRace();
        runFor(2.0, step);
        recorder->clear();
    }
    Follower& follower(const std::string& name, glm::vec3 offset) {
        engine::GameObject& box =
            makeOpponent({offset.x, 0.0f, player->transform().position().z + offset.z}, 0.0f, name);
        box.getComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto& f = box.addComponent<Follower>();
        f.racer = &player->transform();
        f.offset = offset;
        return f;
    }
    static constexpr glm::vec3 ahead{0.0f, 0.0f, 9.0f};      // its back 7 ahead: within the ray's 3 to 13
    static constexpr glm::vec3 aside{7.0f, 0.0f, 9.0f};      // two lanes over: out of the ray
    static constexpr glm::vec3 farAhead{0.0f, 0.0f, 18.0f};  // back at 16: beyond the reach of 10
};

TEST_F(PlayerSlipstream, OneOpponentCountsOnceASecondAtOnce) {
    Follower& a = follower("A", ahead);
    runFor(4.0, step);
    ASSERT_EQ(recorder->combos, std::vector<int>{1});
    ASSERT_EQ(recorder->slipstreamIds.size(), 1u);
    EXPECT_EQ(recorder->slipstreamIds[0], a.transform().instanceId());

    Follower& b = follower("B", aside);
    a.offset = aside + glm::vec3(-14.0f, 0.0f, 0.0f);
    b.offset = ahead;
    steps(2);
    ASSERT_EQ(recorder->combos.size(), 2u);  // a different opponent counts at once
    EXPECT_EQ(recorder->slipstreamIds.back(), b.transform().instanceId());

    // A clear ray shortly after the count keeps the memory; more than 2 s after, it forgets.
    b.offset = aside;
    runFor(1.0, step);
    b.offset = ahead;
    runFor(0.5, step);
    EXPECT_EQ(recorder->combos.size(), 2u);
    b.offset = aside;
    runFor(2.5, step);
    b.offset = ahead;
    steps(2);
    EXPECT_EQ(recorder->combos.size(), 3u);
}

TEST_F(PlayerSlipstream, ReachAndBlocks) {
    Follower& a = follower("A", farAhead);
    runFor(1.0, step);
    EXPECT_TRUE(recorder->combos.empty());  // beyond DistSlipsteam
    player->hitOn = true;
    player->hitTime = GameplayData::RaceTime;  // slowed for HitDuration (0.5 s)
    a.offset = ahead;
    runFor(0.2, step);
    EXPECT_TRUE(recorder->combos.empty());  // no slipstream while hit
    player->hitOn = false;
    EventManager::OnStartTutorial();
    runFor(0.2, step);
    EXPECT_TRUE(recorder->combos.empty());  // the tutorial scripts its own
    EventManager::OnEndTutorial();
    steps(2);
    EXPECT_EQ(recorder->combos.size(), 1u);
}

TEST_F(PlayerSlipstream, TutorialStepsScriptASlipstream) {
    Follower& a = follower("A", farAhead);  // within the tutorial's reach of 20
    EventManager::OnStartTutorial();
    steps(2);
    struct Case {
        TutorialStep step;
        size_t combos;
    };
    const Case cases[] = {{TutorialStep::Left, 0},
                          {TutorialStep::SlipStream1, 0},
                          {TutorialStep::SlipStream2, 1},
                          {TutorialStep::Turbo, 1},
                          {TutorialStep::Right, 0}};
    for (const Case& c : cases) {
        recorder->clear();
        EventManager::OnStartTutorialStep(c.step);
        EXPECT_EQ(recorder->combos.size(), c.combos) << static_cast<int>(c.step);
        EXPECT_EQ(recorder->slipstreamIds.size(), c.combos);
        if (c.combos > 0) {
            EXPECT_EQ(recorder->slipstreamIds[0], a.transform().instanceId());
        }
    }
    EventManager::OnEndTutorial();
}

class PlayerJump : public RacerFixture {
protected:
    void race(GameCategory category) {
        makePlayer(category);
        startRace(category);
        runFor(3.0, step);
        recorder->clear();
    }
    // Runs the ramp sequence to its end, recording the height and the model's pitch.
    void jumpToTheEnd() {
        heights.clear();
        pitches.clear();
        ASSERT_TRUE(stepUntil(
            [&] {
                heights.push_back(player->transform().position().y);
                pitches.push_back(std::fabs(glm::angle(player->modelRoot->localRotation())));
                shadowSeen.push_back(player->shadow->activeSelf());
                return !player->lift && !player->jump && !player->rotate;
            },
            500));
    }
    std::vector<float> heights, pitches;
    std::vector<bool> shadowSeen;
};

TEST_F(PlayerJump, VehicleClimbsFliesLandsAndBounces) {
    race(GameCategory::Vehicle);
    EventManager::OnJumpRamp();
    EXPECT_TRUE(player->lift);
    EXPECT_EQ(velocity().x, 0.0f);
    EXPECT_EQ(recorder->combos, std::vector<int>{10});  // the combo jumps to its maximum
    jumpToTheEnd();
    const std::vector<std::string> expected{"AddCombo",  "EnableImmune", "RampStart",
                                            "JumpStart", "PlayerFall",   "CameraShake",
                                            "RampEnd",   "JumpEnd",      "JumpEnd"};
    EXPECT_EQ(recorder->names, expected);
    // One climb to a single high point well above the ramp, then down to the road.
    const auto peak = std::max_element(heights.begin(), heights.end());
    EXPECT_GT(*peak, 6.0f);
    EXPECT_LT(*peak, 11.0f);
    EXPECT_TRUE(std::is_sorted(heights.begin(), peak));
    EXPECT_EQ(player->transform().position().y, 0.0f);
    EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()), 0.2f);           // the model tilted
    EXPECT_LT(std::fabs(glm::angle(player->modelRoot->localRotation())), 1e-4f);  // and is level again
    EXPECT_TRUE(std::find(shadowSeen.begin(), shadowSeen.end(), false) != shadowSeen.end());
    EXPECT_TRUE(player->shadow->activeSelf());
    EXPECT_GT(velocity().z, 40.0f);  // drives on
}

TEST_F(PlayerJump, AnimalLandsWithoutBounceAndStaysLevel) {
    race(GameCategory::Animal);
    EventManager::OnJumpRamp();
    jumpToTheEnd();
    const std::vector<std::string> expected{"AddCombo",   "EnableImmune", "RampStart", "JumpStart",
                                            "PlayerFall", "CameraShake",  "RampEnd",   "JumpEnd"};
    EXPECT_EQ(recorder->names, expected);
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()), 6.0f);
    EXPECT_EQ(*std::max_element(pitches.begin(), pitches.end()), 0.0f);
    EXPECT_EQ(player->transform().position().y, 0.0f);
    EXPECT_TRUE(player->shadow->activeSelf());
}

TEST_F(PlayerJump, RampOutsideRacingGivesNoComboNorImmunity) {
    race(GameCategory::Vehicle);
    GameplayData::GameplayState = RaceState::TimeOut;
    EventManager::OnRaceTimeOut();
    EventManager::OnJumpRamp();
    EXPECT_TRUE(player->lift);
    EXPECT_EQ(recorder->names, std::vector<std::string>{"RampStart"});
}

TEST_F(PlayerJump, NoLaneOrdersWhileClimbing) {
    race(GameCategory::Vehicle);
    EventManager::OnJumpRamp();
    EventManager::OnPlayerChangeLane(Lane::MiddleRight());
    EXPECT_EQ(player->NewLane(), Lane::Middle());
}

TEST_F(PlayerJump, HitInTheAirDropsTheRacerAtOnce) {
    for (GameCategory category : {GameCategory::Vehicle, GameCategory::Animal}) {
        SCOPED_TRACE(static_cast<int>(category));
        race(category);
        EventManager::OnJumpRamp();
        ASSERT_TRUE(stepUntil([&] { return player->jump && player->transform().position().y > 4.0f; }));
        EXPECT_FALSE(player->shadow->activeSelf());
        recorder->clear();
        engine::GameObject& shot = scene->createObject("Shot");
        EventManager::OnShotHitPlayer(&shot);
        EXPECT_EQ(player->transform().position().y, 0.0f);
        EXPECT_FALSE(player->jump);
        EXPECT_EQ(recorder->names, (std::vector<std::string>{"PlayerHit", "CameraShake", "JumpEnd"}));
        if (category == GameCategory::Vehicle) {
            EXPECT_TRUE(player->rotate);
            EXPECT_EQ(player->rotationSpeed, 20.0f);
            EXPECT_FALSE(player->shadow->activeSelf());  // back when the model is level
            ASSERT_TRUE(stepUntil([&] { return !player->rotate; }, 100));
            EXPECT_LT(std::fabs(glm::angle(player->modelRoot->localRotation())), 1e-4f);
        }
        EXPECT_TRUE(player->shadow->activeSelf());
        unsubscribe(player);
        player->gameObject().setActive(false);
        player = nullptr;
    }
}

}  // namespace
}  // namespace racers_test
