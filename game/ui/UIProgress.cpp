/*
 * Shows how far one parameter of the focused racer is upgraded, and whether more can be bought.
 * Focus, upgrade and unlock events all end in show, which sets the buttons at once and leaves the
 * pips to a later update through the pending request. Levels are read from CoreConfig at each
 * redraw, and the widget keeps only the racer's index.
 */
#include "game/ui/UIProgress.h"

#include "engine/ui/UISprite.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeEvents.h"

void UIProgress::onEnable() {
    EventManager::FocusPlayer.subscribe(this, &UIProgress::focusPlayerHandler);
    // The event is picked by upgradeType, so the type must stay the same until onDisable;
    // otherwise the unsubscribe would go to another event and this subscription would remain.
    upgradeEventOf(upgradeType).subscribe(this, &UIProgress::upgradeHandler);
    EventManager::UnlockPlayer.subscribe(this, &UIProgress::unlockPlayerHandler);
}

void UIProgress::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &UIProgress::focusPlayerHandler);
    upgradeEventOf(upgradeType).unsubscribe(this, &UIProgress::upgradeHandler);
    EventManager::UnlockPlayer.unsubscribe(this, &UIProgress::unlockPlayerHandler);
}

void UIProgress::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    show(args.FocusedPlayer());
}

void UIProgress::upgradeHandler(void*, UpgradeEventArgs& args) {
    show(args.FocusedPlayer());
}

void UIProgress::unlockPlayerHandler(void*, UnlockPlayerEventArgs&) {
    // The last racer shown is used, which is 0 before the first focus or upgrade event.
    show(focusedPlayer);
}

void UIProgress::show(int racer) {
    pending.request(racer);  // the pips one frame later
    updateButtons(racer);
    focusedPlayer = racer;
}

// Null means no config or an index outside the roster. The pips then keep their colours, and the
// buttons treat the racer as not at maximum.
const CoreConfig::UpgradePlayerConfig* UIProgress::upgradeOf(int racer) const {
    const CoreConfig* config = CoreConfig::Instance();
    if (!config || racer < 0 || racer >= static_cast<int>(config->players.size())) return nullptr;
    return &config->players[static_cast<size_t>(racer)].upgradeOf(upgradeType);
}

void UIProgress::update() {
    if (pending.due()) refreshPips(pending.racer);
}

void UIProgress::refreshPips(int racer) {
    const CoreConfig::UpgradePlayerConfig* u = upgradeOf(racer);
    if (!u) return;
    const int c = u->CurrentLevel(), m = u->MaxUpgradeableLevel();
    for (size_t i = 0; i < bars.size(); ++i) {
        if (!bars[i]) continue;
        const int level = static_cast<int>(i);
        // With level 2 of 4 and five bars, pips 0 and 1 are bought, 2 and 3 buyable, and 4 out of
        // reach. An empty slot is skipped but still counts as a level, so the others keep their
        // place.
        bars[i]->color = level < c ? gotIt : level < m ? canGetIt : dontEvenDreamAboutIt;
    }
}

void UIProgress::updateButtons(int racer) {
    const CoreConfig::UpgradePlayerConfig* u = upgradeOf(racer);
    // At once: the shop is enabled before the widgets, so on an upgrade it has stored the level.
    const bool available = UIManager::isPlayerAvailable(racer);
    const bool atMax = u && u->CurrentLevel() >= u->MaxUpgradeableLevel();
    // The two conditions exclude each other, so at most one of the two objects is active.
    if (upgradeBtt) upgradeBtt->setActive(available && !atMax);
    if (maxLb) maxLb->setActive(available && atMax);
}
