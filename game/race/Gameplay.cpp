// The race state machine and the score, boosts, combos and coins it keeps in GameplayData.
#include "game/race/Gameplay.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/race/RaceServices.h"
#include "game/racers/Player.h"

namespace {

using State = Gameplay::State;

// Drops the fraction for the analytics counts: 12.9 becomes 12 and -0.5 becomes 0. The value must
// fit an int, since the cast is undefined beyond that range.
int truncated(float value) {
    return static_cast<int>(value);  // towards zero
}

// "_ftue" while the first race has not been completed.
std::string ftueSuffix() {
    return Database::LoadFirstRaceDone() ? "" : "_ftue";
}

// Decimal, as std::to_string writes an int, without a temporary string.
void appendNumber(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no check. It writes no closing zero, which is why the text is appended
    // as a pointer range.
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

// Names the stretch being driven, counted from one: with no checkpoint crossed yet it gives "L1".
// "L0" is left for the line logged at the race start.
std::string levelAction(int numCheckpoints) {
    return "L" + std::to_string(numCheckpoints + 1);
}

// Coin sums stop at the int range instead of wrapping: a full purse stays full.
int saturatingCoinSum(int64_t a, int64_t b) {
    // The sum is formed in 64 bits before it is clamped, so two ints cannot overflow on the way:
    // 2147483647 + 1 is held at 2147483647.
    return static_cast<int>(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX));
}

const char* stateName(State state) {
    switch (state) {
        case State::Offgame:
            return "Offgame";
        case State::Racing:
            return "Racing";
        case State::Pause:
            return "Pause";
        case State::TimeOut:
            return "TimeOut";
        case State::Dead:
            return "Dead";
        case State::DeadEnd:
            return "DeadEnd";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so a
    // compiler can warn when a new state lacks a name.
    return "?";
}

// The save-me offer is open only while the racer is dead; a continue or a refusal at any other
// moment would restart a finished race or leave the game "playing" between races.
bool offerOpen(const char* eventName) {
    // Both answers to the offer pass through here, and accepting either one moves the state away
    // from Dead, so whichever comes second is refused.
    if (GameplayData::GameplayState == State::Dead) return true;
    engine::log().warn("{} ignored: the race is in state {}, and only a dead racer can continue or decline",
                       eventName, stateName(GameplayData::GameplayState));
    return false;
}

}  // namespace

void Gameplay::awake() {
    RaceServices::stampAnalyticsWithRaceTime();
    analyticsLabel.reserve(128);  // five counts of up to 11 characters and the suffixes
}

void Gameplay::onEnable() {
    // Each subscription passes this component's own pointer, so every line here needs its matching
    // unsubscribe in onDisable.
    EventManager::StartRace.subscribe(this, &Gameplay::startRaceHandler);
    EventManager::EndRace.subscribe(this, &Gameplay::endRaceHandler);
    EventManager::CheckpointCrossing.subscribe(this, &Gameplay::checkpointCrossingHandler);
    EventManager::TakeTurbo.subscribe(this, &Gameplay::takeTurboHandler);
    EventManager::AddCombo.subscribe(this, &Gameplay::addComboHandler);
    EventManager::PlayerHit.subscribe(this, &Gameplay::playerHitHandler);
    EventManager::OpponentExplosion.subscribe(this, &Gameplay::opponentExplosion);
    EventManager::SaveMe.subscribe(this, &Gameplay::saveMeHandler);
    EventManager::DeadEnd.subscribe(this, &Gameplay::deadEndHandler);
    EventManager::PauseSaveMeTimer.subscribe(this, &Gameplay::pauseSaveMeTimerHandler);
    EventManager::TakeCoin.subscribe(this, &Gameplay::takeCoinHandler);
    EventManager::DoubleScoreCoins.subscribe(this, &Gameplay::doubleScoreCoinsHandler);
    EventManager::EnableTurbo.subscribe(this, &Gameplay::enableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &Gameplay::disableTurboHandler);
    EventManager::EnableImmune.subscribe(this, &Gameplay::enableImmuneHandler);
    EventManager::DisableImmune.subscribe(this, &Gameplay::disableImmuneHandler);
}

void Gameplay::onDisable() {
    // A disabled component gets no more updates, so achievements still waiting for a quiet frame
    // are saved now.
    saveAchievements();
    EventManager::StartRace.unsubscribe(this, &Gameplay::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &Gameplay::endRaceHandler);
    EventManager::CheckpointCrossing.unsubscribe(this, &Gameplay::checkpointCrossingHandler);
    EventManager::TakeTurbo.unsubscribe(this, &Gameplay::takeTurboHandler);
    EventManager::AddCombo.unsubscribe(this, &Gameplay::addComboHandler);
    EventManager::PlayerHit.unsubscribe(this, &Gameplay::playerHitHandler);
    EventManager::OpponentExplosion.unsubscribe(this, &Gameplay::opponentExplosion);
    EventManager::SaveMe.unsubscribe(this, &Gameplay::saveMeHandler);
    EventManager::DeadEnd.unsubscribe(this, &Gameplay::deadEndHandler);
    EventManager::PauseSaveMeTimer.unsubscribe(this, &Gameplay::pauseSaveMeTimerHandler);
    EventManager::TakeCoin.unsubscribe(this, &Gameplay::takeCoinHandler);
    EventManager::DoubleScoreCoins.unsubscribe(this, &Gameplay::doubleScoreCoinsHandler);
    EventManager::EnableTurbo.unsubscribe(this, &Gameplay::enableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &Gameplay::disableTurboHandler);
    EventManager::EnableImmune.unsubscribe(this, &Gameplay::enableImmuneHandler);
    EventManager::DisableImmune.unsubscribe(this, &Gameplay::disableImmuneHandler);
}

// ---- State machine -------------------------------------------------------------------------

void Gameplay::update() {
    const float dt = engine::Time::deltaTime();
    const float now = engine::Time::time();
    // Saved a frame after the race stopped, so that the frame of a crash or a time-out stays as light
    // as every racing frame.
    if (GameplayData::GameplayState != State::Racing && !racingAtLastUpdate) saveAchievements();
    switch (GameplayData::GameplayState) {
        case State::Racing:
            // The tutorial has its own clock. RaceTime stands still meanwhile, and with it the
            // deadline, the theme changes and the durations of turbo, immunity and combo, which
            // are all measured in RaceTime.
            if (GameplayData::TutorialActive) {
                GameplayData::TutorialTime += dt;
            } else {
                GameplayData::RaceTime += dt;
                if (themeChangeTimer.tick(GameplayData::RaceTime, GameplayData::ThemeChangeTimeMin,
                                          GameplayData::ThemeChangeTimeMax))
                    EventManager::OnChangeTheme();
            }
            // The steps run after the clock has advanced, so they judge this frame's time. The
            // turbo comes before the combo and the deadline check because its end lets a deadline
            // that has already passed take effect.
            updateImmune();
            updateTurbo();
            updateSlipStream();
            updateMeters();
            if (raceTimeExeeded()) {
                // updateImmune ran before updateTurbo, so when the end of the turbo is what lets
                // the deadline count, the immunity can still be on at this point.
                if (GameplayData::IsImmuneEnabled) EventManager::OnDisableImmune();
                enterTimeOut();
            }
            break;
        case State::TimeOut:
            // The racer still earns distance during the grace. RaceTime does not advance here, so
            // the time past the deadline stays as it was when the grace began.
            updateMeters();
            if (now - timeOutStateT > timeOutGrace) {
                RaceServices::logAnalyticsEvent("Dead", levelAction(numCheckpoints), raceProgressLabel());
                // This only reports the balance; endRaceHandler does the saving. With 100 coins
                // saved and 25 collected it logs "Gameplay+25" and "125".
                RaceServices::logAnalyticsEvent(
                    "CoinsBalanceChange", "Gameplay+" + std::to_string(GameplayData::Coins),
                    std::to_string(saturatingCoinSum(Database::LoadCoins(), GameplayData::Coins)));
                enterDead();
            }
            break;
        case State::Dead:
            // Moving the start along with the clock holds the countdown: if 1.5 seconds had passed
            // when the hold began, now - deadStateT stays at 1.5 however long it lasts.
            if (pauseDeadCounter) deadStateT += dt;
            // This is the time already spent, rising from 0 towards deadCounter, not the time
            // left.
            GameplayData::DeadCounter = now - deadStateT;
            if (deadCounter < now - deadStateT) EventManager::OnDeadEnd();
            break;
        case State::Offgame:
        case State::Pause:
        case State::DeadEnd:
            break;
    }
    // Taken after the switch, so a time-out entered in this update is saved in the next one. When
    // an event between two updates stops the race, this still holds true from the last racing
    // frame and the save waits one update more.
    racingAtLastUpdate = GameplayData::GameplayState == State::Racing;
}

// The state and its start time are set before the event goes out, so a listener that reads them
// already sees the time-out. enterDead keeps the same order.
void Gameplay::enterTimeOut() {
    GameplayData::GameplayState = State::TimeOut;
    timeOutStateT = engine::Time::time();
    EventManager::OnRaceTimeOut();
}

void Gameplay::enterDead() {
    GameplayData::GameplayState = State::Dead;
    deadStateT = engine::Time::time();
    // A hold left over from an earlier offer in the same race would otherwise freeze this
    // countdown from its first frame.
    pauseDeadCounter = false;
    EventManager::OnRaceDead(deadCounter);
}

// A running turbo holds the deadline off: at race time 31 with a deadline of 30 this is false
// while the turbo lasts and true as soon as it ends. Exactly 30 is still in time.
bool Gameplay::raceTimeExeeded() const {
    return GameplayData::RaceTime > GameplayData::CheckpointTime && !GameplayData::IsTurboEnabled;
}

void Gameplay::setCheckpointTime(float extraTime) {
    if (checkpointTimes == nullptr || checkpointTimes->empty()) {
        engine::log().error("The race has no checkpoint times; the deadline stays at {}",
                            GameplayData::CheckpointTime);
        return;
    }
    const auto& times = *checkpointTimes;
    // Past the end of the table its last entry repeats: with times 30, 20, 15 and five checkpoints
    // crossed, the next stretch gets 15 seconds.
    const size_t i = numCheckpoints >= 0 && static_cast<size_t>(numCheckpoints) < times.size()
                         ? static_cast<size_t>(numCheckpoints)
                         : times.size() - 1;
    // The time is added to the old deadline, not to the clock, so unspent seconds carry over:
    // crossing at 25 with a deadline of 30 and an entry of 20 gives 50, which leaves 25 seconds.
    GameplayData::CheckpointTime = GameplayData::CheckpointTime + times[i] + extraTime;
}

void Gameplay::startRaceHandler(void* /*sender*/, StartRaceEventArgs& args) {
    // The race's tuning in one assignment; coins, meters, clocks, boosts and the deadline from zero.
    GameplayData::Setup = args.Setup();
    // This must come before the steps below: setCheckpointTime adds to CheckpointTime, so a
    // deadline left from the last race would lengthen the first stretch.
    GameplayData::Progress = {};

    // Meters.
    metersFactor = args.MetersFactor();
    playerPos = 0.0f;
    playerPrevPos = 0.0f;
    // Combos.
    resetCombo();
    // addComboHandler divides by this number and skips the time bonus when it is below 1, so a bad
    // value costs the bonus and not the race.
    if (GameplayData::NumCombosAddTime < 1) {
        engine::log().error("numCombosAddTime is {}; it must be at least 1, so combos add no time this race",
                            GameplayData::NumCombosAddTime);
    }
    highestCombo = 0;
    achievementCount = Database::LoadPlayerAchievements();
    // Equal counts mean that nothing is waiting, so saveAchievements returns at once until a new
    // threshold is passed.
    savedAchievementCount = achievementCount;
    unlockWhenSaved.assign(RaceServices::achievementThresholds().size(), 0);
    // Immunity and turbo.
    immuneTime = 0.0f;
    turboTime = 0.0f;

    // Checkpoints.
    checkpointTimes = args.CheckpointTimes();
    // Must be zero before setCheckpointTime, which uses it to pick the table entry.
    numCheckpoints = 0;
    setCheckpointTime(0.0f);
    checkpointDistanceMeters = 0.0f;
    checkpointExplosionsMeters = 0.0f;
    checkpointComboMeters = 0.0f;
    checkpointTurboMeters = 0.0f;

    themeChangeTimer.restart(GameplayData::RaceTime);

    GameplayData::GameplayState = State::Racing;

    if (!Database::LoadTutorialDone()) EventManager::OnStartTutorial();

    // The label counts racers from one and pads to two digits: index 0 gives "Player01" and index
    // 9 gives "Player10".
    const int racerNumber = GameplayData::PlayerInd + 1;
    RaceServices::logAnalyticsEvent(
        "CheckPoint", "L0",
        "Player" + std::string(racerNumber < 10 ? "0" : "") + std::to_string(racerNumber) + ftueSuffix());
}

void Gameplay::checkpointCrossingHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Rounded up, so 4.8 seconds left is logged as 5. A crossing after the deadline, in the grace
    // or during a turbo, is logged as 0.
    const int remaining =
        static_cast<int>(std::ceil(std::max(GameplayData::CheckpointTime - GameplayData::RaceTime, 0.0f)));
    // Logged before the snapshots and the count move on, so the label measures the stretch just
    // finished and the first crossing is "L1".
    RaceServices::logAnalyticsEvent("CheckPoint", levelAction(numCheckpoints), checkpointLabel(remaining));

