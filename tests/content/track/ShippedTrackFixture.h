// The shipped road for tests: the racing layers of data/racing.json on a real Bullet world, the
// templates the content layer defines, and the pools and block themes of data/track.json, filled
// the way the game fills them. The race state is Racing in a forward game.
#pragma once

#include <filesystem>

#include "content/SceneTemplates.h"
#include "content/TrackBuilder.h"
#include "content/TrackSettings.h"
#include "content/TrafficSettings.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"
#include "game/track/PoolManager.h"
#include "game/track/PoolObj.h"
#include "support/FixtureRaceSetup.h"
#include "support/RaceSceneFixture.h"

namespace shipped_track {

inline std::filesystem::path dataFile(const char* name) {
    return std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / name;
}

class ShippedTrackFixture : public testing_support::RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        auto loaded = content::TrackSettings::loadFile(dataFile("track.json"));
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        track = *loaded.settings;
        const content::TrafficSettings traffic =
            content::TrafficSettings::loadOrDefault(dataFile("traffic.json"));
        content::SceneTemplates::defineAll(*scene, GameCategory::Vehicle, false, traffic, track);
        manager = &scene->createObject("GameManager");
        pools = &content::TrackBuilder::build(*scene, *manager, track);
        frames(10, step);  // one pool per frame
        GameplayData::GameplayState = RaceState::Racing;
        GameplayData::GameDirection = GameDirection::Forward;
        GameplayData::SpeedIniTraffic = 15.0f;
    }

    // A forward race of the racer on the shipped road, from the city theme.
    static void startRace(Player* racer, const std::vector<float>* checkpointTimes) {
        EventManager::OnStartRace(testing_support::fixtureRaceSetup(racer, checkpointTimes));
        GameplayData::GameplayState = RaceState::Racing;
    }

    // Takes a free copy of a kind from the pools and lays it on the road as the spawner does.
    PoolObj* place(PoolObjType type, glm::vec3 at) {
        const auto asked = EventManager::OnAskForFreeObj(type);
        if (!asked || asked->Obj() == nullptr) return nullptr;
        PoolObj* pobj = asked->Obj();
        EventManager::OnSpawnFreeObj(pobj);
        pobj->Obj()->transform().setPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        pobj->Obj()->setActive(true);
        if (type == PoolObjType::Coin || type == PoolObjType::Turbo) EventManager::OnSpawnItem();
        return pobj;
    }
    // Hands a copy back to its pool, as the spawner's release does.
    static void release(PoolObj* pobj) { EventManager::OnReleaseObj(pobj); }
    static float zOf(const PoolObj* pobj) { return pobj->Obj()->transform().position().z; }

    content::TrackSettings track;
    engine::GameObject* manager = nullptr;
    PoolManager* pools = nullptr;
};

}  // namespace shipped_track
