// A race scene for the spawner and the road items: the racing layers, the lane manager, real pools
// of every kind built from item templates with their trigger volumes, the player's racer (moved
// by the test, not driving itself), the spawner, and a recorder of the spawn and item events.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/RacingSettings.h"
#include "content/SpawnSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/LaneManager.h"
#include "game/racers/Player.h"
#include "game/racers/PlayerFactory.h"
#include "game/track/CheckpointTrigger.h"
#include "game/track/CoinTrigger.h"
#include "game/track/ItemKinematics.h"
#include "game/track/ItemRotate.h"
#include "game/track/PoolManager.h"
#include "game/track/PoolObj.h"
#include "game/track/Ramp.h"
#include "game/track/SpawnManager.h"
#include "game/track/TurboTrigger.h"
#include "support/FixtureRaceSetup.h"
#include "support/RaceSceneFixture.h"
#include "support/RoadDriver.h"

namespace spawn_test {

// What the spawner and the items announced, in order.
class SpawnRecorder : public engine::Behaviour {
public:
    // The pointer is kept untyped because the events differ in what they carry: a PoolObj for
    // ReleaseObj, but the GameObject for TakeCoin and TakeTurbo. It serves for comparing identity
    // and must not be dereferenced.
    struct Note {
        std::string name;
        float value = 0.0f;          // lane x of SpawnOpponent, z of SpawnCheckpoint
        const void* what = nullptr;  // the object of ReleaseObj, TakeCoin, TakeTurbo
    };
    // One list holds all kinds, so a test can check the order between different events, for
    // example that a ReleaseObj directly follows a TakeTurbo.
    std::vector<Note> notes;

    // The name must match the literal used in the handler below. A misspelled one is not reported
    // and just counts 0.
    int count(const std::string& name) const {
        int n = 0;
        for (const Note& note : notes)
            n += note.name == name ? 1 : 0;
        return n;
    }
    void clear() { notes.clear(); }