    checkpointDistanceMeters = GameplayData::DistanceMeters;
    checkpointExplosionsMeters = GameplayData::ExplosionsMeters;
    checkpointComboMeters = GameplayData::ComboMeters;
    checkpointTurboMeters = GameplayData::TurboMeters;

    // A checkpoint reached in the grace after the time ran out saves the race. Only the grace:
    // once the racer is dead (or the race is over) a late checkpoint must not restart it.
    if (raceTimeExeeded() && GameplayData::GameplayState == State::TimeOut) {
        GameplayData::GameplayState = State::Racing;
        EventManager::OnAbortRaceTimeOut();
    }

    // Counted first, so the first crossing adds entry 1 of the table; entry 0 was used at the
    // start. The deadline moves only after the grace check above, which needs the old one to see
    // that time had run out.
    ++numCheckpoints;
    setCheckpointTime(0.0f);
}

void Gameplay::saveMeHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (!offerOpen("SaveMe")) return;
    RaceServices::logAnalyticsEvent("SaveMe", levelAction(numCheckpoints), raceProgressLabel());
    // Dropping the old deadline to the present gives the continued race its full time whatever the
    // overrun. At race time 40, with an entry of 20 and a bonus of 10, the new deadline is 70. The
    // checkpoint count is unchanged, so the entry is that of the current stretch.
    GameplayData::CheckpointTime = GameplayData::RaceTime;
    setCheckpointTime(GameplayData::AddTimeSaveMe);
    resetCombo();
    GameplayData::GameplayState = State::Racing;
    ++GameplayData::SaveMeCount;
}

