// Builds the single scene from data/: the configuration, the race core, the racers, the road,
// the spawner and the camera, the selection screen's place and the screens (panels and widgets). The window
// and the headless mode build the same scene.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/SceneData.h"
#include "content/SelectionScene.h"
#include "content/ui/ScreenAdaptation.h"
#include "content/ui/Screens.h"
#include "engine/Engine.h"

class Core;
class Gameplay;
class CoreConfigComponent;
class GoogleDatabase;
class PoolManager;
class SoundManager;
class AdsManager;

namespace content {

struct RaceSceneOptions {
    std::filesystem::path sceneFile;  // the build variant's scene data
    bool seedFromClock = true;        // false: the caller seeds engine::Random (headless, tests)
};

// What the frontends reach in the built scene.
struct RaceScene {
    CoreConfigComponent* config = nullptr;
    Core* core = nullptr;
    Gameplay* gameplay = nullptr;
    AdsManager* ads = nullptr;
    PoolManager* pools = nullptr;
    SoundManager* sound = nullptr;
    GoogleDatabase* remoteConfig = nullptr;  // the reader of the remote documents
    std::vector<RacerLook> racers;
    SelectionPlace selection;           // the selection screen's manager and camera
    Screens screens;                    // the panels and their widgets
    ScreenAdaptation screenAdaptation;  // the UI's fit to the screen, touch margins, F3 read-out

    // Builds everything into `scene`. On refused data it returns the one message and builds nothing.
    static std::optional<std::string> build(engine::Scene& scene, const RaceSceneOptions& options,
                                            RaceScene& out);
};

}  // namespace content
