#include "content/RaceScene.h"

#include "content/RacersBuilder.h"
#include "content/RacingSettings.h"
#include "content/SceneDataLoader.h"
#include "content/TrackBuilder.h"
#include "content/TrackSettings.h"
#include "engine/app/AppPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Core.h"
#include "game/core/CoreConfigComponent.h"
#include "game/core/Gameplay.h"
#include "game/track/PoolManager.h"

namespace content {

std::optional<std::string> RaceScene::build(engine::Scene& scene, const RaceSceneOptions& options,
                                            RaceScene& out) {
    auto loaded = SceneDataLoader::loadFile(options.sceneFile);
    if (!loaded.ok()) return loaded.error;
    SceneData& data = *loaded.data;
    RacingSettings racing;
    if (auto refused = RacingSettings::loadFile(engine::AppPaths::resource("racing.json"), racing))
        return refused;
    auto track = TrackSettings::loadFile(engine::AppPaths::resource("track.json"));
    if (!track.ok()) return track.error;

    racing.applyPhysics(scene.getOrAddSystem<engine::PhysicsWorld>());

    // The game manager carries the configuration first, so every later component finds
    // CoreConfig::Instance() with the bought levels already loaded.
    engine::GameObject& manager = scene.createObject("GameManager");
    out.config = &manager.addComponent<CoreConfigComponent>(data.config);
    out.racers = data.racers;
    out.gameplay = &manager.addComponent<Gameplay>();
    out.core = &manager.addComponent<Core>();
    out.core->seedFromClock = options.seedFromClock;
    RacersBuilder::build(scene, manager, out.config->config, out.racers, racing);
    TrackBuilder::build(scene, manager, *track.settings);
    out.pools = manager.getComponent<PoolManager>();
    return std::nullopt;
}

}  // namespace content