    // Keep this list and the one in onDisable in step. The SpawnItem entry also matters to the
    // item test, which expects the recorder to be the single subscriber left on that event.
    void onEnable() override {
        EventManager::SpawnOpponent.subscribe(this, &SpawnRecorder::onSpawnOpponent);
        EventManager::SpawnItem.subscribe(this, &SpawnRecorder::onSpawnItem);
        EventManager::SpawnCheckpoint.subscribe(this, &SpawnRecorder::onSpawnCheckpoint);
        EventManager::ReleaseObj.subscribe(this, &SpawnRecorder::onReleaseObj);
        EventManager::TakeCoin.subscribe(this, &SpawnRecorder::onTakeCoin);
        EventManager::TakeTurbo.subscribe(this, &SpawnRecorder::onTakeTurbo);
        EventManager::CheckpointCrossing.subscribe(this, &SpawnRecorder::onCheckpointCrossing);
        EventManager::JumpRamp.subscribe(this, &SpawnRecorder::onJumpRamp);
    }
    // The events are static and outlive the scene of a test, so a subscription left behind would
    // call a destroyed recorder in the next one.
    void onDisable() override {
        EventManager::SpawnOpponent.unsubscribe(this, &SpawnRecorder::onSpawnOpponent);
        EventManager::SpawnItem.unsubscribe(this, &SpawnRecorder::onSpawnItem);
        EventManager::SpawnCheckpoint.unsubscribe(this, &SpawnRecorder::onSpawnCheckpoint);
        EventManager::ReleaseObj.unsubscribe(this, &SpawnRecorder::onReleaseObj);
        EventManager::TakeCoin.unsubscribe(this, &SpawnRecorder::onTakeCoin);
        EventManager::TakeTurbo.unsubscribe(this, &SpawnRecorder::onTakeTurbo);
        EventManager::CheckpointCrossing.unsubscribe(this, &SpawnRecorder::onCheckpointCrossing);
        EventManager::JumpRamp.unsubscribe(this, &SpawnRecorder::onJumpRamp);
    }

private:
    void onSpawnOpponent(void*, SpawnOpponentEventArgs& a) {
        // A missing lane is recorded as -99, far outside the lane positions of -7 to 7, so it
        // cannot pass for a real lane.
        notes.push_back({"SpawnOpponent", a.LaneIni() != nullptr ? a.LaneIni()->Pos() : -99.0f, nullptr});
    }
    void onSpawnItem(void*, EventArgs&) { notes.push_back({"SpawnItem"}); }
    void onSpawnCheckpoint(void*, SpawnCheckpointEventArgs& a) {
        notes.push_back({"SpawnCheckpoint", a.Score()});
    }
    void onReleaseObj(void*, ReleaseObjEventArgs& a) { notes.push_back({"ReleaseObj", 0.0f, a.Obj()}); }
    void onTakeCoin(void*, TakeCoinEventArgs& a) { notes.push_back({"TakeCoin", 0.0f, a.CoinObj()}); }
    void onTakeTurbo(void*, TakeTurboEventArgs& a) { notes.push_back({"TakeTurbo", 0.0f, a.TurboObj()}); }
    void onCheckpointCrossing(void*, EventArgs&) { notes.push_back({"CheckpointCrossing"}); }
    void onJumpRamp(void*, EventArgs&) { notes.push_back({"JumpRamp"}); }
};

using testing_support::RoadDriver;  // drives the player's racer

// A schedule entry with one spacing range for both directions, not moving with checkpoints.
inline SpawnObj entry(PoolObjType type, int priority, float distMin, float distMax, bool ignore = false) {
    // The constructor wants ignore third, while this helper takes it last so that it can be left
    // out. Equal limits fix the spacing: entry(type, 0, 30, 30) always means 30, which lets tests
    // expect exact positions.
    return SpawnObj(type, priority, ignore, distMin, distMax, distMin, distMax, 0.0f, distMin, distMax,
                    distMin, distMax, 0.0f);
}

// A test calls makeSpawner, then startRace, then runs steps, and reads the result through placed,
// at and the recorder. The spawner is not made in SetUp because each test brings its own schedule.
class SpawnFixture : public testing_support::RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the code below would go on with a scene that was not fully set up.
        if (HasFatalFailure()) return;
        // Templates come before the frames that load the pools, because the copies are made by
        // template name.
        defineTemplates();
        auto& pools = scene->createObject("Pools").addComponent<PoolManager>();
        pools.poolList = {
            {PoolObjType::Opponent, {{"Opponent", 12}}},    {PoolObjType::Opponent_Slow, {{"Slow", 6}}},
            {PoolObjType::Turbo, {{"Turbo", 4}}},           {PoolObjType::Coin, {{"Coin", 30}}},
            {PoolObjType::Checkpoint, {{"Checkpoint", 2}}}, {PoolObjType::Ramp, {{"Ramp", 2}}},
            {PoolObjType::RampCoin, {{"RampCoin", 6}}}};
        poolManager = &pools;
        // Seven pools take seven frames, and the eighth is spare. Loading has to be over before a
        // spawner asks for objects.
        frames(8, step);  // one pool per frame
        player = &PlayerFactory::createPlayer(*scene, "Racer", GameCategory::Vehicle, settings.playerBody,
                                              settings.player, {0.0f, 0.0f, 0.0f});
        // The first call sets the lane being entered and the second makes the current lane follow,
        // so the racer starts wholly in the middle lane and not in the midst of a change.
        player->forceChangeLane(Lane::Middle());
        player->updateCurrentLane();
        driver = &player->gameObject().addComponent<RoadDriver>();
        recorder = &scene->createObject("Recorder").addComponent<SpawnRecorder>();
        // These are static values shared by the game code. A test may override them after SetUp,
        // as the pause and traffic speed cases do.
        GameplayData::Player = player;
        GameplayData::GameplayState = RaceState::Racing;
        GameplayData::SpeedIniTraffic = 15.0f;
    }

    // The spawner with this schedule and these patterns, enabled after the pools are loaded.
    SpawnManager& makeSpawner(std::vector<SpawnObj> list, std::vector<SpawnPattern> patterns = {}) {
        // Call this once per test. A second call would redirect the pointer but leave the first
        // spawner in the scene, still laying objects.
        spawner = &scene->createObject("Spawner").addComponent<SpawnManager>();
        spawner->setSpawnList(std::move(list));
        spawner->patternList = std::move(patterns);
        return *spawner;
    }
    // Call this after makeSpawner: the start event is what seeds each entry's nextSpawnPos, and a
    // spawner made later would miss it.
    static void startRace() {
        // The vector is passed by address, so it has to live until the event call has returned.
        std::vector<float> times{30.0f};
        EventManager::OnStartRace(testing_support::fixtureRaceSetup(GameplayData::Player, &times));
    }

    // Only the transform moves. The player's current and entered lanes stay as they were, so a
    // test that depends on them must also call forceChangeLane.
    void setZ(float z, Lane* lane = Lane::Middle()) {
        player->transform().setPosition({lane->Pos(), 0.0f, z});
    }
    float z() const { return player->transform().position().z; }

    // The placed objects of a kind, in placing order.
    std::vector<PoolObj*> placed(PoolObjType type) const {
        // The result is a snapshot of pointers into the pools. They remain usable after a release,
        // since a released copy is parked and not destroyed, but the spawner must exist before the
        // call.
        std::vector<PoolObj*> out;
        for (PoolObj* p : spawner->SpawnedObjs())
            if (p->Type() == type) out.push_back(p);
        return out;
    }
    static glm::vec3 at(const PoolObj* p) { return p->Obj()->transform().position(); }

    // None of these pointers owns anything, as the scene holds the objects. The spawner pointer
    // stays null until makeSpawner is called.
    PoolManager* poolManager = nullptr;
    Player* player = nullptr;
    RoadDriver* driver = nullptr;
    SpawnRecorder* recorder = nullptr;
    SpawnManager* spawner = nullptr;