void Gameplay::deadEndHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (!offerOpen("DeadEnd")) return;
    GameplayData::GameplayState = State::DeadEnd;
}

void Gameplay::pauseSaveMeTimerHandler(void* /*sender*/, EventArgs& /*args*/) {
    // The hold is not lifted by any other event; it lasts until the next enterDead clears it.
    pauseDeadCounter = true;
}

void Gameplay::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    // A race ends once: a second EndRace would bank its coins and scores again.
    if (GameplayData::GameplayState == State::Offgame) {
        engine::log().warn("EndRace ignored: no race is on (its coins and score were saved when it ended)");
        return;
    }
    GameplayData::Player = nullptr;
    // Set before anything is banked, because this state is what the guard above looks at.
    GameplayData::GameplayState = State::Offgame;
    saveAchievements();

    Database::SaveCoins(saturatingCoinSum(Database::LoadCoins(), GameplayData::Coins));
    Database::SaveLastScore(GameplayData::TotalMeters);
    // For the menus: the best-scores board and the count toward the next gift.
    Database::SaveBestRace(GameplayData::TotalMeters);
    Database::SaveGiftRaces(Database::LoadGiftRaces() + 1);
    // A score equal to the record is neither saved nor reported again. Races without a record have
    // already counted for the last score and the gift.
    if (GameplayData::TotalMeters > Database::LoadHighscore()) {
        Database::SaveHighscore(GameplayData::TotalMeters);
        if (RaceServices::isSignedIn()) {
            RaceServices::reportScore(static_cast<int64_t>(GameplayData::TotalMeters));
        }
    }
    // ftueSuffix reads this flag, so the labels of the whole first race carry "_ftue" and those of
    // the next race do not.
    if (!Database::LoadFirstRaceDone()) Database::SaveFirstRaceDone(true);
    // Comes last so that every value set above is included in the write.
    Database::SaveToDisk();
}

