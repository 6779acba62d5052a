// Registers the configuration and loads the bought upgrade levels, so the configuration itself
// stays a plain record that knows nothing of saved progress.
#include "game/race/CoreConfigComponent.h"

#include <cstddef>

#include "game/persistence/Database.h"

void CoreConfigComponent::registerAndLoadLevels(CoreConfig& config) {
    config.registerInstance();
    for (std::size_t i = 0; i < config.players.size(); ++i) {
        const int index = static_cast<int>(i);
        CoreConfig::PlayerData& racer = config.players[i];
        racer.speed.upgrade.upgradedLevels = Database::LoadSpeedUpgradedLevels(index);
        racer.turbo.upgrade.upgradedLevels = Database::LoadTurboUpgradedLevels(index);
        racer.combo.upgrade.upgradedLevels = Database::LoadComboUpgradedLevels(index);
        racer.hit.upgrade.upgradedLevels = Database::LoadHitUpgradedLevels(index);
    }
}
