// The player's contacts on real bodies: head-on and side hits, the delayed lane push, repeats,
// turbo and immunity, shots, the end of a hit, and ramp contacts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collision.h"
#include "game/racers/RacerFixture.h"

namespace racers_test {
namespace {

// Brings a racer up to speed, then gives it contacts in three ways: real boxes it drives into,
// hand-built reports passed to its collision handler, and shot events. The outcome is read from
// the recorder, which accumulates, so tests with several cases clear it or count on from what it
// holds. The hit rules go by GameplayData::RaceTime; tests of those rules set it by hand and move
// it on by 10 s between cases, so that one case does not fall into the time window of the one
// before.
class PlayerHits : public RacerFixture {
protected:
    void SetUp() override {
        RacerFixture::SetUp();
        makePlayer();
        startRace();
        runFor(3.0, step);  // up to speed
        recorder->clear();
    }
    // Puts the racer on a lane (settled there) keeping its forward motion.
    void placeOnLane(Lane* lane) {
        const glm::vec3 p = player->transform().position();
        player->transform().setPosition({lane->Pos(), p.y, p.z});
        player->forceChangeLane(lane);
        // CurrentLane is checked only after a physics step on the new position; forceChangeLane is
        // given the lane the body already stands on, so there is no sideways drive to wait for.
        steps(1);
        ASSERT_EQ(player->CurrentLane(), lane);
    }
    // An opponent-layer box in the racer's lane, `gap` units ahead, slower than the racer.
    engine::GameObject& opponentAhead(float gap, float speed = 10.0f, const std::string& name = "Opponent") {
        const glm::vec3 p = player->transform().position();
        return makeOpponent({p.x, 0.0f, p.z + gap}, speed, name);
    }
    // A contact report as the physics world hands it over, for the timing rules.
    void touch(engine::GameObject& other, glm::vec3 normal) {
        engine::ContactPoint point;
        point.normal = normal;
        point.point = player->transform().position();
        engine::Collision collision;
        collision.gameObject = &other;
        collision.transform = &other.transform();
        // The span borrows the local point, so the report is valid only until this call returns.
        collision.contacts = std::span<const engine::ContactPoint>(&point, 1);
        player->onCollisionEnter(collision);
    }
};

TEST_F(PlayerHits, HeadOnContactSlowsPushesAndMovesOneLaneAfterTheDelay) {
    struct Case {
        Lane* lane;
        Lane* pushedTo;  // null: either neighbour (a coin toss in a middle lane)
    };
    const Case cases[] = {
        {Lane::Left(), Lane::MiddleLeft()}, {Lane::Right(), Lane::MiddleRight()}, {Lane::Middle(), nullptr}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane->Pos());
        placeOnLane(c.lane);
        // 40 steps of 0.02 s give the racer 0.8 s to steady itself, so that the speed taken below
        // is that of plain driving.
        steps(40);
        recorder->clear();
        const float speedBefore = velocity().z;
        // At about 50 against 10 the gap of 15 closes in under 0.4 s, some 20 steps, well inside
        // the limit of 200. The counter gives each box its own name.
        engine::GameObject& other = opponentAhead(15.0f, 10.0f, "Opponent" + std::to_string(n++));
        ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty(); }, 200));
        ASSERT_EQ(recorder->hits.size(), 1u);
        EXPECT_TRUE(recorder->hits[0].FrontHit());
        // LeftHit is true when the push goes to the right. From Left at -7 the target is -3.5,
        // which is greater, so true is expected; from Right at 7 it is 3.5, so false. In the
        // middle lane the value is compared with itself, which accepts either side.
        EXPECT_EQ(recorder->hits[0].LeftHit(),
                  c.pushedTo == nullptr ? recorder->hits[0].LeftHit() : c.pushedTo->Pos() > c.lane->Pos());
        EXPECT_EQ(recorder->hits[0].MyTransform(), &player->transform());
        EXPECT_NEAR(recorder->hits[0].ContactPoint().z, player->GetFrontPos().z, 1.0f);
        EXPECT_EQ(recorder->count("CameraShake"), 1);
        EXPECT_TRUE(player->hitOn);
        EXPECT_LT(velocity().z, speedBefore - 15.0f);  // the 20000 impulse on 1000 kg, and the crash
        const float hitAt = player->hitTime;
        // Still in the lane a frame before 0.2 s, one lane aside a frame after.
        ASSERT_TRUE(stepUntil([&] { return GameplayData::RaceTime >= hitAt + 0.17f; }));
        EXPECT_EQ(player->NewLane(), c.lane);
        EXPECT_EQ(player->targetSpeed, 40.0f);  // the hit's slowdown
        // The wait above ends at the first step from 0.17 s on, so before 0.19 s. Three steps add
        // 0.06 s, which is past 0.2 s in either case.
        steps(3);
        // In the middle lane the side is known only from the recorded hit: struck on the left, the
        // racer moves right, and the other way round.
        Lane* expected = c.pushedTo != nullptr
                             ? c.pushedTo
                             : (recorder->hits[0].LeftHit() ? Lane::MiddleRight() : Lane::MiddleLeft());
        EXPECT_EQ(player->NewLane(), expected);
        // Taken out of the way so that the recovering racer cannot run into it again and start a
        // new hit.
        other.setActive(false);
        // The slowdown ends after HitDuration with PlayerHitEnded.
        ASSERT_TRUE(stepUntil([&] { return !player->hitOn; }, 100));
        EXPECT_GT(GameplayData::RaceTime, hitAt + GameplayData::HitDuration);
        EXPECT_EQ(recorder->count("PlayerHitEnded"), 1);
        // The next case needs full speed again, both to catch its box and to have 15 to lose.
        runFor(3.0, step);
    }
}