// ---- Foreground pause ----------------------------------------------------------------------

void Gameplay::onApplicationPause(bool paused) {
    if (paused) {
        saveAchievements();  // a game in the background may never come back
        return;              // otherwise going to the background changes nothing
    }
    if (GameplayData::GameplayState != State::Racing || GameplayData::TutorialActive) return;
    startRoutine(foregroundPause());
}

engine::Routine Gameplay::foregroundPause() {
    // In state Pause update() advances no race clock, so neither the deadline nor a boost loses
    // time while the player finds their way back.
    Pause();
    EventManager::OnUnSuspend();
    co_await engine::WaitForSeconds{foregroundPauseTime};
    // Something else may have moved the race on meanwhile (the race ended); resume only our pause.
    if (GameplayData::GameplayState == State::Pause) Resume();
}

void Gameplay::Pause() {
    GameplayData::GameplayState = State::Pause;
    EventManager::OnPause(false);
}

// Sets Racing whatever the state was, so callers must first check that the race is still paused;
// called after the end, it would set a finished race running.
void Gameplay::Resume() {
    GameplayData::GameplayState = State::Racing;
    EventManager::OnResume();
}

// ---- Meters --------------------------------------------------------------------------------

int Gameplay::MetersMultiplier() {
    // Having no combo and a combo of 1 both count meters once, so the factor is not 0 between
    // combos.
    return GameplayData::ComboAmount == 0 ? 1 : GameplayData::ComboAmount;
}

