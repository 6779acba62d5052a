#include "content/RaceScene.h"

#include "content/SceneDataLoader.h"
#include "game/core/Core.h"
#include "game/core/CoreConfigComponent.h"
#include "game/core/Gameplay.h"

namespace content {

std::optional<std::string> RaceScene::build(engine::Scene& scene, const RaceSceneOptions& options,
                                            RaceScene& out) {
    auto loaded = SceneDataLoader::loadFile(options.sceneFile);
    if (!loaded.ok()) return loaded.error;
    SceneData& data = *loaded.data;

    // The game manager carries the configuration first, so every later component finds
    // CoreConfig::Instance() with the bought levels already loaded.
    engine::GameObject& manager = scene.createObject("GameManager");
    out.config = &manager.addComponent<CoreConfigComponent>(data.config);
    out.racers = data.racers;
    out.gameplay = &manager.addComponent<Gameplay>();
    out.core = &manager.addComponent<Core>();
    out.core->seedFromClock = options.seedFromClock;
    return std::nullopt;
}

}  // namespace content
