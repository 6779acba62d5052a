/*
 * Bars recompute a fill amount from GameplayData on update, through RaceBarRatio or, for distance,
 * progress(). Events only move the reference values those ratios are measured against, or reset a
 * fill. The time bar, the shine and the distance bar subscribe in awake and unsubscribe in
 * onDestroy, so they also hear events while hidden; the combo bar and the bonus text pair onEnable
 * with onDisable. Whatever depends on the deadline a crossing sets waits one frame before reading
 * it.
 */
#include "game/ui/UIRaceBars.h"

#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"
#include "game/ui/UIManager.h"

namespace {
void fill(engine::UISprite* sprite, float ratio) {
    if (sprite) sprite->fillAmount = ratio;
}
// An empty ratio leaves the sprite's last fill in place, so a bar with nothing to measure holds
// still instead of dropping to zero.
void fill(engine::UISprite* sprite, std::optional<float> ratio) {
    if (ratio) fill(sprite, *ratio);
}
}  // namespace

// ---- What the bars show ------------------------------------------------------------------------

std::optional<float> RaceBarRatio::checkpointTimeLeft(float interval) {
    // UITimeBar's interval stays 0 until its first measurement has run, hence the guard on the
    // divisor. With an interval of 20, a deadline of 50 and a race time of 35, the share left is
    // 15 / 20 = 0.75.
    if (!GameplayData::Player || interval == 0.0f) return std::nullopt;
    return (GameplayData::CheckpointTime - GameplayData::RaceTime) / interval;
}

// The result becomes the divisor of checkpointTimeLeft, so the bar starts from full at the moment
// of measuring. Time left over from the previous interval counts too: 5 s unused plus 20 s granted
// measure as 25.
float RaceBarRatio::checkpointIntervalNow() {
    return GameplayData::CheckpointTime - GameplayData::RaceTime;
}

// A turbo begun at 30 with a duration of 4 gives (30 + 4 - 31) / 4 = 0.75 at race time 31, and
// turns negative once race time passes 34.
std::optional<float> RaceBarRatio::turboLeft(float turboStart) {
    const float duration = GameplayData::TurboDuration;
    if (!GameplayData::Player || duration <= 0.0f) return std::nullopt;
    return (turboStart + duration - GameplayData::RaceTime) / duration;
}

// Unlike the other two ratios this one returns 0 instead of empty, so a finished combo empties the
// bar rather than freezing it. comboTime must come from UIComboBar::now(), the clock it is
// compared with here.
float RaceBarRatio::comboLeft(float comboTime) {
    const float duration = GameplayData::ComboDuration;
    if (GameplayData::ComboAmount <= 0 || duration <= 0.0f) return 0.0f;
    return (comboTime + duration - UIComboBar::now()) / duration;
}

// ---- Checkpoint time ---------------------------------------------------------------------------

void UITimeBar::awake() {
    fill(sprite, 1.0f);
    EventManager::CheckpointCrossing.subscribe(this, &UITimeBar::checkpointCrossingHandler);
    EventManager::EndRace.subscribe(this, &UITimeBar::endRaceHandler);
}

void UITimeBar::onDestroy() {
    EventManager::CheckpointCrossing.unsubscribe(this, &UITimeBar::checkpointCrossingHandler);
    EventManager::EndRace.unsubscribe(this, &UITimeBar::endRaceHandler);
}

void UITimeBar::onEnable() {
    startRoutine(measureAfterFrame());
}

void UITimeBar::checkpointCrossingHandler(void*, EventArgs&) {
    // Heard while hidden too; a routine needs the object on, and onEnable measures anyway.
    if (gameObject().activeInHierarchy()) startRoutine(measureAfterFrame());
}

void UITimeBar::endRaceHandler(void*, EventArgs&) {
    fill(sprite, 1.0f);
}

// The race state moves the deadline forward in its own handler; a frame later it is current.
engine::Routine UITimeBar::measureAfterFrame() {
    co_await engine::NextFrame{};
    checkpointTime = RaceBarRatio::checkpointIntervalNow();
}

void UITimeBar::update() {
    fill(sprite, RaceBarRatio::checkpointTimeLeft(checkpointTime));
}

// ---- Checkpoint shine --------------------------------------------------------------------------

void UITimeShinning::awake() {
    EventManager::CheckpointCrossing.subscribe(this, &UITimeShinning::checkpointCrossingHandler);
}

void UITimeShinning::onDestroy() {
    EventManager::CheckpointCrossing.unsubscribe(this, &UITimeShinning::checkpointCrossingHandler);
}

// The shine is hidden on each enable and turned on by the next crossing; nothing in this class
// turns it off again in between.
void UITimeShinning::onEnable() {
    if (sprite) sprite->gameObject().setActive(false);
}

