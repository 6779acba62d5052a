/*
 * Downloads the game's tuning sheets at start when a download is due and applies each one as it
 * arrives. start() walks the table from clients(), sends a request for each sheet that is set,
 * then stores the time from which the next download is due. The answers come back through the
 * handlers, which pass them to RemoteTuning and from there into the configuration, the camera or
 * an event. Each handler also raises applied, even when it had nothing to write to.
 */
#include "game/remoteconfig/GoogleDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/camera/CameraFollow.h"
#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/remoteconfig/RemoteTuning.h"

// Pairs the address of each client pointer with the handler for its data. The array size is part
// of the return type, so a new sheet needs it raised, and also an entry in the lists of
// isTransferring and isBusy.
std::array<std::pair<Quindar::GoogleSpreadsheet**, GoogleDatabase::Handler>, 7> GoogleDatabase::clients() {
    // The order of the requests: racers, upgrades, checkpoints, general configuration, spawn,
    // camera, opponent.
    return {{{&sheetPlayer, &GoogleDatabase::playerDataHandler},
             {&sheetUpgrades, &GoogleDatabase::upgradesDataHandler},
             {&sheetCheckpoints, &GoogleDatabase::checkpointsDataHandler},
             {&sheetGeneralConfig, &GoogleDatabase::generalConfigDataHandler},
             {&sheetSpawn, &GoogleDatabase::spawnDataHandler},
             {&sheetCamera, &GoogleDatabase::cameraDataHandler},
             {&sheetOpponent, &GoogleDatabase::opponentDataHandler}}};
}

// Finds the next 3:00 strictly after the given local time: 02:00 gives 03:00 the same day, while
// 03:00 or 17:00 gives 03:00 the next day. The remainder of a day is the time since midnight, so
// ticks must count from a midnight.
int64_t GoogleDatabase::nextSyncTicks(int64_t localTicks) {
    constexpr int64_t day = engine::WallClock::ticksPerDay;
    constexpr int64_t threeOClock = 3 * 3600 * engine::WallClock::ticksPerSecond;
    const int64_t midnight = localTicks - localTicks % day;
    const int64_t today = midnight + threeOClock;
    return localTicks >= today ? today + day : today;
}

// Disabled never downloads and Test does so at every start. Otherwise a stored -1 counts as due,
// as does a stored time that has passed.
bool GoogleDatabase::downloadDue() const {
    if (databaseType == DatabaseType::Disabled) return false;
    if (databaseType == DatabaseType::Test) return true;
    const int64_t sync = Database::LoadTimeGoogleSync();
    return sync == -1 || engine::WallClock::current().localTicks() > sync;
}

void GoogleDatabase::start() {
    if (!downloadDue()) return;
    for (const auto& entry : clients()) {
        Quindar::GoogleSpreadsheet** client = entry.first;
        // Copied into the callbacks below, which can run after this loop has ended. They also hold
        // this object's pointer, so it must outlive them.
        const Handler handler = entry.second;
        if (*client == nullptr) continue;
        (*client)->GetData(
            [this, handler](const Quindar::GoogleSpreadsheet::Data& data) { (this->*handler)(data); },
            nullptr);
        // Sends versions that arrive later through the same handler, so they overwrite the earlier
        // values and count in applied again.
        if (applyLaterVersions)
            (*client)->onNewVersionEvent.push_back(
                [this, handler](const Quindar::GoogleSpreadsheet::Data& data) { (this->*handler)(data); });
    }
    // Stored once the requests are out, without waiting for answers, so the next due time does not
    // depend on how they end.
    Database::SaveTimeGoogleSync(nextSyncTicks(engine::WallClock::current().localTicks()));
    engine::KeyValueStore::Instance().flush();
}

// True as long as one of the sheets is still transferring; sheets that are not set are skipped.
bool GoogleDatabase::isTransferring() const {
    for (const Quindar::GoogleSpreadsheet* client :
         {sheetPlayer, sheetUpgrades, sheetCheckpoints, sheetGeneralConfig, sheetSpawn, sheetCamera,
          sheetOpponent})
        if (client != nullptr && client->isTransferring()) return true;
    return false;
}

bool GoogleDatabase::isBusy() const {
    for (const Quindar::GoogleSpreadsheet* client :
         {sheetPlayer, sheetUpgrades, sheetCheckpoints, sheetGeneralConfig, sheetSpawn, sheetCamera,
          sheetOpponent})
        if (client != nullptr && client->isBusy()) return true;
    return false;
}

void GoogleDatabase::playerDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    if (CoreConfig* config = CoreConfig::Instance()) RemoteTuning::readRacers(data.sheets, *config);
    ++applied;
}

void GoogleDatabase::upgradesDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    if (CoreConfig* config = CoreConfig::Instance()) RemoteTuning::readUpgrades(data.sheets, *config);
    ++applied;
}

void GoogleDatabase::checkpointsDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    if (CoreConfig* config = CoreConfig::Instance()) RemoteTuning::readCheckpoints(data.sheets, *config);
    ++applied;
}

void GoogleDatabase::generalConfigDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    if (CoreConfig* config = CoreConfig::Instance()) RemoteTuning::readGeneralConfig(data.sheets, *config);
    ++applied;
}

void GoogleDatabase::spawnDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    // A sheet that yields no list raises no event. The event gets the list's address, not a copy.
    if (const auto list = RemoteTuning::readSpawn(data.sheets)) EventManager::OnInitializeSpawn(&*list);
    ++applied;
}

void GoogleDatabase::cameraDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    if (camera != nullptr) RemoteTuning::readCamera(data.sheets, *camera);
    ++applied;
}

void GoogleDatabase::opponentDataHandler(const Quindar::GoogleSpreadsheet::Data& data) {
    // The five values travel together in one event, or not at all when the sheet gives no result.
    if (const auto v = RemoteTuning::readOpponent(data.sheets))
        EventManager::OnInitializeOpponent(v->timeMin, v->timeMax, v->odds, v->distMin, v->distMax);
    ++applied;
}
