/*
 * Runs the game's panels and HUD effects from events. awake switches the panels on, subscribes the
 * handlers and starts loadingWait, which polls the progress that loadingHandler stores, then
 * raises OnLoadingEnded, rebases the tweens and opens the selection screen. From there race events
 * move the player through gameplay, save-me and score, while tutorial, combo, turbo and lock
 * handlers switch single objects. Timed effects such as the fade and the count-down are routines
 * that give control back between frames. Scene references may be null, and the small helpers at
 * the top absorb that.
 */
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/selection/PlayerAvailability.h"

using Quindar::Bridge;

namespace {

// Gives null for a null object as well as for a missing component, so callers need one check for
// both cases.
template <class T>
T* componentOf(engine::GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

void restart(engine::UITweener* t) {
    if (t) t->restart();
}

}  // namespace

std::string UIManager::generalFormat(float value) {
    // Seven significant digits without trailing zeros: 12.0 gives "12" and 2.5 gives "2.5". From
    // ten million on it turns to exponent form, so 12345678 gives "1.234568e+07".
    return fmt::format("{:.7g}", value);
}

bool UIManager::isPlayerAvailable(int racer) {
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::isPlayerAvailable(racer);
}

void UIManager::show(engine::GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

// ---- Panels ------------------------------------------------------------------------------------

void UIManager::OpenPanelSelect() {
    Bridge::logEventGoogleAnalytics("MainMenu", "Start",
                                    Database::LoadFirstRaceDone() ? "Start" : "Start_ftue");
    // Closing the full set first means the caller need not know which panel was open. The lock
    // goes too, until focusPlayerHandler decides on it for the focused racer.
    for (engine::GameObject* p :
         {panelLoad, panelSelect, panelOptions, panelGameplay, panelScore, panelSaveMe})
        show(p, false);
    show(iconLock, false);
    show(panelSelect, true);
}

void UIManager::ClosePanelSelect() {
    show(panelSelect, false);
}

bool UIManager::IsPanelSelect() const {
    return panelSelect && panelSelect->activeSelf();
}

void UIManager::OpenPanelOptions() {
    Bridge::logScreenGoogleAnalytics("Options");
    // Options opens over whatever panel is showing and closes none, so ClosePanelOptions uncovers
    // the same panel again.
    show(panelOptions, true);
}

void UIManager::ClosePanelOptions() {
    show(panelOptions, false);
}

bool UIManager::IsPanelOptions() const {
    return panelOptions && panelOptions->activeSelf();
}

void UIManager::OpenPanelGameplay() {
    Bridge::logScreenGoogleAnalytics("Gameplay");
    // The gameplay panel is in this list as well, so one that was already open is switched off and
    // on again and not left as it was.
    for (engine::GameObject* p :
         {panelLoad, panelSelect, panelOptions, panelGameplay, panelScore, panelSaveMe})
        show(p, false);
    show(panelGameplay, true);
    // These belong to the tutorial and the count-down. They start hidden in each race, and their
    // own handlers bring them up when needed.
    for (engine::GameObject* o :
         {leftArrowHighlight, rightArrowHighlight, leftHand, rightHand, cowntDown, background})
        show(o, false);
}

void UIManager::ClosePanelGameplay() {
    show(panelGameplay, false);
}

bool UIManager::IsPanelGameplay() const {
    return panelGameplay && panelGameplay->activeSelf();
}

void UIManager::OpenPanelSaveMeDelayed() {
    startRoutine(saveMeDelayed());
}

engine::Routine UIManager::saveMeDelayed() {
    // Leaves 0.3 seconds of the crash in view before the offer covers it.
    co_await engine::WaitForSeconds{0.3f};
    OpenPanelSaveMe();
}

void UIManager::OpenPanelSaveMe() {
    Bridge::logScreenGoogleAnalytics("SaveMe");
    show(panelSaveMe, true);
}

void UIManager::ClosePanelSaveMe() {
    show(panelSaveMe, false);
}

bool UIManager::IsPanelSaveMe() const {
    return panelSaveMe && panelSaveMe->activeSelf();
}

void UIManager::OpenPanelScore() {
    Bridge::logScreenGoogleAnalytics("Score");
    show(panelGameplay, false);
    show(panelSaveMe, false);
    show(panelScore, true);
    // Compared before the race end stores the new best, so a tie shows the badge too.
    show(newHighScore, GameplayData::TotalMeters >= Database::LoadHighscore());
    // The texts fly in anew at each opening. awake held these tweens back and rebaseTweens gave
    // them their end points, so both must have run before the first score screen.
    for (engine::TweenPosition* t : scoreTweenPos)
        restart(t);
    for (engine::TweenColor* t : {titleTC, line1TC, line2TC, line3TC})
        restart(t);
}

bool UIManager::IsPanelScore() const {
    return panelScore && panelScore->activeSelf();
}

// ---- Creation and start ------------------------------------------------------------------------

void UIManager::awake() {
    instance = this;
    if (fadeSprite) fadeSprite->gameObject().setActive(false);
    show(turboBar, false);
    // Held still during loading, because rebaseTweens later takes each object's current position
    // as the end of its movement.
    for (engine::TweenPosition* t : scoreTweenPos)
        if (t) t->setEnabled(false);
    // The panels stay switched on together through loading; OpenPanelSelect at the end of
    // loadingWait closes them.
    for (engine::GameObject* p :
         {panelLoad, panelSelect, panelOptions, panelGameplay, panelScore, panelSaveMe})
        show(p, true);
    // Once the lock has popped open over a racer just bought, it goes, with its shine.
    if (auto* pop = componentOf<engine::TweenScale>(iconLock))
        pop->onFinished = [this] {
            // The focus may have moved while the lock was popping. If the racer now focused is
            // still locked, the lock belongs to that one and stays.
            if (!isPlayerAvailable(lockFocus)) return;
            show(iconLock, false);
            show(iconLockShinning, false);
        };
    subscribeAll();
    startRoutine(loadingWait());
}

void UIManager::start() {
    // The listener is in place before the first query, so an answer that comes at once is not
    // lost. The answers arrive one package at a time in checkPackageInstalled.
    Bridge::addEventListener(Bridge::PackageInstalled);
    Bridge::OnPackageInstalled.add(this, &UIManager::checkPackageInstalled);
    for (const char* id : {"com.facebook.katana", "com.twitter.android", "com.google.android.apps.plus"})
        Bridge::CheckIsPackageInstalled(id);
    applyDaytime();
    placeOptionButtons();
}

void UIManager::onDestroy() {
    unsubscribeAll();
    Bridge::OnPackageInstalled.remove(this, &UIManager::checkPackageInstalled);
    // Clears the shared pointer only while it still points here, so a manager that has already
    // taken over keeps its place.
    if (instance == this) instance = nullptr;
}

void UIManager::checkPackageInstalled(const std::string& packageId, bool installed) {
    // Each answer sets the flag of its own package and leaves the other two alone; an id that
    // matches none is ignored.
    if (packageId == facebookURL)
        facebookInstalled = installed;
    else if (packageId == twitterURL)
        twitterInstalled = installed;
    else if (packageId == googlePlusURL)
        googleInstalled = installed;
}

void UIManager::applyDaytime() {
    const CoreConfig* config = CoreConfig::Instance();
    if (!config) return;
    const bool night = config->gameDaytime == GameDaytime::Night;
    // A daytime other than Day and Night leaves the scene as it was placed, as does a missing
    // config.
    if (config->gameDaytime != GameDaytime::Day && !night) return;
    for (engine::GameObject* s : shadows)
        show(s, night);
    show(backScore, night);
    show(backLock, night);
    // Half transparent by day and opaque by night; the colour itself is kept.
    if (backResults) backResults->color.a = night ? 1.0f : 0.5f;
}

void UIManager::placeOptionButtons() {
    // Moves a button by the relative part of its left and right anchors and leaves the rest of
    // each anchor as set in the scene.
    auto place = [](engine::GameObject* button, float left, float right) {
        auto* sprite = componentOf<engine::UISprite>(button);
        if (!sprite) return;
        sprite->leftAnchor.relative = left;
        sprite->rightAnchor.relative = right;
    };
    place(bttSound, anchorLeftSoundIOSFree, anchorRightSoundIOSFree);
    place(bttLeaderboard, anchorLeftLeaderboardIOSFree, anchorRightLeaderboardIOSFree);
    place(bttRateUs, anchorLeftRateUsIOSFree, anchorRightRateUsIOSFree);
    auto* back = componentOf<engine::UISprite>(backOptions);
    auto* facebook = componentOf<engine::UIWidget>(bttFacebook);
    // The right edge hangs on the bttFacebook widget and not on a fixed place, so it follows that
    // button. Both must exist, or the anchor stays as it was.
    if (back && facebook) back->rightAnchor = {0.6493506f, 0.0f, facebook};
}

// ---- Loading -----------------------------------------------------------------------------------

engine::Routine UIManager::loadingWait() {
    bool analyticsSent = false;
    // Leaves the loop when both hold: progress has reached 1 and the clock has passed
    // loadingFloorSeconds. A fast load therefore still waits for the floor, and a slow one runs on
    // past it.
    while (!(loading >= 1.0f && engine::Time::time() >= loadingFloorSeconds)) {
        co_await engine::NextFrame{};
        if (!analyticsSent && engine::Time::time() > 1.0f) {
            analyticsSent = true;
            // The install event goes out once per saved progress, as the mark is stored right
            // after it.
            if (Database::IsFirstInstalation()) {
                Bridge::logEventGoogleAnalytics("Install", "_", "_");
                Database::FirstInstalationDone();
            }
            Bridge::logScreenGoogleAnalytics("Loading");
            Bridge::logEventGoogleAnalytics("LoadScreen", "_",
                                            Database::LoadFirstRaceDone() ? "_" : "Start_ftue");
        }
    }
    co_await engine::NextFrame{};
    loadingEndedRaised = true;
    EventManager::OnLoadingEnded();
    Bridge::logScreenGoogleAnalytics("MainMenu_Player01");
    // Must come before OpenPanelSelect, while the panels are still switched on and their objects
    // stand at their final places.
    rebaseTweens();
    OpenPanelSelect();
}

void UIManager::rebaseTweens() {
    auto rebase = [](engine::TweenPosition* t) {
        if (!t) return;
        // Shifts both ends by the same amount, so the path keeps its length and direction. With to
        // at x 100, from at 0 and the object really at 130, to becomes 130 and from becomes 30.
        const glm::vec3 oldEnd = t->to;
        t->to = t->transform().localPosition();
        t->from += t->to - oldEnd;
    };
    for (engine::TweenPosition* t : scoreTweenPos)
        rebase(t);
    rebase(addScoreTweenPos);
    rebase(addTimeTweenPos);
}

// ---- Fade and count-down -----------------------------------------------------------------------

engine::Routine UIManager::fade(float duration) {
    if (!fadeSprite) co_return;
    const float fadeInEnd = engine::Time::time() + duration;
    fadeSprite->color.a = 0.0f;
    fadeSprite->gameObject().setActive(true);
    // Per frame, not per second: 67 frames to full black, 100 frames back.
    while (engine::Time::time() < fadeInEnd) {
        if (fadeSprite->color.a < 1.0f) fadeSprite->color.a += 0.015f;
        co_await engine::NextFrame{};
    }
    while (fadeSprite->color.a > 0.0f) {
        fadeSprite->color.a -= 0.01f;
        co_await engine::NextFrame{};
    }
    fadeSprite->gameObject().setActive(false);
}

engine::Routine UIManager::countDown(float count) {
    // Callers start this from an event; the label is touched a frame later, after that event's
    // other handlers have run.
    co_await engine::NextFrame{};
    auto* label = componentOf<engine::UILabel>(cowntDown);
    auto* tween = componentOf<engine::TweenScale>(cowntDown);
    if (!label) co_return;
    label->text = generalFormat(count);
    show(cowntDown, true);
    restart(tween);
    // A count of 2 shows "2" for a second and "1" for a second. The "0" is written too, but "GO!"
    // replaces it before the routine next yields, so it is not seen. With the last second for
    // "GO!" the whole takes about 3 seconds.
    while (count > 0.0f) {
        co_await engine::WaitForSeconds{1.0f};
        count -= 1.0f;
        label->text = generalFormat(count);
        if (count > 0.0f) restart(tween);
    }
    label->text = "GO!";
    restart(tween);
    co_await engine::WaitForSeconds{1.0f};
    show(cowntDown, false);
}

void UIManager::floatingText(engine::UILabel* label, const std::string& text) {
    // Fits any label, as restart skips the tweens it lacks. Explosion, combo and turbo meters
    // share the addScore label, so a new text replaces one still in flight and starts its movement
    // over.
    if (!label) return;
    label->text = text;
    engine::GameObject& o = label->gameObject();
    restart(o.getComponent<engine::TweenColor>());
    restart(o.getComponent<engine::TweenPosition>());
    restart(o.getComponent<engine::TweenScale>());
}

// ---- Event handlers ----------------------------------------------------------------------------

void UIManager::loadingHandler(void*, LoadingEventArgs& args) {
    // Just stored here; loadingWait acts on it in a later frame, so events may come at any rate.
    loading = args.Progress();
}

void UIManager::selectToPlayHandler(void*, SelectToPlayEventArgs& args) {
    // Two fades at once would both write the same alpha, one raising it and the other lowering it,
    // so the running one is stopped first. The new fade begins again from a clear screen.
    if (fadeRoutine) stopRoutine(fadeRoutine);
    fadeRoutine = startRoutine(fade(args.WaitTime()));
}

void UIManager::startRaceHandler(void*, StartRaceEventArgs&) {
    OpenPanelGameplay();
    show(turboBar, false);
}

void UIManager::raceDeadHandler(void*, RaceDeadEventArgs& args) {
    // Stored first, so the duration is known by the time the save-me panel opens 0.3 seconds
    // later.
    deadDuration = args.CowntDown();
    OpenPanelSaveMeDelayed();
}

void UIManager::deadEndHandler(void*, EventArgs&) {
    OpenPanelScore();
}

void UIManager::endRaceHandler(void*, EventArgs&) {
    show(turboBar, false);
}

void UIManager::enableTurboHandler(void*, EventArgs&) {
    show(turboBar, true);
    // The combo makes way for the turbo bar. The end of the turbo does not bring it back; the next
    // EnableSlipSteam does.
    show(groupCombo, false);
}

void UIManager::disableTurboHandler(void*, EventArgs&) {
    show(turboBar, false);
}

void UIManager::enableSlipSteamHandler(void*, EventArgs&) {
    show(groupCombo, true);
}

void UIManager::disableSlipSteamHandler(void*, EventArgs&) {
    show(groupCombo, false);
}

void UIManager::addExplosionMetersHandler(void*, AddExplosionMetersEventArgs& args) {
    floatingText(addScore, "+" + generalFormat(args.Score()));
}

void UIManager::addComboMetersHandler(void*, AddComboMetersEventArgs& args) {
    floatingText(addScore, "COMBO +" + generalFormat(args.Score()));
}

void UIManager::addTurboMetersHandler(void*, AddTurboMetersEventArgs& args) {
    floatingText(addScore, "+" + generalFormat(args.Score()));
}

void UIManager::addTimeHandler(void*, AddTimeEventArgs& args) {
    floatingText(addTime, "EXTRA TIME +" + generalFormat(args.ExtraTime()));
}

void UIManager::unSuspendHandler(void*, EventArgs&) {
    startRoutine(countDown(2.0f));
}

void UIManager::tutorialCowntDownHandler(void*, TutorialCowntDownEventArgs& args) {
    startRoutine(countDown(args.CowntDown()));
}

void UIManager::startTutorialStepHandler(void*, StartTutorialStepEventArgs& args) {
    // Kept for startTutorialStateHandler, whose event carries the state but not the step, so the
    // step event has to come first.
    tutorialStep = args.Step();
}

void UIManager::startTutorialStateHandler(void*, StartTutorialStateEventArgs& args) {
    // Done ahead of the step check, so the coin counter goes in any tutorial state and returns in
    // endTutorialHandler.
    if (coins) coins->setEnabled(false);
    show(coinsIcon, false);
    if (tutorialStep == TutorialStep::None) return;
    const bool active = args.State() != TutorialState::BlockInput;
    auto colorOf = [](engine::GameObject* o) { return componentOf<engine::TweenColor>(o); };
    auto scaleOf = [](engine::GameObject* o) { return componentOf<engine::TweenScale>(o); };
    // Placed before the input check, so the first step clears the HUD even while input is blocked.
    // The groups stay hidden through the later steps, except that the turbo group returns with its
    // own step.
    if (tutorialStep == TutorialStep::Left)
        for (engine::GameObject* o : {groupDistance, groupTurbos, score, groupTime})
            show(o, false);
    if (tutorialStep == TutorialStep::Turbo) show(groupTurbos, true);
    // While input is blocked no arrow or hand may invite a press, whatever the step. When the
    // state changes, the switch below puts back what the current step needs.
    if (!active) {
        for (engine::GameObject* o : {leftArrow, rightArrow, leftArrowHighlight, rightArrowHighlight,
                                      leftHand, rightHand, background})
            show(o, false);
        return;
    }
    switch (tutorialStep) {
        case TutorialStep::Left:
            for (engine::GameObject* o : {leftArrow, leftArrowHighlight, leftHand})
                show(o, true);
            for (engine::GameObject* o : {rightArrow, rightArrowHighlight, rightHand})
                show(o, false);
            restart(scaleOf(leftHand));
            restart(colorOf(leftArrowHighlight));
            show(background, true);
            break;
        case TutorialStep::Right:
            for (engine::GameObject* o : {leftArrow, leftArrowHighlight, leftHand})
                show(o, false);
            for (engine::GameObject* o : {rightArrow, rightArrowHighlight, rightHand})
                show(o, true);
            restart(scaleOf(rightHand));
            restart(colorOf(rightArrowHighlight));
            show(background, true);
            break;
        // Both slipstream steps accept either side, so they share one picture with both arrows and
        // both hands.
        case TutorialStep::SlipStream1:
        case TutorialStep::SlipStream2:
            for (engine::GameObject* o :
                 {leftArrow, rightArrow, leftArrowHighlight, rightArrowHighlight, leftHand, rightHand})
                show(o, true);
            restart(scaleOf(leftHand));
            restart(scaleOf(rightHand));
            restart(colorOf(leftArrowHighlight));
            restart(colorOf(rightArrowHighlight));
            show(background, true);
            break;
        // The plain arrows stay for steering, but the hints and the backdrop go, leaving the view
        // on the turbo group shown above.
        case TutorialStep::Turbo:
            show(leftArrow, true);
            show(rightArrow, true);
            for (engine::GameObject* o :
                 {leftArrowHighlight, rightArrowHighlight, leftHand, rightHand, background})
                show(o, false);
            break;
        case TutorialStep::None:
            break;
    }
}

void UIManager::endTutorialHandler(void*, EventArgs&) {
    // Brings back what the Left step hid. The turbo group is not in this list because the Turbo
    // step has already shown it.
    for (engine::GameObject* o : {score, groupDistance, groupTime})
        show(o, true);
    if (coins) coins->setEnabled(true);
    show(coinsIcon, true);
}

void UIManager::playerInputKeyHandler(void*, PlayerInputKeyEventArgs& args) {
    // Replays the pressed side's arrow effects; other input actions leave both sides alone.
    if (args.InputAction() == InputAction::Left) {
        for (engine::TweenScale* t : leftArrowsTweenScale)
            restart(t);
        for (engine::TweenColor* t : leftArrowsTweenColor)
            restart(t);
    } else if (args.InputAction() == InputAction::Right) {
        for (engine::TweenScale* t : rightArrowsTweenScale)
            restart(t);
        for (engine::TweenColor* t : rightArrowsTweenColor)
            restart(t);
    }
}

void UIManager::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    // Remembered for the lock tween's onFinished callback, which has to know the focus at the
    // moment the pop ends.
    lockFocus = args.FocusedPlayer();
    if (isPlayerAvailable(args.FocusedPlayer())) {
        show(iconLock, false);
    } else {
        show(iconLock, true);
        if (auto* t = componentOf<engine::TweenScale>(iconLock)) {
            // Put back to its first frame and stopped, so the lock sits closed until
            // unlockPlayerHandler plays the pop. This also undoes a pop cut short by a change of
            // focus.
            t->ResetToBeginning();
            t->setEnabled(false);
        }
    }
    show(iconLockShinning, false);
}

void UIManager::unlockPlayerHandler(void*, UnlockPlayerEventArgs&) {
    // Starts the pop but does not hide the lock; the callback set in awake does that when the
    // tween finishes.
    restart(componentOf<engine::TweenScale>(iconLock));
    show(iconLockShinning, true);
    restart(componentOf<engine::TweenScale>(iconLockShinning));
}

void UIManager::pauseSaveMeTimerHandler(void*, EventArgs&) {
    pauseSaveMeTimer = true;
}

// ---- Subscriptions -----------------------------------------------------------------------------

void UIManager::subscribeAll() {
    // The flag keeps a second call from registering each handler twice, which would run it twice
    // per event. A handler added here needs its counterpart in unsubscribeAll.
    if (subscribed) return;
    subscribed = true;
    EventManager::Loading.subscribe(this, &UIManager::loadingHandler);
    EventManager::SelectToPlay.subscribe(this, &UIManager::selectToPlayHandler);
    EventManager::StartRace.subscribe(this, &UIManager::startRaceHandler);
    EventManager::RaceDead.subscribe(this, &UIManager::raceDeadHandler);
    EventManager::DeadEnd.subscribe(this, &UIManager::deadEndHandler);
    EventManager::EndRace.subscribe(this, &UIManager::endRaceHandler);
    EventManager::EnableTurbo.subscribe(this, &UIManager::enableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &UIManager::disableTurboHandler);
    EventManager::EnableSlipSteam.subscribe(this, &UIManager::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.subscribe(this, &UIManager::disableSlipSteamHandler);
    EventManager::AddExplosionMeters.subscribe(this, &UIManager::addExplosionMetersHandler);
    EventManager::AddComboMeters.subscribe(this, &UIManager::addComboMetersHandler);
    EventManager::AddTurboMeters.subscribe(this, &UIManager::addTurboMetersHandler);
    EventManager::AddTime.subscribe(this, &UIManager::addTimeHandler);
    EventManager::UnSuspend.subscribe(this, &UIManager::unSuspendHandler);
    EventManager::TutorialCowntDown.subscribe(this, &UIManager::tutorialCowntDownHandler);
    EventManager::StartTutorialStep.subscribe(this, &UIManager::startTutorialStepHandler);
    EventManager::StartTutorialState.subscribe(this, &UIManager::startTutorialStateHandler);
    EventManager::EndTutorial.subscribe(this, &UIManager::endTutorialHandler);
    EventManager::PlayerInputKey.subscribe(this, &UIManager::playerInputKeyHandler);
    EventManager::FocusPlayer.subscribe(this, &UIManager::focusPlayerHandler);
    EventManager::UnlockPlayer.subscribe(this, &UIManager::unlockPlayerHandler);
    EventManager::PauseSaveMeTimer.subscribe(this, &UIManager::pauseSaveMeTimerHandler);
}

void UIManager::unsubscribeAll() {
    // Mirrors subscribeAll line by line. A handler left out here would still be registered after
    // onDestroy, and its event would then reach a destroyed object.
    if (!subscribed) return;
    subscribed = false;
    EventManager::Loading.unsubscribe(this, &UIManager::loadingHandler);
    EventManager::SelectToPlay.unsubscribe(this, &UIManager::selectToPlayHandler);
    EventManager::StartRace.unsubscribe(this, &UIManager::startRaceHandler);
    EventManager::RaceDead.unsubscribe(this, &UIManager::raceDeadHandler);
    EventManager::DeadEnd.unsubscribe(this, &UIManager::deadEndHandler);
    EventManager::EndRace.unsubscribe(this, &UIManager::endRaceHandler);
    EventManager::EnableTurbo.unsubscribe(this, &UIManager::enableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &UIManager::disableTurboHandler);
    EventManager::EnableSlipSteam.unsubscribe(this, &UIManager::enableSlipSteamHandler);
    EventManager::DisableSlipSteam.unsubscribe(this, &UIManager::disableSlipSteamHandler);
    EventManager::AddExplosionMeters.unsubscribe(this, &UIManager::addExplosionMetersHandler);
    EventManager::AddComboMeters.unsubscribe(this, &UIManager::addComboMetersHandler);
    EventManager::AddTurboMeters.unsubscribe(this, &UIManager::addTurboMetersHandler);
    EventManager::AddTime.unsubscribe(this, &UIManager::addTimeHandler);
    EventManager::UnSuspend.unsubscribe(this, &UIManager::unSuspendHandler);
    EventManager::TutorialCowntDown.unsubscribe(this, &UIManager::tutorialCowntDownHandler);
    EventManager::StartTutorialStep.unsubscribe(this, &UIManager::startTutorialStepHandler);
    EventManager::StartTutorialState.unsubscribe(this, &UIManager::startTutorialStateHandler);
    EventManager::EndTutorial.unsubscribe(this, &UIManager::endTutorialHandler);
    EventManager::PlayerInputKey.unsubscribe(this, &UIManager::playerInputKeyHandler);
    EventManager::FocusPlayer.unsubscribe(this, &UIManager::focusPlayerHandler);
    EventManager::UnlockPlayer.unsubscribe(this, &UIManager::unlockPlayerHandler);
    EventManager::PauseSaveMeTimer.unsubscribe(this, &UIManager::pauseSaveMeTimerHandler);
}