private:
    // The templates carry what the scene builder puts on them: a box on the layer of the kind,
    // trigger volumes with their trigger components on items and gates, the ramp logic on ramps.
    void defineTemplates() {
        const int item = physics->layerFromName("Item");
        const int opponent = physics->layerFromName("Opponent");
        const int ramp = physics->layerFromName("Ramp");
        // The object is returned so that a template can build, size and return it in one
        // expression, or go on adding components to it.
        auto box = [](engine::GameObject& o, int layer, glm::vec3 size, bool trigger) -> engine::GameObject& {
            o.setLayer(layer);
            auto& collider = o.addComponent<engine::BoxCollider>();
            collider.setSize(size);
            collider.setIsTrigger(trigger);
            return o;
        };
        // Captures are by value because the pools run these functions later, while loading and
        // when they grow. By then the locals of defineTemplates are gone and references to them
        // would dangle.
        scene->defineTemplate("Opponent", [=](engine::Scene& s) -> engine::GameObject& {
            return box(s.createObject("Opponent"), opponent, {1.8f, 1.2f, 4.0f}, false);
        });
        scene->defineTemplate("Slow", [=](engine::Scene& s) -> engine::GameObject& {
            return box(s.createObject("Slow"), opponent, {1.8f, 1.2f, 4.0f}, false);
        });
        scene->defineTemplate("Turbo", [=](engine::Scene& s) -> engine::GameObject& {
            auto& o = box(s.createObject("Turbo"), item, {1.5f, 1.5f, 1.5f}, true);
            o.addComponent<TurboTrigger>();
            o.addComponent<ItemKinematics>();
            o.addComponent<ItemRotate>();
            return o;
        });
        scene->defineTemplate("Coin", [=](engine::Scene& s) -> engine::GameObject& {
            auto& o = box(s.createObject("Coin"), item, {1.0f, 1.0f, 1.0f}, true);
            o.addComponent<CoinTrigger>();
            o.addComponent<ItemKinematics>();
            o.addComponent<ItemRotate>();
            return o;
        });
        // Unlike the plain coin it has neither ItemKinematics nor ItemRotate, so it stays where it
        // was laid, as the ramp does.
        scene->defineTemplate("RampCoin", [=](engine::Scene& s) -> engine::GameObject& {
            auto& o = box(s.createObject("RampCoin"), item, {1.0f, 1.0f, 1.0f}, true);
            o.addComponent<CoinTrigger>();
            return o;
        });
        // The gate is 18 wide, more than the 14 units between the outermost lane centres, so a
        // racer in an outer lane can touch it too.
        scene->defineTemplate("Checkpoint", [=](engine::Scene& s) -> engine::GameObject& {
            auto& o = box(s.createObject("Checkpoint"), item, {18.0f, 4.0f, 2.0f}, true);
            o.addComponent<CheckpointTrigger>();
            return o;
        });
        scene->defineTemplate("Ramp", [=](engine::Scene& s) -> engine::GameObject& {
            auto& o = box(s.createObject("Ramp"), ramp, {3.0f, 1.0f, 6.0f}, false);
            o.addComponent<Ramp>();
            return o;
        });
    }
};

}  // namespace spawn_test
