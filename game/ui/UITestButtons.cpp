/*
 * Wires each button's click to its own press() on enable, and a press acts at once on saved data,
 * an event or the ads. No progress is kept here.
 */
#include "game/ui/UITestButtons.h"

#include "engine/ui/UIButton.h"
#include "game/ads/AdsManager.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"

void UITestButton::onEnable() {
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
    // Checked only on enable: switching `shown` on later does not bring back a button already
    // hidden.
    if (!shown) gameObject().setActive(false);
}

void UITestAds::press() {
    if (AdsManager* ads = AdsManager::Instance()) ads->InitMediationTest();
}

void UITestDead::press() {
    EventManager::OnDeadEnd();
}

void UITestGetCoins::press() {
    // Adds to the saved balance: 250 becomes 350.
    Database::SaveCoins(Database::LoadCoins() + 100);
}

void UITestResetPlayers::press() {
    Database::ResetPlayers();
}

void UITestResetUpgrades::press() {
    Database::ResetUpgrades();
}

void UITestTurbo::press() {
    EventManager::OnEnableTurbo();
}

void UITestTutorial::press() {
    Database::SaveTutorialDone(false);
}
