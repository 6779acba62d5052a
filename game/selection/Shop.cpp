/*
 * Turns purchase and upgrade events into coin transactions. The buy event leads to buyPlayer(),
 * and the four upgrade events lead to one upgrade() that differs only by the parameter type. Both
 * check the index with inRoster() first, then compare the price with the saved balance, log the
 * spend, and save inside one flush group. The handlers drop the returned bool, so the sender of an
 * event is not told of a refusal.
 */
#include "game/selection/Shop.h"

#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/selection/PlayerAvailability.h"

namespace {

using UpgradeType = CoreConfig::UpgradeType;

// Points into the product's own list, without a copy. A type outside the four gives nullptr, which
// nextUpgradeCost() turns into -1.
const std::vector<int32_t>* costsOf(const AppEventHandlerData::PlayerData& product, UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed:
            return &product.upgradeSpeedCoins;
        case UpgradeType::Turbo:
            return &product.upgradeTurboCoins;
        case UpgradeType::Combo:
            return &product.upgradeComboCoins;
        case UpgradeType::Hit:
            return &product.upgradeHitCoins;
    }
    return nullptr;
}

// The cost is appended by upgrade(), so a turbo level for 250 coins is logged as
// "Upgrade_Turbo-250".
const char* actionPrefix(UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed:
            return "Upgrade_Nitro-";  // the speed parameter has always been logged as nitro
        case UpgradeType::Turbo:
            return "Upgrade_Turbo-";
        case UpgradeType::Combo:
            return "Upgrade_Combo-";
        case UpgradeType::Hit:
            return "Upgrade_Hit-";
    }
    return "";
}

// Takes the new total of levels, not the number added, so it must be called after the count has
// gone up.
void saveLevels(int racer, UpgradeType type, int levels) {
    switch (type) {
        case UpgradeType::Speed:
            Database::SaveSpeedUpgradedLevels(racer, levels);
            break;
        case UpgradeType::Turbo:
            Database::SaveTurboUpgradedLevels(racer, levels);
            break;
        case UpgradeType::Combo:
            Database::SaveComboUpgradedLevels(racer, levels);
            break;
        case UpgradeType::Hit:
            Database::SaveHitUpgradedLevels(racer, levels);
            break;
    }
}

}  // namespace

void Shop::onEnable() {
    EventManager::BuyPlayerWithCoins.subscribe(this, &Shop::buyPlayerWithCoinsHandler);
    EventManager::UnlockPlayer.subscribe(this, &Shop::unlockPlayerHandler);
    EventManager::UpgradeSpeed.subscribe(this, &Shop::upgradeSpeedHandler);
    EventManager::UpgradeTurbo.subscribe(this, &Shop::upgradeTurboHandler);
    EventManager::UpgradeCombo.subscribe(this, &Shop::upgradeComboHandler);
    EventManager::UpgradeHit.subscribe(this, &Shop::upgradeHitHandler);
}

void Shop::onDisable() {
    EventManager::BuyPlayerWithCoins.unsubscribe(this, &Shop::buyPlayerWithCoinsHandler);
    EventManager::UnlockPlayer.unsubscribe(this, &Shop::unlockPlayerHandler);
    EventManager::UpgradeSpeed.unsubscribe(this, &Shop::upgradeSpeedHandler);
    EventManager::UpgradeTurbo.unsubscribe(this, &Shop::upgradeTurboHandler);
    EventManager::UpgradeCombo.unsubscribe(this, &Shop::upgradeComboHandler);
    EventManager::UpgradeHit.unsubscribe(this, &Shop::upgradeHitHandler);
}

// An index is used on both the configured racers and the products, so it must fit the shorter
// list: with 10 racers and 8 products, index 8 is refused.
bool Shop::inRoster(int racer) {
    const CoreConfig* config = CoreConfig::Instance();
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    return config && racer >= 0 && racer < static_cast<int>(config->players.size()) &&
           racer < static_cast<int>(products.size());
}