float Gameplay::playerRoadPosition() const {
    const ::Player* player = GameplayData::Player;
    // Without a Player the last known position stands in, so a label can still be made.
    return player != nullptr ? player->transform().position().z : playerPos;
}

void Gameplay::updateMeters() {
    if (GameplayData::Player == nullptr) return;  // set at race start, cleared only at the end
    playerPrevPos = playerPos;
    // Distance counts from road position 0, but the racer starts behind it (at -16 on the shipped
    // roster): counted from there, the score sits below zero for the first frames of every race
    // and stays there when the time runs out before the racer has reached 0. The stretch behind
    // 0 counts nothing instead, which leaves the score of a race that passes 0 as it was.
    playerPos = std::max(playerRoadPosition(), 0.0f);
    // Only the change since the last frame is paid, so driving backwards takes meters off again.
    addDistance(playerPos - playerPrevPos);
    checkAchievements();
}

void Gameplay::addDistance(float d) {
    // updateMeters has already moved playerPos on, so the tutorial's stretch is skipped for good
    // and not paid in one leap when the tutorial ends.
    if (GameplayData::TutorialActive) return;
    const float meters = metersFactor * (static_cast<float>(MetersMultiplier()) * d);
    // The same amount goes to the part and to the total. The other three add functions do
    // likewise, which keeps TotalMeters the sum of the four parts, apart from rounding.
    GameplayData::DistanceMeters += meters;
    GameplayData::TotalMeters += meters;
}

void Gameplay::addExplosionMeters(float m) {
    if (!GameplayData::TutorialActive) {
        const float meters = static_cast<float>(MetersMultiplier()) * m;
        GameplayData::ExplosionsMeters += meters;
        GameplayData::TotalMeters += meters;
    }
    EventManager::OnAddExplosionMeters(m);
}

void Gameplay::addComboMeters(float m) {
    // addComboHandler has already raised ComboAmount, so the new step counts in its own factor:
    // reaching combo 3 with 10 meters per step adds 30.
    const float meters = static_cast<float>(MetersMultiplier()) * m;
    if (!GameplayData::TutorialActive) {
        GameplayData::ComboMeters += meters;
        GameplayData::TotalMeters += meters;
    }
    EventManager::OnAddComboMeters(meters);
}

