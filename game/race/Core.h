// Core is the game's racer registry (the name is the game's own; search for "racer registry" to
// find it): it links each racer of the roster to its racing object, turns a racer choice into a race
// (shows the racer, routes the race events to it, raises StartRace with this race's tuning) and hides
// the racer again when the race ends.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"

class Player;
class CoreConfig;

class Core : public engine::Behaviour {
public:
    int selectedPlayer = -1;  // racer index of the chosen racer; -1 when none is chosen yet
    int lastRacePlayer = -1;  // racer index whose race handlers are subscribed; -1 when none
    // Seed the engine's random generator from the local date and time at start-up. The headless
    // app and the tests set it false and seed the generator themselves, so one seed gives one race.
    bool seedFromClock = true;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool isPlayerSelected() const { return selectedPlayer != -1; }
    bool lastRacePlayerExists() const { return lastRacePlayer != -1; }
    ::Player* getSelectedPlayer() const { return playerAt(selectedPlayer); }
    ::Player* getLastRacePlayer() const { return playerAt(lastRacePlayer); }
    void enableSelectedPlayer() { setGameplayObjectActive(selectedPlayer, true); }
    void disableSelectedPlayer() { setGameplayObjectActive(selectedPlayer, false); }

    void initPlayers();
    void disableAllGameplayPlayers();

    void selectToPlayHandler(void* sender, SelectToPlayEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    // The race start, run once waitTime seconds of game time after the racer was chosen.
    void onStartRace();

    // Local date and time in ticks (100 ns since 0001-01-01), cut to the low 32 bits.
    static uint32_t localTicksSeed();

private:
    ::Player* playerAt(int index) const;
    void setGameplayObjectActive(int index, bool active);
    void updatePlayerListeners();
    static void subscribePlayer(::Player* player);
    static void unsubscribePlayer(::Player* player);

    uint64_t pendingStart = 0;  // the delayed onStartRace; 0 when none waits
};
