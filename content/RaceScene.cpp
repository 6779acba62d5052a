/*
 * Assembles the race scene in one pass and hands its main parts out through RaceScene. The data
 * files are read first, then the camera, physics and game manager are set up, followed by the
 * racers, templates, road, spawner, selection place, screens and sound. The order carries
 * dependencies: RacersBuilder records the racing objects that the visuals, clips and effects look
 * up, and the road is built from templates that must already be defined. The last steps join
 * finished parts through callbacks. A refusal at any step ends the build and returns its message.
 */
#include "content/RaceScene.h"

#include "content/CameraBuilder.h"
#include "content/EffectsBuilder.h"
#include "content/JsonReading.h"
#include "content/RacerVisuals.h"
#include "content/RacersBuilder.h"
#include "content/RacingSettings.h"
#include "content/RemoteConfigBuilder.h"
#include "content/RemoteDocuments.h"
#include "content/SceneDataLoader.h"
#include "content/SceneTemplates.h"
#include "content/SoundBuilder.h"
#include "content/SpawnSettings.h"
#include "content/TrackBuilder.h"
#include "content/TrackSettings.h"
#include "content/TrafficSettings.h"
#include "content/models/RacerClips.h"
#include "content/models/VehicleStyles.h"
#include "content/ui/ScreenAdaptation.h"
#include "engine/app/AppPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UITexture.h"
#include "game/ads/AdsManager.h"
#include "game/camera/CameraFollow.h"
#include "game/platform/AppEventHandler.h"
#include "game/race/Core.h"
#include "game/race/CoreConfigComponent.h"
#include "game/race/Gameplay.h"
#include "game/racers/LaneManager.h"
#include "game/racers/Opponent.h"
#include "game/track/PoolManager.h"
#include "game/track/SpawnManager.h"
#include "game/track/TrackRandomMaterial.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/UIManager.h"

