// The racer registry's start-up, racer choice, race start with its tuning snapshot, and race end.
#include "game/race/Core.h"

#include <chrono>
#include <ctime>

#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"

// Takes one racer at a time from choice through race to hiding. At start-up the roster entries are
// linked to their Player components and hidden; a SelectToPlay event then stores the chosen index
// and schedules onStartRace, which shows the racer, routes the race events to it and raises the
// start. EndRace hides the racer but leaves its handlers subscribed until the next race start or
// onDestroy. The links must be filled before a race starts, since playerAt and onStartRace read
// them.
void Core::start() {
    engine::Time::setTargetFrameRate(60);
    if (seedFromClock) engine::Random::seed(localTicksSeed());
    initPlayers();
    disableAllGameplayPlayers();
}

void Core::onEnable() {
    EventManager::SelectToPlay.subscribe(this, &Core::selectToPlayHandler);
    EventManager::EndRace.subscribe(this, &Core::endRaceHandler);
}

// Mirrors onEnable line for line; a subscription added there needs its removal here.
void Core::onDisable() {
    EventManager::SelectToPlay.unsubscribe(this, &Core::selectToPlayHandler);
    EventManager::EndRace.unsubscribe(this, &Core::endRaceHandler);
}

void Core::onDestroy() {
    // The registry subscribed the racing Player's handlers on its behalf; it takes them back
    // before it goes, so no list keeps a handler of a racer nobody routes any more.
    if (lastRacePlayerExists()) unsubscribePlayer(getLastRacePlayer());
    // With -1 lastRacePlayerExists is false, so the same handlers are not taken back twice.
    lastRacePlayer = -1;
}

uint32_t Core::localTicksSeed() {
    // A wall-clock read, for this seed only; the headless runs and the tests turn it off. The
    // game's only other wall-clock reads are the bridge's two Unix-time queries (Bridge.cpp).
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    // Needed only for tm_gmtoff, the local offset from UTC in seconds, daylight saving included.
    localtime_r(&now, &local);
    constexpr int64_t ticksPerSecond = 10'000'000;
    constexpr int64_t ticksAtUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 in ticks from year 1
    // Dividing nanoseconds by 100 gives ticks. At the Unix epoch with an offset of one hour the
    // sum is 0 + 621355968000000000 + 3600 * 10000000 = 621356004000000000.
    const int64_t ticks = duration_cast<nanoseconds>(sinceEpoch).count() / 100 + ticksAtUnixEpoch +
                          static_cast<int64_t>(local.tm_gmtoff) * ticksPerSecond;
    // The low 32 bits wrap about every 429 seconds (2^32 * 100 ns), so they change quickly between
    // launches.
    return static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xFFFF'FFFFu);
}

::Player* Core::playerAt(int index) const {
    const CoreConfig* config = CoreConfig::Instance();
    // The range test also covers -1, so getSelectedPlayer gives null before any choice is made.
    if (config == nullptr || index < 0 || index >= static_cast<int>(config->players.size())) return nullptr;
    return config->players[static_cast<size_t>(index)].player;
}

void Core::setGameplayObjectActive(int index, bool active) {
    CoreConfig* config = CoreConfig::Instance();
    // An index outside the roster is ignored, so an EndRace before any choice hides nothing.
    if (config == nullptr || index < 0 || index >= static_cast<int>(config->players.size())) return;
    if (engine::GameObject* object = config->players[static_cast<size_t>(index)].playerGameplay) {
        object->setActive(active);
    }
}

void Core::initPlayers() {
    CoreConfig* config = CoreConfig::Instance();
    if (config == nullptr) {
        engine::log().error("Core: no configuration is registered, so there are no racers to link");
        return;
    }
    for (size_t i = 0; i < config->players.size(); ++i) {
        CoreConfig::PlayerData& racer = config->players[i];
        // Overwrites any earlier link, so a racer without a racing object ends up with null rather
        // than a stale pointer.
        racer.player =
            racer.playerGameplay != nullptr ? racer.playerGameplay->getComponent<::Player>() : nullptr;
        // The loop goes on after an error: one incomplete entry leaves the others able to race.
        if (racer.player == nullptr) {
            engine::log().error("Core: racer {} has no racing object with a Player; it cannot race", i);
        }
    }
}

void Core::disableAllGameplayPlayers() {
    CoreConfig* config = CoreConfig::Instance();
    if (config == nullptr) return;
    for (CoreConfig::PlayerData& racer : config->players) {
        // Tests the object, not the Player link, so a racing object without a Player is hidden
        // too.
        if (racer.playerGameplay != nullptr) racer.playerGameplay->setActive(false);
    }
}