void Gameplay::addTurboMeters(float m) {
    if (!GameplayData::TutorialActive) {
        GameplayData::TurboMeters += m;
        GameplayData::TotalMeters += m;
    }
    EventManager::OnAddTurboMeters(m);
}

void Gameplay::checkAchievements() {
    const auto& thresholds = RaceServices::achievementThresholds();
    const int count = static_cast<int>(thresholds.size());
    // achievementCount is also the index of the next threshold, which relies on thresholds in
    // rising order. One frame can pass several: with 100, 500, 1000, a count of 1 and 1200 meters,
    // both remaining ones are reached and the count becomes 3.
    for (int i = std::max(achievementCount, 0); i < count; ++i) {
        if (GameplayData::TotalMeters >= static_cast<float>(thresholds[static_cast<size_t>(i)])) {
            const auto index = static_cast<size_t>(i);
            if (index >= unlockWhenSaved.size()) unlockWhenSaved.resize(thresholds.size(), 0);
            // The sign-in is noted at the moment of reaching. An achievement reached while signed
            // out still counts as reached, but saveAchievements skips its unlock.
            unlockWhenSaved[index] = RaceServices::isSignedIn() ? 1 : 0;
            achievementCount = i + 1;
        }
    }
}

void Gameplay::saveAchievements() {
    // Makes the call cheap enough for every frame in which the race stands still.
    if (achievementCount == savedAchievementCount) return;
    for (int i = std::max(savedAchievementCount, 0); i < achievementCount; ++i) {
        const auto index = static_cast<size_t>(i);
        if (index < unlockWhenSaved.size() && unlockWhenSaved[index] != 0) RaceServices::unlockAchievement(i);
    }
    Database::SavePlayerAchievements(achievementCount);
    savedAchievementCount = achievementCount;
}

void Gameplay::appendMetersDelta(std::string& label) const {
    appendNumber(label, truncated(GameplayData::ExplosionsMeters - checkpointExplosionsMeters));
    label += '_';
    appendNumber(label, truncated(GameplayData::TurboMeters - checkpointTurboMeters));
    label += '_';
    appendNumber(label, truncated(GameplayData::ComboMeters - checkpointComboMeters));
    label += '_';
    // The highest combo belongs to the whole race, unlike its neighbours, which are differences
    // since the last checkpoint.
    appendNumber(label, highestCombo);
    label += '_';
    appendNumber(label, truncated(GameplayData::DistanceMeters - checkpointDistanceMeters));
}

// The result refers to the shared buffer, so it must be used before the next label is made.
const std::string& Gameplay::checkpointLabel(int secondsLeft) {
    analyticsLabel.clear();
    appendMetersDelta(analyticsLabel);
    analyticsLabel += GameplayData::IsTurboEnabled ? "_1_" : "_0_";
    appendNumber(analyticsLabel, secondsLeft);
    analyticsLabel += ftueSuffix();
    return analyticsLabel;
}

const std::string& Gameplay::raceProgressLabel() {
    analyticsLabel.clear();
    appendMetersDelta(analyticsLabel);
    analyticsLabel += '_';
    appendNumber(analyticsLabel, truncated(GameplayData::CheckpointEnd - playerRoadPosition()));
    analyticsLabel += ftueSuffix();
    return analyticsLabel;
}

// ---- Turbo ---------------------------------------------------------------------------------

void Gameplay::takeTurboHandler(void* /*sender*/, TakeTurboEventArgs& /*args*/) {
    if (raceTimeExeeded()) return;
    ++GameplayData::TurboAmount;
    if (GameplayData::TurboAmount >= GameplayData::TurboMax) {
        // Emptied as the turbo is triggered, so pickups during the turbo already count towards the
        // next one. With a maximum of 3, the third pickup triggers it.
        GameplayData::TurboAmount = 0;
        EventManager::OnEnableTurbo();
    }
}

void Gameplay::enableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    GameplayData::IsTurboEnabled = true;
    GameplayData::IsTurboEnding = false;
    turboTime = GameplayData::RaceTime;
    addTurboMeters(GameplayData::AddMetersTurbo);
    // addComboHandler refuses steps while the turbo runs, so the multiplier stays at 1 until it
    // ends.
    resetCombo();
}