TEST_F(PlayerHits, SideContactOnlyReports) {
    steps(40);
    const glm::vec3 p = player->transform().position();
    // It gets the racer's own forward speed, so it stays beside the racer and the contact comes
    // from the sideways move alone.
    makeOpponent({2.4f, 0.0f, p.z + 1.0f}, velocity().z);   // alongside, on the right
    EventManager::OnPlayerChangeLane(Lane::MiddleRight());  // steer into it
    ASSERT_TRUE(stepUntil([&] { return !recorder->hits.empty(); }, 100));
    EXPECT_NEAR(recorder->hits[0].ContactPoint().x, player->GetRightPos().x, 0.3f);
    steps(20);
    // Pressing against the box for 20 more steps may report it again, so all reports are checked
    // and not just the first.
    for (const auto& h : recorder->hits) {
        EXPECT_FALSE(h.FrontHit());
        EXPECT_FALSE(h.LeftHit());  // the other body is to the right
    }
    EXPECT_EQ(recorder->count("CameraShake"), 0);
    EXPECT_FALSE(player->hitOn);
}

TEST_F(PlayerHits, RepeatsWithinATenthCountOnce) {
    // Both boxes stand far from the racer; the contacts come only from touch(), at the times set
    // below.
    engine::GameObject& a = makeOpponent({20.0f, 0.0f, 500.0f}, 0.0f, "A");
    engine::GameObject& b = makeOpponent({30.0f, 0.0f, 500.0f}, 0.0f, "B");
    struct Case {
        engine::GameObject* first;
        engine::GameObject* second;
        float apart;
        size_t hits;
    };
    // The same body 0.05 s later is dropped and 0.15 s later counts again, while a different body
    // counts even after 0.05 s. In the second case float arithmetic gives 110.1 - 110 as slightly
    // under 0.1, so that repeat still lies within the tenth.
    const Case cases[] = {{&a, &a, 0.05f, 1}, {&a, &a, 0.1f, 1}, {&a, &a, 0.15f, 2}, {&a, &b, 0.05f, 2}};
    float t = 100.0f;
    for (const Case& c : cases) {
        recorder->clear();
        // Forgets the body of the previous case, so the first touch is new.
        player->lastCollisionObj = nullptr;
        GameplayData::RaceTime = t;
        touch(*c.first, {1.0f, 0.0f, 0.0f});
        GameplayData::RaceTime = t + c.apart;
        touch(*c.second, {1.0f, 0.0f, 0.0f});
        EXPECT_EQ(recorder->hits.size(), c.hits) << c.apart;
        t += 10.0f;
    }
}

TEST_F(PlayerHits, TurboIgnoresContactsAndShotsImmunityOnlyContacts) {
    engine::GameObject& shot = scene->createObject("Shot");
    engine::GameObject& other = makeOpponent({20.0f, 0.0f, 500.0f}, 0.0f);
    struct Case {
        bool turbo, immune;
        size_t contactHits, shotHits;
    };
    // The columns are turbo, immunity, hits from the contact and hits from the shot. With both
    // flags on, turbo decides and the shot is dropped too.
    const Case cases[] = {{false, false, 1, 1}, {true, false, 0, 0}, {false, true, 0, 1}, {true, true, 0, 0}};
    float t = 100.0f;
    for (const Case& c : cases) {
        recorder->clear();
        GameplayData::IsTurboEnabled = c.turbo;
        GameplayData::IsImmuneEnabled = c.immune;
        GameplayData::RaceTime = t;
        touch(other, {0.0f, 0.0f, -1.0f});
        EXPECT_EQ(recorder->hits.size(), c.contactHits) << c.turbo << c.immune;
        // A second later, the shot is clear of the repeat window of the contact. The recorder is
        // not cleared in between, hence the sum below.
        GameplayData::RaceTime = t + 1.0f;
        EventManager::OnShotHitPlayer(&shot);
        EXPECT_EQ(recorder->hits.size(), c.contactHits + c.shotHits) << c.turbo << c.immune;
        t += 10.0f;
    }
}