void Core::selectToPlayHandler(void* /*sender*/, SelectToPlayEventArgs& args) {
    // Stored at once, so isPlayerSelected is already true during the wait.
    selectedPlayer = args.SelectedPlayer();
    // A second choice within the wait replaces the first: one choice, one race start.
    if (pendingStart != 0) cancelInvoke(pendingStart);
    pendingStart = invoke(
        [this] {
            // Cleared before the start runs: if a handler of that start chooses a racer again, the
            // new pending id must not be overwritten with 0 afterwards.
            pendingStart = 0;
            onStartRace();
        },
        args.WaitTime());
}

void Core::onStartRace() {
    // -1 means no choice and ends quietly; another index outside the roster, such as 5 with five
    // racers (0 to 4), is logged as an error.
    if (selectedPlayer == -1) return;
    CoreConfig* config = CoreConfig::Instance();
    if (config == nullptr || selectedPlayer < 0 ||
        selectedPlayer >= static_cast<int>(config->players.size())) {
        engine::log().error("Core: racer {} is not in the roster; no race starts", selectedPlayer);
        return;
    }
    const CoreConfig::PlayerData& racer = config->players[static_cast<size_t>(selectedPlayer)];
    if (racer.player == nullptr) {
        engine::log().error("Core: racer {} has no Player; no race starts", selectedPlayer);
        return;
    }

    enableSelectedPlayer();
    // Must come before OnStartRace, so that the chosen racer's own StartRunningHandler receives
    // this race's event.
    updatePlayerListeners();
    // No null test is needed for playerGameplay: initPlayers sets player only from an existing
    // racing object, and a null player has returned above. The move precedes the event, so its
    // handlers find the racer at its starting position.
    racer.playerGameplay->transform().setPosition(racer.iniGameplayPosition);

    EventManager::OnStartRace(config->raceSetup(selectedPlayer));
}

void Core::updatePlayerListeners() {
    // Runs even when the same racer races again: going from 2 to 2 removes the old set before
    // adding one, so the racer does not gather a second set.
    if (lastRacePlayerExists()) unsubscribePlayer(getLastRacePlayer());
    subscribePlayer(getSelectedPlayer());
    // Updated last, because the removal above still needs the previous index.
    lastRacePlayer = selectedPlayer;
}

void Core::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Only the object is deactivated; selectedPlayer keeps its value, so a racer still counts as
    // selected after the race.
    disableSelectedPlayer();
}

void Core::subscribePlayer(::Player* player) {
    // playerAt returns null for a bad index or a racer without a Player, so both routing methods
    // accept null.
    if (player == nullptr) return;
    // Each subscription here needs its counterpart in unsubscribePlayer with the same member
    // pointer; otherwise a racer who has been replaced keeps reacting to that event.
    EventManager::StartRace.subscribe(player, &Character::StartRunningHandler);
    EventManager::EndRace.subscribe(player, &Character::EndRunningHandler);
    EventManager::RaceTimeOut.subscribe(player, &Player::RaceTimeOutHandler);
    EventManager::AbortRaceTimeOut.subscribe(player, &Player::AbortRaceTimeOutHandler);
    EventManager::SaveMe.subscribe(player, &Player::SaveMeHandler);
    EventManager::PlayerChangeLane.subscribe(player, &Player::ChangeLaneHandler);
    EventManager::Pause.subscribe(player, &Player::PauseHandler);
    EventManager::Resume.subscribe(player, &Player::ResumeHandler);
    EventManager::StartTutorialStep.subscribe(player, &Player::StartTutorialStepHandler);
    EventManager::StartTutorial.subscribe(player, &Player::StartTutorialHandler);
    EventManager::EndTutorial.subscribe(player, &Player::EndTutorialHandler);
    EventManager::ShotHitPlayer.subscribe(player, &Player::ShotHitPlayerHandler);
    EventManager::JumpRamp.subscribe(player, &Player::JumpRampHandler);
}

void Core::unsubscribePlayer(::Player* player) {
    if (player == nullptr) return;
    EventManager::StartRace.unsubscribe(player, &Character::StartRunningHandler);
    EventManager::EndRace.unsubscribe(player, &Character::EndRunningHandler);
    EventManager::RaceTimeOut.unsubscribe(player, &Player::RaceTimeOutHandler);
    EventManager::AbortRaceTimeOut.unsubscribe(player, &Player::AbortRaceTimeOutHandler);
    EventManager::SaveMe.unsubscribe(player, &Player::SaveMeHandler);
    EventManager::PlayerChangeLane.unsubscribe(player, &Player::ChangeLaneHandler);
    EventManager::Pause.unsubscribe(player, &Player::PauseHandler);
    EventManager::Resume.unsubscribe(player, &Player::ResumeHandler);
    EventManager::StartTutorialStep.unsubscribe(player, &Player::StartTutorialStepHandler);
    EventManager::StartTutorial.unsubscribe(player, &Player::StartTutorialHandler);
    EventManager::EndTutorial.unsubscribe(player, &Player::EndTutorialHandler);
    EventManager::ShotHitPlayer.unsubscribe(player, &Player::ShotHitPlayerHandler);
    EventManager::JumpRamp.unsubscribe(player, &Player::JumpRampHandler);
}
