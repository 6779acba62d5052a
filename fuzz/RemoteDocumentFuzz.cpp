// Fuzz target: a downloaded document, read as the spreadsheet client reads it and handed to every
// reader of the remote configuration, must never crash the game or leave a value the data loaders
// would refuse.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"
#include "game/remoteconfig/RemoteTuning.h"
#include "game/remoteconfig/SpreadsheetData.h"

namespace {

// Aborting, unlike assert, also works in builds with NDEBUG, and the fuzzer records the input that
// broke the rule as a crash.
void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

// Bytes that do not read as a document end the run early. Otherwise four readers write into one
// shared config, so the checks after them judge the combined result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = Quindar::SpreadsheetData::fromJson(text);
    if (!document) return 0;
    CoreConfig config;
    // Three racers and time lists of unequal length, 3 and 2, let the size check below notice a
    // reader that adds or drops an entry.
    config.players.resize(3);
    config.checkpointTimes_ShotsOn = {30, 25, 20};
    config.checkpointTimes_ShotsOff = {30, 25};
    RemoteTuning::readUpgrades(document->sheets, config);
    RemoteTuning::readRacers(document->sheets, config);
    RemoteTuning::readCheckpoints(document->sheets, config);
    RemoteTuning::readGeneralConfig(document->sheets, config);
    require(config.players.size() == 3 && config.checkpointTimes_ShotsOn.size() == 3 &&
            config.checkpointTimes_ShotsOff.size() == 2);
    require(config.numCombosAddTime >= 1 && config.maxCombos >= 1 && config.turbosToEnable >= 1);
    require(config.metersFactor > 0.0f);
    for (float t : config.checkpointTimes_ShotsOn)
        require(t > 0.0f);
    for (const auto& racer : config.players) {
        require(racer.hit.hitSpeedDec <= 0.0f && racer.turbo.turboDuration >= 0.0f);
        // Both ends are allowed: with totalLevels 5, a startLevel of 0 or 5 passes and 6 aborts.
        require(racer.speed.upgrade.startLevel >= 0 &&
                racer.speed.upgrade.startLevel <= racer.speed.upgrade.totalLevels);
    }
    if (const auto spawn = RemoteTuning::readSpawn(document->sheets))
        for (const SpawnObj& entry : *spawn)
            require(entry.priority >= 0 && entry.startDistMin_F <= entry.startDistMax_F);
    // The camera starts from values that already pass the checks, so a failure comes from what the
    // reader changed. The pair is checked together: a default distance raised to 15 while the
    // speed-up distance stayed at 12 would abort.
    CameraFollow camera;
    camera.distToPlayerDefault = 10.0f;
    camera.distToPlayerSpeedUp = 12.0f;
    camera.fovDefault = 60.0f;
    camera.fovSpeedUpLand = camera.fovSpeedUpAir = 70.0f;
    RemoteTuning::readCamera(document->sheets, camera);
    require(camera.distToPlayerDefault > 0.0f && camera.distToPlayerSpeedUp >= camera.distToPlayerDefault);
    require(camera.fovDefault > 0.0f && camera.fovDefault < 180.0f);
    // The times may be equal, but the distances must leave a real gap: distMin equal to distMax
    // aborts.
    if (const auto lanes = RemoteTuning::readOpponent(document->sheets))
        require(lanes->timeMin <= lanes->timeMax && lanes->distMin < lanes->distMax && lanes->odds >= 0);
    return 0;
}