void Gameplay::updateTurbo() {
    if (!GameplayData::IsTurboEnabled) return;
    const float end = turboTime + GameplayData::TurboDuration;
    // The last three seconds are marked as ending: a turbo of 10 seconds begun at 20 is ending
    // after 27 and over after 30.
    if (GameplayData::RaceTime > end - 3.0f) GameplayData::IsTurboEnding = true;
    if (GameplayData::RaceTime > end) EventManager::OnDisableTurbo();
}

void Gameplay::disableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    GameplayData::IsTurboEnabled = false;
    GameplayData::IsTurboEnding = false;
}

// ---- Immunity ------------------------------------------------------------------------------

void Gameplay::enableImmuneHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (raceTimeExeeded()) return;
    GameplayData::IsImmuneEnabled = true;
    immuneTime = GameplayData::RaceTime;
}

void Gameplay::updateImmune() {
    if (!GameplayData::IsImmuneEnabled) return;
    if (GameplayData::RaceTime > immuneTime + GameplayData::ImmuneDuration || raceTimeExeeded()) {
        EventManager::OnDisableImmune();
    }
}

void Gameplay::disableImmuneHandler(void* /*sender*/, EventArgs& /*args*/) {
    GameplayData::IsImmuneEnabled = false;
}

// ---- Combos --------------------------------------------------------------------------------

void Gameplay::addComboHandler(void* /*sender*/, AddComboEventArgs& args) {
    if (GameplayData::IsTurboEnabled || raceTimeExeeded()) return;
    // Decided before the amount is added, so the first step of a combo enables the slipstream and
    // later ones add to it.
    if (GameplayData::ComboAmount != 0) {
        EventManager::OnAddSlipSteam();
    } else {
        EventManager::OnEnableSlipSteam();
    }
    int amount = args.Amount();
    // The step is cut to what fits: at 9 of 10, a step of 3 becomes 1, and at 10 it becomes 0.
    if (amount + GameplayData::ComboAmount >= GameplayData::MaxCombos) {
        amount = GameplayData::MaxCombos - GameplayData::ComboAmount;
    }
    GameplayData::ComboAmount += amount;
    highestCombo = std::max(highestCombo, GameplayData::ComboAmount);
    // Restarted by a step cut to 0 as well, so a full combo can be kept alive.
    comboTime = GameplayData::RaceTime;
    addComboMeters(GameplayData::AddMetersCombo);
    // Tests the cut amount, so further steps at the maximum do not earn the bonus again. With a
    // number of 5, single steps onto 5 and 10 add time. The check for at least 1 must stand before
    // the remainder, which would divide by zero.
    if (amount == 1 && GameplayData::NumCombosAddTime >= 1 &&
        GameplayData::ComboAmount % GameplayData::NumCombosAddTime == 0) {
        GameplayData::CheckpointTime += GameplayData::AddTimeCombos;
        EventManager::OnAddTime(GameplayData::AddTimeCombos);
    }
}

void Gameplay::updateSlipStream() {
    if (GameplayData::ComboAmount <= 0) return;
    if (GameplayData::RaceTime - comboTime > GameplayData::ComboDuration || raceTimeExeeded()) resetCombo();
}

void Gameplay::resetCombo() {
    GameplayData::ComboAmount = 0;
    // Raised even when no combo was running, as at the race start, so listeners must accept it
    // with nothing to switch off.
    EventManager::OnDisableSlipSteam();
}

void Gameplay::playerHitHandler(void* /*sender*/, PlayerHitEventArgs& /*args*/) {
    resetCombo();
}

void Gameplay::opponentExplosion(void* /*sender*/, OpponentExplosionEventArgs& args) {
    if (args.OtherIsPlayer()) addExplosionMeters(GameplayData::AddMetersExplosion);
}

// ---- Coins ---------------------------------------------------------------------------------

void Gameplay::takeCoinHandler(void* /*sender*/, TakeCoinEventArgs& /*args*/) {
    GameplayData::Coins = saturatingCoinSum(GameplayData::Coins, 1);
}

void Gameplay::doubleScoreCoinsHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Doubles the coins of this race only, not the saved purse: 40 becomes 80, and a sum beyond
    // the int range stops at its top.
    GameplayData::Coins = saturatingCoinSum(GameplayData::Coins, GameplayData::Coins);
}