bool Shop::buyPlayer(int racer) {
    if (!inRoster(racer)) {
        engine::log().warn("Shop: racer {} is not in the roster; nothing is bought", racer);
        return false;
    }
    const auto& product = AppEventHandlerData::Instance().PlayerProducts()[static_cast<size_t>(racer)];
    // Ownership is checked before any coins are touched, so a second request for the same racer
    // costs nothing.
    if (product.prize != AppEventHandlerData::PrizeType::Coins || isPlayerAvailable(racer)) return false;
    const int balance = Database::LoadCoins();
    const int price = product.coins;
    // A negative price would raise the balance, since the new balance is balance - price.
    if (balance < 0 || price < 0) {
        engine::log().warn("Shop: a balance of {} or a price of {} cannot buy racer {}", balance, price,
                           racer);
        return false;
    }
    if (balance < price) return false;
    // Labels count racers from 1. Racer 0 bought for 500 with 800 coins is logged as "Player1-500"
    // with a remaining balance of "300".
    Quindar::Bridge::logEventGoogleAnalytics(
        "CoinsBalanceChange", "Player" + std::to_string(racer + 1) + "-" + std::to_string(price),
        std::to_string(balance - price));
    {
        // Spans the debit, the unlock and the event, so they belong to the same flush.
        Database::FlushGroup oneFlush;
        Database::SaveCoins(balance - price);
        // Saved before the event, so every listener already reads the racer as owned.
        Database::SaveUnlockPlayer(racer, true);
        EventManager::OnUnlockPlayer(racer);
    }
    return true;
}

int Shop::nextUpgradeCost(int racer, UpgradeType type) {
    if (!inRoster(racer)) return -1;
    const CoreConfig::UpgradePlayerConfig& u =
        CoreConfig::Instance()->players[static_cast<size_t>(racer)].upgradeOf(type);
    // The number of levels owned is also the index of the next price: with 2 levels owned the
    // price is costs[2], the third entry. A count at the limit has no next level.
    if (u.upgradedLevels < 0 || u.upgradedLevels >= u.upgradeableLevels) return -1;
    const std::vector<int32_t>* costs =
        costsOf(AppEventHandlerData::Instance().PlayerProducts()[static_cast<size_t>(racer)], type);
    // The price list may be shorter than the level limit; levels past its end are not for sale.
    if (!costs || u.upgradedLevels >= static_cast<int>(costs->size())) return -1;
    const int cost = (*costs)[static_cast<size_t>(u.upgradedLevels)];
    // A negative listed price must not reach the caller as a cost, so it becomes the same -1 as no
    // price.
    return cost >= 0 ? cost : -1;
}

bool Shop::upgrade(int racer, UpgradeType type) {
    if (!inRoster(racer)) {
        engine::log().warn("Shop: racer {} is not in the roster; nothing is upgraded", racer);
        return false;
    }
    // Priced before the level goes up; asked afterwards, it would give the price of the level
    // after this one.
    const int cost = nextUpgradeCost(racer, type);
    const int balance = Database::LoadCoins();
    // A cost of -1 stands for each reason there is nothing to buy. A balance equal to the cost is
    // enough and leaves 0 coins.
    if (cost < 0 || balance < 0 || balance < cost) return false;
    Quindar::Bridge::logEventGoogleAnalytics("CoinsBalanceChange", actionPrefix(type) + std::to_string(cost),
                                             std::to_string(balance - cost));
    // Held by reference, so the increment below changes the configuration itself. With 900 coins,
    // a cost of 250 and 2 levels, this ends with 650 coins and 3 levels saved.
    CoreConfig::UpgradePlayerConfig& u =
        CoreConfig::Instance()->players[static_cast<size_t>(racer)].upgradeOf(type);
    Database::FlushGroup oneFlush;
    Database::SaveCoins(balance - cost);
    u.upgradedLevels += 1;  // the live configuration, so the next race already uses it
    saveLevels(racer, type, u.upgradedLevels);
    return true;
}

void Shop::buyPlayerWithCoinsHandler(void*, BuyPlayerWithCoinsEventArgs& args) {
    buyPlayer(args.Player());
}

// Records an unlock announced by any sender, without taking coins. Only a negative index is turned
// away here.
void Shop::unlockPlayerHandler(void*, UnlockPlayerEventArgs& args) {
    if (args.Player() < 0) return;
    Database::SaveUnlockPlayer(args.Player(), true);
}

void Shop::upgradeSpeedHandler(void*, UpgradeEventArgs& args) {
    upgrade(args.FocusedPlayer(), UpgradeType::Speed);
}

void Shop::upgradeTurboHandler(void*, UpgradeEventArgs& args) {
    upgrade(args.FocusedPlayer(), UpgradeType::Turbo);
}

void Shop::upgradeComboHandler(void*, UpgradeEventArgs& args) {
    upgrade(args.FocusedPlayer(), UpgradeType::Combo);
}

void Shop::upgradeHitHandler(void*, UpgradeEventArgs& args) {
    upgrade(args.FocusedPlayer(), UpgradeType::Hit);
}