TEST_F(PlayerHits, ImmuneRacerDrivesThroughARealContactUnhurt) {
    steps(40);
    GameplayData::IsImmuneEnabled = true;
    opponentAhead(15.0f);
    // One second covers reaching the box, in under 0.4 s, and the 0.2 s delay after which a
    // counted hit would have changed the lane.
    runFor(1.0, step);
    EXPECT_TRUE(recorder->hits.empty());
    EXPECT_FALSE(player->hitOn);
    EXPECT_EQ(player->NewLane(), Lane::Middle());
}

TEST_F(PlayerHits, ShotCountsHeadOnPushesRightAndMovesLeft) {
    steps(40);
    engine::GameObject& shot = scene->createObject("Shot");
    shot.transform().setPosition(player->transform().position() + glm::vec3(0.0f, 0.5f, 3.0f));
    const float vx = velocity().x;
    EventManager::OnShotHitPlayer(&shot);
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_TRUE(recorder->hits[0].FrontHit());
    EXPECT_FALSE(recorder->hits[0].LeftHit());
    // A shot event carries no contact points, so the shot's own position stands in the report.
    EXPECT_EQ(recorder->hits[0].ContactPoint(), shot.transform().position());
    // Read without a step in between, so the sideways push of 3 is applied inside the event call
    // itself.
    EXPECT_NEAR(velocity().x, vx + 3.0f, 1e-3f);
    EventManager::OnShotHitPlayer(&shot);  // the same shot again at once: ignored
    EXPECT_EQ(recorder->hits.size(), 1u);
    // Outlasts the 0.2 s delay. With LeftHit false the lane change goes left, against the
    // direction of the push.
    runFor(0.25, step);
    EXPECT_EQ(player->NewLane(), Lane::MiddleLeft());
}

TEST_F(PlayerHits, StaticPlayMovesAfterOneFrameOrNever) {
    engine::GameObject& shot = scene->createObject("Shot");
    struct Case {
        GameStaticType type;
        Lane* after;
    };
    const Case cases[] = {{GameStaticType::Heavy, Lane::MiddleLeft()},
                          {GameStaticType::Light, Lane::Middle()}};
    float t = 100.0f;
    for (const Case& c : cases) {
        GameplayData::GameDirection = GameDirection::Static;
        GameplayData::GameStaticType = c.type;
        // The Heavy case leaves the target at MiddleLeft, so it is put back before the Light case
        // checks that it stays in the middle.
        player->forceChangeLane(Lane::Middle());
        GameplayData::RaceTime = t;
        EventManager::OnShotHitPlayer(&shot);
        EXPECT_TRUE(player->hitOn);
        // Two frames are 0.04 s. The usual delay of 0.2 s would still be running, so a lane change
        // seen here took the short way.
        frame(step);
        frame(step);
        EXPECT_EQ(player->NewLane(), c.after) << static_cast<int>(c.type);
        t += 10.0f;
    }
}

TEST_F(PlayerHits, RampContactCancelsTheLaneChangeAndBlocksOrders) {
    steps(10);
    engine::GameObject& ramp = scene->createObject("Ramp");
    ramp.setLayer(physics->layerFromName("Ramp"));
    EventManager::OnPlayerChangeLane(Lane::MiddleRight());
    ASSERT_EQ(player->NewLane(), Lane::MiddleRight());
    // The layer set above makes this a ramp contact. It still reports a hit, but also sets the
    // target lane back to the current one.
    touch(ramp, {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(player->NewLane(), player->CurrentLane());
    EXPECT_EQ(player->hitRampTime, GameplayData::RaceTime);
    EXPECT_EQ(recorder->hits.size(), 1u);
    Lane* current = player->CurrentLane();
    // RaceTime has not moved since the contact, so this order falls in the 0.1 s after a ramp in
    // which orders are dropped.
    EventManager::OnPlayerChangeLane(Lane::Right());
    EXPECT_EQ(player->NewLane(), current);
}

TEST_F(PlayerHits, ContactsOffTheOpponentAndRampLayersOnlyRecordTheTime) {
    engine::GameObject& wall = scene->createObject("Wall");  // Default layer
    GameplayData::RaceTime = 50.0f;
    touch(wall, {0.0f, 0.0f, -1.0f});
    EXPECT_TRUE(recorder->hits.empty());
    // The body is remembered even though no hit is reported, so such a contact also replaces the
    // one that repeats are compared with.
    EXPECT_EQ(player->lastCollisionObj, &wall);
    EXPECT_EQ(player->lastCollisionTime, 50.0f);
}

}  // namespace
}  // namespace racers_test
