// The request event of each upgrade type, for the widgets that raise or follow one of them.
#pragma once

#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"

// Returns the event itself by reference, so subscribing and later unsubscribing with the same type
// reach the same object. Speed leaves the switch for the shared last return, which also gives a
// value outside the four types an event to refer to.
inline Event<UpgradeEventArgs>& upgradeEventOf(CoreConfig::UpgradeType type) {
    switch (type) {
        case CoreConfig::UpgradeType::Combo:
            return EventManager::UpgradeCombo;
        case CoreConfig::UpgradeType::Turbo:
            return EventManager::UpgradeTurbo;
        case CoreConfig::UpgradeType::Hit:
            return EventManager::UpgradeHit;
        case CoreConfig::UpgradeType::Speed:
            break;
    }
    return EventManager::UpgradeSpeed;
}

// Raises the request for one racer, and followers found through upgradeEventOf hear it. There is
// no fallback here: a value outside the four types raises nothing.
inline void raiseUpgrade(CoreConfig::UpgradeType type, int racer) {
    switch (type) {
        case CoreConfig::UpgradeType::Combo:
            EventManager::OnUpgradeCombo(racer);
            return;
        case CoreConfig::UpgradeType::Turbo:
            EventManager::OnUpgradeTurbo(racer);
            return;
        case CoreConfig::UpgradeType::Hit:
            EventManager::OnUpgradeHit(racer);
            return;
        case CoreConfig::UpgradeType::Speed:
            EventManager::OnUpgradeSpeed(racer);
            return;
    }
}
