/*
 * Each button installs its own press() as the click action when enabled, and press() checks the
 * state of the panels before acting, returning false when it ignores the click. Accepted presses
 * go out as EventManager events, directly or from the callback of a rewarded video, and UIManager
 * changes the panel where one has to change. The coin button also switches its own object off
 * after a doubling and on again at the end of a race.
 */
#include "game/ui/UIRaceButtons.h"

#include "engine/ui/UIButton.h"
#include "game/ads/RewardedVideoOffer.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIScoreLines.h"

namespace {
// A template, since the buttons share no base class that declares press(). The click action keeps
// a bare pointer to the widget, so the widget must live as long as the button can be clicked.
template <class W>
void attach(W* widget) {
    if (auto* b = widget->gameObject().template getComponent<engine::UIButton>())
        b->onClick = [widget] { widget->press(); };
}
bool saveMeOpen() {
    const UIManager* ui = UIManager::Instance();
    // A score panel that is already up overrules the save-me panel, and without a UIManager the
    // offer counts as closed.
    return ui && ui->IsPanelSaveMe() && !ui->IsPanelScore() && GameplayData::Dead();
}
bool scoreOpen() {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->IsPanelScore();
}
}  // namespace

// ---- Continue ----------------------------------------------------------------------------------

void UIContinueRace::onEnable() {
    attach(this);
}

bool UIContinueRace::press() {
    if (!saveMeOpen()) return false;
    // The callback captures nothing and calls a static method, so it does not depend on this
    // button still existing when the reward arrives.
    RewardedVideoOffer::offer(RewardedVideoOffer::SaveMe, [] { RewardContinueRace(); });
    return true;
}

void UIContinueRace::RewardContinueRace() {
    // A reward that arrives after the offer closed (the window ran out meanwhile) resumes nothing.
    if (!GameplayData::Dead()) return;
    EventManager::OnSaveMe();
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanelGameplay();
}

// ---- Give up -----------------------------------------------------------------------------------

void UILoser::onEnable() {
    attach(this);
}

bool UILoser::press() {
    if (!saveMeOpen()) return false;
    EventManager::OnDeadEnd();
    return true;
}

// ---- Double coins ------------------------------------------------------------------------------

void UICoinsx2::awake() {
    // endRaceHandler has to reach the object while it is switched off, so this subscription cannot
    // live in onEnable and onDisable like the one for the doubling.
    EventManager::EndRace.subscribe(this, &UICoinsx2::endRaceHandler);
}

void UICoinsx2::onDestroy() {
    EventManager::EndRace.unsubscribe(this, &UICoinsx2::endRaceHandler);
}

void UICoinsx2::onEnable() {
    attach(this);
    EventManager::DoubleScoreCoins.subscribe(this, &UICoinsx2::doubleScoreCoinsHandler);
}

void UICoinsx2::onDisable() {
    EventManager::DoubleScoreCoins.unsubscribe(this, &UICoinsx2::doubleScoreCoinsHandler);
}

bool UICoinsx2::press() {
    // hasDoubled is set by the doubling event and not by the press, so an offer that ends without
    // a reward can be tried again.
    if (!scoreOpen() || hasDoubled || !gameObject().activeInHierarchy()) return false;
    RewardedVideoOffer::offer(RewardedVideoOffer::DoubleCoins, [] { EventManager::OnDoubleScoreCoins(); });
    return true;
}

void UICoinsx2::endRaceHandler(void*, EventArgs&) {
    hasDoubled = false;
    gameObject().setActive(true);
}

// Coins double at most once per score screen.
void UICoinsx2::doubleScoreCoinsHandler(void*, EventArgs&) {
    hasDoubled = true;
    gameObject().setActive(false);
}

// ---- Back to the selection screen --------------------------------------------------------------

void UIEndRace::onEnable() {
    attach(this);
}

bool UIEndRace::press() {
    // Without a total assigned there is no count to wait for, and the open score panel is enough.
    if (!scoreOpen() || (total && total->counting())) return false;
    EventManager::OnEndRace();
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanelSelect();
    return true;
}
