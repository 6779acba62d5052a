// Registers the configuration and loads the bought upgrade levels, so the configuration itself
// stays a plain record that knows nothing of saved progress.
#include "game/race/CoreConfigComponent.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "game/persistence/Database.h"

namespace {

// A saved level outside what can be bought (an old build's scale, a damaged store) would feed
// straight into the upgraded values; it is held to the scale, with one line saying so.
int clampedSavedLevel(int saved, const CoreConfig::UpgradePlayerConfig& upgrade, const char* parameter,
                      int racer) {
    const int highest = std::max(0, upgrade.MaxUpgradeableLevel() - upgrade.startLevel);
    const int level = std::clamp(saved, 0, highest);
    if (level != saved) {
        engine::log().warn("Saved {} upgrade level {} of racer {} is outside 0..{}; using {}", parameter,
                           saved, racer, highest, level);
    }
    return level;
}

}  // namespace

void CoreConfigComponent::registerAndLoadLevels(CoreConfig& config) {
    config.registerInstance();
    for (std::size_t i = 0; i < config.players.size(); ++i) {
        const int index = static_cast<int>(i);
        CoreConfig::PlayerData& racer = config.players[i];
        racer.speed.upgrade.upgradedLevels =
            clampedSavedLevel(Database::LoadSpeedUpgradedLevels(index), racer.speed.upgrade, "speed", index);
        racer.turbo.upgrade.upgradedLevels =
            clampedSavedLevel(Database::LoadTurboUpgradedLevels(index), racer.turbo.upgrade, "turbo", index);
        racer.combo.upgrade.upgradedLevels =
            clampedSavedLevel(Database::LoadComboUpgradedLevels(index), racer.combo.upgrade, "combo", index);
        racer.hit.upgrade.upgradedLevels =
            clampedSavedLevel(Database::LoadHitUpgradedLevels(index), racer.hit.upgrade, "hit", index);
    }
}
