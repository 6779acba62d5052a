// Retunes the game from the online spreadsheets: at start-up, at most once a day, it asks its seven
// spreadsheet clients for their documents and writes each answer into CoreConfig, the race camera,
// the spawn schedule and the traffic's lane changes as it arrives.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Engine.h"
#include "game/remoteconfig/GoogleSpreadsheet.h"

class CameraFollow;

class GoogleDatabase : public engine::Behaviour {
public:
    enum class DatabaseType : int32_t { Real = 0, Test = 1, Disabled = 2 };

    void start() override;

    // The saved sync time for a download made at `localTicks`: the next 03:00:00 local time.
    static int64_t nextSyncTicks(int64_t localTicks);
    // Whether a download is due now (the decision start() makes).
    bool downloadDue() const;

    // The seven readers, one per document; each writes what its answer holds.
    void playerDataHandler(const Quindar::GoogleSpreadsheet::Data& data);
    void upgradesDataHandler(const Quindar::GoogleSpreadsheet::Data& data);
    void checkpointsDataHandler(const Quindar::GoogleSpreadsheet::Data& data);
    void generalConfigDataHandler(const Quindar::GoogleSpreadsheet::Data& data);
    void spawnDataHandler(const Quindar::GoogleSpreadsheet::Data& data);
    void cameraDataHandler(const Quindar::GoogleSpreadsheet::Data& data);
    void opponentDataHandler(const Quindar::GoogleSpreadsheet::Data& data);

    // Whether any client still works on a request (the headless run waits for them before racing).
    bool isBusy() const;
    // Whether any client has a transfer on the wire.
    bool isTransferring() const;
    // Documents written into the tuning so far (each reader counts once per answer).
    int answersApplied() const { return applied; }

    DatabaseType databaseType = DatabaseType::Real;
    Quindar::GoogleSpreadsheet* sheetPlayer = nullptr;  // not owned: components of the scene
    Quindar::GoogleSpreadsheet* sheetUpgrades = nullptr;
    Quindar::GoogleSpreadsheet* sheetCheckpoints = nullptr;
    Quindar::GoogleSpreadsheet* sheetGeneralConfig = nullptr;
    Quindar::GoogleSpreadsheet* sheetSpawn = nullptr;
    Quindar::GoogleSpreadsheet* sheetCamera = nullptr;
    Quindar::GoogleSpreadsheet* sheetOpponent = nullptr;
    CameraFollow* camera = nullptr;  // the CameraFollow of the main camera; not owned
    // A newer version that a client finds later (its periodic check) retunes the next race too, so a
    // designer sees a changed sheet without restarting the game.
    bool applyLaterVersions = true;

private:
    using Handler = void (GoogleDatabase::*)(const Quindar::GoogleSpreadsheet::Data&);
    std::array<std::pair<Quindar::GoogleSpreadsheet**, Handler>, 7> clients();

    int applied = 0;
};