namespace content {

namespace {

// Null when no object has the tag or the tagged one has no CameraFollow, so callers must test the
// result.
CameraFollow* mainCameraFollow(engine::Scene& scene) {
    engine::GameObject* camera = scene.findWithTag("MainCamera");
    return camera != nullptr ? camera->getComponent<CameraFollow>() : nullptr;
}

}  // namespace

std::optional<std::string> RaceScene::build(engine::Scene& scene, const RaceSceneOptions& options,
                                            RaceScene& out) {
    // A refused styles file leaves no vehicle to build: say why rather than "unknown model".
    if (const auto& refused = VehicleStyles::shippedRefusal()) return *refused;
    // From here to the screen devices file, everything is read without touching the scene, so a
    // refusal in this stretch leaves it as it was. A new data file belongs in this group.
    auto loaded = SceneDataLoader::loadFile(options.sceneFile);
    if (!loaded.ok()) return loaded.error;
    // Refers into loaded, which therefore has to live until the end of the build.
    SceneData& data = *loaded.data;
    auto racing = RacingSettings::loadFile(engine::AppPaths::resource("racing.json"));
    if (!racing.ok()) return racing.error;
    // Kept in a variable because the template check further down names this file in its message.
    const std::filesystem::path trackFile = engine::AppPaths::resource("track.json");
    auto track = TrackSettings::loadFile(trackFile);
    if (!track.ok()) return track.error;
    auto traffic = TrafficSettings::loadFile(engine::AppPaths::resource("traffic.json"));
    if (!traffic.ok()) return traffic.error;
    auto spawn = SpawnSettings::loadFile(engine::AppPaths::resource("spawn.json"));
    if (!spawn.ok()) return spawn.error;
    auto selection = SelectionSettings::loadFile(engine::AppPaths::resource("selection.json"));
    if (!selection.ok()) return selection.error;
    std::vector<PanelLayout> layouts;
    // Only reads the panel layouts; Screens::build turns them into panels near the end, once the
    // selection place exists.
    if (auto refused = Screens::readLayouts(layouts)) return refused;
    auto devices = ScreenDevices::loadFile(engine::AppPaths::resource("ui") / ScreenAdaptation::file);
    if (!devices.ok()) return devices.error;
    if (auto refused = CameraBuilder::build(scene, data.config)) return refused;

    // Sets the world's layer names and collision pairs before RacersBuilder makes any body, since
    // a body's layer is given by name.
    racing.settings->applyPhysics(scene.getOrAddSystem<engine::PhysicsWorld>());

    // The game manager carries the configuration first, so every later component finds
    // CoreConfig::Instance() with the bought levels already loaded.
    engine::GameObject& manager = scene.createObject("GameManager");
    out.config = &manager.addComponent<CoreConfigComponent>(data.config);
    // The remote configuration asks for its documents before the racer registry links the racers.
    CameraFollow* camera = mainCameraFollow(scene);
    // The documents need a camera to refer to, so without a CameraFollow the remote configuration
    // is built with an empty list.
    out.remoteConfig = &RemoteConfigBuilder::build(
        scene, camera, RemoteConfigSettings::loadForGame(),
        camera != nullptr
            ? RemoteDocuments::build(data.config, *camera, spawn.data->spawnList, *traffic.settings)
            : std::vector<RemoteDocument>{});
    out.racers = data.racers;
    out.gameplay = &manager.addComponent<Gameplay>();
    out.core = &manager.addComponent<Core>();
    manager.addComponent<Tutorial>();
    out.core->seedFromClock = options.seedFromClock;
    AppEventHandler& appHandler = manager.addComponent<AppEventHandler>();
    // The ads live on an object of their own, which names itself after the class at its start.
    out.ads = &scene.createObject("AdsManager").addComponent<AdsManager>();
    // Stores each racing object in the component's configuration. The steps after this that need
    // the racers take out.config->config for that reason, not data.config.
    RacersBuilder::build(scene, manager, out.config->config, out.racers, *racing.settings);
    RacerVisuals::build(scene, out.config->config, out.racers);
    // Looks and players are paired by index and the loop stops at the shorter list: with three
    // looks and five players, only racers 0 to 2 get clips. A player without a racing object is
    // skipped.
    for (size_t i = 0; i < out.racers.size() && i < out.config->config.players.size(); ++i)
        if (engine::GameObject* racer = out.config->config.players[i].playerGameplay)
            RacerClips::attach(*racer, out.racers[i].model, out.config->config.playersAnimation, false);
    // RacersBuilder::build adds the LaneManager to this object, so the lookup finds it only after
    // that call.
    if (auto* lanes = manager.getComponent<LaneManager>()) {
        lanes->opponentChangeLaneTimeMin = traffic.settings->randomOrders.timeMin;
        lanes->opponentChangeLaneTimeMax = traffic.settings->randomOrders.timeMax;
        lanes->opponentChangeLaneOdds = traffic.settings->randomOrders.odds;
    }

    // Must precede the template check, TrackBuilder and the apron below, which all go by template
    // names.
    SceneTemplates::defineAll(scene, data.config.playersCategory,
                              data.config.gameDaytime == GameDaytime::Night, *traffic.settings,
                              *track.settings, data.config.playersAnimation);
    EffectsBuilder::build(scene, out.config->config, *traffic.settings);
    // The names in the track file can be checked only now that the scene's templates are defined,
    // and the check has to pass before TrackBuilder uses them.
    if (auto unknown = track.settings->unknownTemplate(
            [&scene](const std::string& name) { return scene.hasTemplate(name); }))
        return trackFile.string() + ": " + json::printable(*unknown, 200);
    PoolManager& pools = TrackBuilder::build(scene, manager, *track.settings);
    // The apron is optional: the build carries on when the scene returns none or when it has no
    // TrackRandomMaterial.
    if (engine::GameObject* apron = scene.instantiate("track.apron"))
        if (auto* surface = apron->getComponent<TrackRandomMaterial>()) surface->SetMaterial();
    out.pools = &pools;
    // Slow traffic comes from the same models as the rest; the pool tells each copy how to drive.
    pools.prepareCopy = [](engine::GameObject& copy, PoolObjType type) {
        if (auto* opponent = copy.getComponent<Opponent>())
            opponent->behaviour = type == PoolObjType::Opponent_Slow ? Opponent::OpponentBehaviour::Slow
                                                                     : Opponent::OpponentBehaviour::Normal;
    };
    auto& spawner = manager.addComponent<SpawnManager>();
    SpawnSettings::apply(*spawn.data, spawner);
    SelectionScene::build(scene, manager, out.config->config, out.racers, *selection.settings, out.selection);
    Screens::build(scene, layouts, out.screens);
    // Joins two finished parts: the preview texture comes from SelectionScene::build and the
    // widget from Screens::build, so both must have run.
    if (engine::GameObject* preview = out.screens.find("racerPreview"))
        if (auto* picture = preview->getComponent<engine::UITexture>())
            picture->renderTexture = out.selection.preview;
    ScreenAdaptation::build(scene, out.screens, *devices.data, out.screenAdaptation);
    // Captures copies of the two members rather than a reference to out, so the handler does not
    // depend on where the caller keeps its RaceScene.
    appHandler.goBackOneScreen = [ui = out.screens.manager, board = out.screens.bestScoresBoard] {
        return Screens::goBack(ui, board);
    };
    // The ads ask the panel flow what a rewarded video was for, and reopen the race after a continue.
    if (out.ads && out.screens.manager) {
        // The callbacks outlive this function, so each captures the pointer by value. Without a UI
        // manager they are left unset.
        UIManager* ui = out.screens.manager;
        out.ads->panels.IsPanelSaveMe = [ui] { return ui->IsPanelSaveMe(); };
        out.ads->panels.IsPanelScore = [ui] { return ui->IsPanelScore(); };
        out.ads->panels.OpenPanelGameplay = [ui] { ui->OpenPanelGameplay(); };
    }
    // Sound comes last, and its refusal is passed on unchanged like those of the data files.
    if (auto refused = SoundBuilder::build(scene, &out.sound)) return refused;
    return std::nullopt;
}

}  // namespace content