void UITimeShinning::checkpointCrossingHandler(void*, EventArgs&) {
    if (sprite) sprite->gameObject().setActive(true);
    if (tween) tween->restart();
}

// ---- Turbo -------------------------------------------------------------------------------------

void UITurboBar::onEnable() {
    // The moment of enabling is taken as the turbo's start, so this object has to be switched on
    // when the turbo begins, and off and on again for a new one.
    turboTime = GameplayData::RaceTime;
    fill(sprite, 1.0f);
}

void UITurboBar::onDisable() {
    // Left full so that the next showing does not open on the remainder of the old turbo.
    fill(sprite, 1.0f);
}

void UITurboBar::update() {
    fill(sprite, RaceBarRatio::turboLeft(turboTime));
}

// ---- Combo -------------------------------------------------------------------------------------

float UIComboBar::now() {
    return GameplayData::TutorialActive ? GameplayData::TutorialTime : GameplayData::RaceTime;
}

void UIComboBar::onEnable() {
    EventManager::AddSlipSteam.subscribe(this, &UIComboBar::addSlipSteamHandler);
    fill(sprite, 1.0f);
    // Combo growth is not heard while disabled, so the span is counted afresh from the moment of
    // enabling.
    comboTime = now();
}

void UIComboBar::onDisable() {
    EventManager::AddSlipSteam.unsubscribe(this, &UIComboBar::addSlipSteamHandler);
    fill(sprite, 1.0f);
}

void UIComboBar::addSlipSteamHandler(void*, EventArgs&) {
    // Moving the start to now gives the combo its whole duration again; the next update draws the
    // refilled bar.
    comboTime = now();
}

void UIComboBar::update() {
    fill(sprite, RaceBarRatio::comboLeft(comboTime));
}

// ---- Distance to the next checkpoint -----------------------------------------------------------

float UIDistanceBar::progress() {
    if (!GameplayData::Player) return 0.0f;
    const float span = GameplayData::CheckpointEnd - GameplayData::CheckpointIni;
    // Two checkpoints at the same place would divide by zero. Otherwise, with checkpoints at z 100
    // and 300, a player at z 150 is at 50 / 200 = 0.25.
    if (span == 0.0f) return 0.0f;
    return (GameplayData::Player->transform().position().z - GameplayData::CheckpointIni) / span;
}

void UIDistanceBar::awake() {
    fill(sprite, 0.0f);
    EventManager::EndRace.subscribe(this, &UIDistanceBar::endRaceHandler);
}

void UIDistanceBar::onDestroy() {
    EventManager::EndRace.unsubscribe(this, &UIDistanceBar::endRaceHandler);
}

void UIDistanceBar::endRaceHandler(void*, EventArgs&) {
    fill(sprite, 0.0f);
}

void UIDistanceBar::update() {
    // progress() answers 0 without a player, but the bar skips the write then and keeps its last
    // fill.
    if (GameplayData::Player) fill(sprite, progress());
}

// ---- Seconds given by a checkpoint -------------------------------------------------------------

std::string UICheckpointBonus::text(float seconds) {
    return "+" + UIManager::generalFormat(seconds) + " s";
}

void UICheckpointBonus::onEnable() {
    EventManager::CheckpointCrossing.subscribe(this, &UICheckpointBonus::checkpointCrossingHandler);
}

void UICheckpointBonus::onDisable() {
    EventManager::CheckpointCrossing.unsubscribe(this, &UICheckpointBonus::checkpointCrossingHandler);
}

void UICheckpointBonus::checkpointCrossingHandler(void*, EventArgs&) {
    // The old deadline is passed by value because the field holds the new one a frame later. It is
    // the old one only if this handler runs before the race state's; otherwise the gain comes out
    // as 0 and nothing is shown.
    startRoutine(showAfterFrame(GameplayData::CheckpointTime));
}

// The race state moves the deadline on in its own handler; a frame later the gain is known.
engine::Routine UICheckpointBonus::showAfterFrame(float deadlineBefore) {
    co_await engine::NextFrame{};
    const float gained = GameplayData::CheckpointTime - deadlineBefore;
    // A deadline moved from 50 to 62 shows "+12 s"; one that stayed or moved back shows nothing.
    if (!label || gained <= 0.0f) co_return;
    label->text = text(gained);
    engine::GameObject& o = label->gameObject();
    // Each tween is optional, and a missing one is skipped. The casts give the three pointers one
    // common type, which the braced list needs.
    for (engine::UITweener* t : {static_cast<engine::UITweener*>(o.getComponent<engine::TweenColor>()),
                                 static_cast<engine::UITweener*>(o.getComponent<engine::TweenPosition>()),
                                 static_cast<engine::UITweener*>(o.getComponent<engine::TweenScale>())})
        if (t) t->restart();
}
