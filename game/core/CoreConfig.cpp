// The configuration's variant-selected reads, the upgraded racer values and the creation step
// that registers the instance and loads the bought upgrade levels from saved progress.
#include "game/core/CoreConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/persistence/Database.h"

namespace {

// What the upgraded reads fall back on when no configuration is registered: the construction
// defaults, so no global increments apply and the variant is Forward with shots Off.
const CoreConfig& registeredOrDefaults() {
    static const CoreConfig defaults;
    const CoreConfig* live = CoreConfig::Instance();
    return live != nullptr ? *live : defaults;
}

float levels(const CoreConfig::UpgradePlayerConfig& upgrade) {
    return static_cast<float>(upgrade.upgradedLevels);
}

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

int CoreConfig::UpgradePlayerConfig::MaxUpgradeableLevel() const {
    return std::min(totalLevels, startLevel + upgradeableLevels);
}

int CoreConfig::UpgradePlayerConfig::CurrentLevel() const {
    return std::min(MaxUpgradeableLevel(), startLevel + upgradedLevels);
}

float CoreConfig::SpeedData::speedPlayerBase(const CoreConfig& config) const {
    if (config.gameShots == GameShots::On) return speedPlayer_GameShots;
    switch (config.gameDirection) {
        case GameDirection::Backward:
            return speedPlayer_GameDirectionBW;
        case GameDirection::Static:
            return speedPlayer_GameDirectionST;
        case GameDirection::Forward:
            break;
    }
    return speedPlayer_GameDirectionFW;
}

float CoreConfig::SpeedData::SpeedPlayerUpgraded(const CoreConfig& config) const {
    return speedPlayerBase(config) + config.speedUpgrade.levelDeltaSpeed * levels(upgrade);
}

float CoreConfig::SpeedData::SpeedPlayerMaxUpgraded(const CoreConfig& config) const {
    return speedPlayerMax + config.speedUpgrade.levelDeltaSpeedMax * levels(upgrade);
}

float CoreConfig::SpeedData::SpeedPlayerUpgraded() const {
    return SpeedPlayerUpgraded(registeredOrDefaults());
}

float CoreConfig::SpeedData::SpeedPlayerMaxUpgraded() const {
    return SpeedPlayerMaxUpgraded(registeredOrDefaults());
}

float CoreConfig::TurboData::TurboSpeedIncUpgraded(const CoreConfig& config) const {
    return turboSpeedInc + config.turboUpgrade.levelDeltaSpeed * levels(upgrade);
}

float CoreConfig::TurboData::TurboDurationUpgraded(const CoreConfig& config) const {
    return turboDuration + config.turboUpgrade.levelDeltaDuration * levels(upgrade);
}

float CoreConfig::TurboData::TurboSpeedIncUpgraded() const {
    return TurboSpeedIncUpgraded(registeredOrDefaults());
}

float CoreConfig::TurboData::TurboDurationUpgraded() const {
    return TurboDurationUpgraded(registeredOrDefaults());
}

float CoreConfig::ComboData::ComboSpeedIncUpgraded(const CoreConfig& config) const {
    return comboSpeedInc + config.comboUpgrade.levelDeltaSpeed * levels(upgrade);
}

float CoreConfig::ComboData::ComboDurationUpgraded(const CoreConfig& config) const {
    return comboDuration + config.comboUpgrade.levelDeltaDuration * levels(upgrade);
}

float CoreConfig::ComboData::ComboSpeedIncUpgraded() const {
    return ComboSpeedIncUpgraded(registeredOrDefaults());
}

float CoreConfig::ComboData::ComboDurationUpgraded() const {
    return ComboDurationUpgraded(registeredOrDefaults());
}

float CoreConfig::HitData::HitSpeedDecUpgraded(const CoreConfig& config) const {
    return hitSpeedDec + config.hitUpgrade.levelDeltaSpeed * levels(upgrade);
}

float CoreConfig::HitData::HitDurationUpgraded(const CoreConfig& config) const {
    return hitDuration + config.hitUpgrade.levelDeltaDuration * levels(upgrade);
}

float CoreConfig::HitData::HitSpeedDecUpgraded() const {
    return HitSpeedDecUpgraded(registeredOrDefaults());
}

float CoreConfig::HitData::HitDurationUpgraded() const {
    return HitDurationUpgraded(registeredOrDefaults());
}

const glm::vec3& CoreConfig::PlayerData::iniSelectionPosition(const CoreConfig& config) const {
    return config.gameEnvironment == GameEnvironment::Air ? iniSelectionPositionAir
                                                          : iniSelectionPositionLand;
}

const glm::vec3& CoreConfig::PlayerData::iniSelectionPosition() const {
    return iniSelectionPosition(registeredOrDefaults());
}

CoreConfig::UpgradePlayerConfig& CoreConfig::PlayerData::upgradeOf(UpgradeType type) {
    switch (type) {
        case UpgradeType::Combo:
            return combo.upgrade;
        case UpgradeType::Turbo:
            return turbo.upgrade;
        case UpgradeType::Hit:
            return hit.upgrade;
        case UpgradeType::Speed:
            break;
    }
    return speed.upgrade;
}

const CoreConfig::UpgradePlayerConfig& CoreConfig::PlayerData::upgradeOf(UpgradeType type) const {
    return const_cast<PlayerData*>(this)->upgradeOf(type);
}

CoreConfig::~CoreConfig() {
    if (instance == this) instance = nullptr;
}

void CoreConfig::registerAndLoadLevels() {
    instance = this;
    for (size_t i = 0; i < players.size(); ++i) {
        const int index = static_cast<int>(i);
        PlayerData& racer = players[i];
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

const std::vector<float>& CoreConfig::checkpointTimes() const {
    return gameShots == GameShots::On ? checkpointTimes_ShotsOn : checkpointTimes_ShotsOff;
}

float CoreConfig::speedTraffic() const {
    switch (gameDirection) {
        case GameDirection::Forward:
            return speedTraffic_GameDirectionFW;
        case GameDirection::Backward:
            return speedTraffic_GameDirectionBW;
        case GameDirection::Static:
            break;
    }
    return 0.0f;
}

float CoreConfig::speedSlowTraffic() const {
    switch (gameDirection) {
        case GameDirection::Forward:
            return speedSlowTraffic_GameDirectionFW;
        case GameDirection::Backward:
            return speedSlowTraffic_GameDirectionBW;
        case GameDirection::Static:
            break;
    }
    return 0.0f;
}

float CoreConfig::accelOpponentFw() const {
    switch (gameDirection) {
        case GameDirection::Forward:
            return accelOpponentFw_GameDirectionFW;
        case GameDirection::Backward:
            return accelOpponentFw_GameDirectionBW;
        case GameDirection::Static:
            break;
    }
    return 0.0f;
}

float CoreConfig::accelOpponentBw() const {
    switch (gameDirection) {
        case GameDirection::Forward:
            return accelOpponentBw_GameDirectionFW;
        case GameDirection::Backward:
            return accelOpponentBw_GameDirectionBW;
        case GameDirection::Static:
            break;
    }
    return 0.0f;
}

float CoreConfig::distSlipsteam() const {
    return gameDirection == GameDirection::Backward ? distSlipsteam_GameDirectionBW
                                                    : distSlipsteam_GameDirectionFW;
}
