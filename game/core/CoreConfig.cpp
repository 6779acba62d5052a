// The configuration's variant-selected reads, the upgraded racer values and the race snapshot.
#include "game/core/CoreConfig.h"

#include <algorithm>

namespace {

// What the upgraded reads fall back on when no configuration is registered: the construction
// defaults, so no global increments apply and the variant is Forward with shots Off.
const CoreConfig& registeredOrDefaults() {
    // Built once and kept until the program ends, so the returned reference stays valid.
    // Instance() is asked on every call, so a configuration registered later takes effect at the
    // next read.
    static const CoreConfig defaults;
    const CoreConfig* live = CoreConfig::Instance();
    return live != nullptr ? *live : defaults;
}

// Counts bought levels only. startLevel shifts the displayed scale but adds nothing to a racer's
// values.
float levels(const CoreConfig::UpgradePlayerConfig& upgrade) {
    return static_cast<float>(upgrade.upgradedLevels);
}

}  // namespace

// The scale's length wins over the purchase allowance: start 4 with 8 upgradeable on a scale of 10
// gives 10, not 12.
int CoreConfig::UpgradePlayerConfig::MaxUpgradeableLevel() const {
    return std::min(totalLevels, startLevel + upgradeableLevels);
}

// With start 2, 5 upgradeable and 3 bought this is 5; with 9 bought it stops at the maximum of 7.
int CoreConfig::UpgradePlayerConfig::CurrentLevel() const {
    return std::min(MaxUpgradeableLevel(), startLevel + upgradedLevels);
}

float CoreConfig::SpeedData::speedPlayerBase(const CoreConfig& config) const {
    // Shots On overrides the direction, so the three per-direction speeds matter only with shots
    // Off.
    if (config.gameShots == GameShots::On) return speedPlayer_GameShots;
    return byDirection(config.gameDirection, speedPlayer_GameDirectionFW, speedPlayer_GameDirectionBW,
                       speedPlayer_GameDirectionST);
}

float CoreConfig::SpeedData::SpeedPlayerUpgraded(const CoreConfig& config) const {
    // Linear in the bought levels: base 50, 2 per level and 3 levels give 56. The result is not
    // limited by the speed cap here.
    return speedPlayerBase(config) + config.speedUpgrade.levelDeltaSpeed * levels(upgrade);
}

float CoreConfig::SpeedData::SpeedPlayerMaxUpgraded(const CoreConfig& config) const {
    // The cap grows by its own increment but from the same bought count as the normal speed, so
    // one purchase raises both.
    return speedPlayerMax + config.speedUpgrade.levelDeltaSpeedMax * levels(upgrade);
}

float CoreConfig::SpeedData::SpeedPlayerUpgraded() const {
    return SpeedPlayerUpgraded(registeredOrDefaults());
}

float CoreConfig::SpeedData::SpeedPlayerMaxUpgraded() const {
    return SpeedPlayerMaxUpgraded(registeredOrDefaults());
}

float CoreConfig::TurboData::TurboSpeedIncUpgraded(const CoreConfig& config) const {
    // The increment per level comes from the shared global record, the level count from this
    // racer: 40 + 2.5 * 4 = 50.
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
    // Raises the gain of a single combo step, so the effect of a level multiplies with the length
    // of the combo.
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
    // The base is negative, so a positive increment softens the hit: -10 + 1 * 3 = -7.
    return hitSpeedDec + config.hitUpgrade.levelDeltaSpeed * levels(upgrade);
}

float CoreConfig::HitData::HitDurationUpgraded(const CoreConfig& config) const {
    // Here a negative increment is what helps the racer: 0.5 + (-0.05) * 4 = 0.3 seconds.
    return hitDuration + config.hitUpgrade.levelDeltaDuration * levels(upgrade);
}

float CoreConfig::HitData::HitSpeedDecUpgraded() const {
    return HitSpeedDecUpgraded(registeredOrDefaults());
}

float CoreConfig::HitData::HitDurationUpgraded() const {
    return HitDurationUpgraded(registeredOrDefaults());
}

const glm::vec3& CoreConfig::PlayerData::iniSelectionPosition(const CoreConfig& config) const {
    // Every environment other than Air takes the Land place. The reference points into this
    // record, so it must not be kept past a change to the roster vector that moves its elements.
    return config.gameEnvironment == GameEnvironment::Air ? iniSelectionPositionAir
                                                          : iniSelectionPositionLand;
}

const glm::vec3& CoreConfig::PlayerData::iniSelectionPosition() const {
    return iniSelectionPosition(registeredOrDefaults());
}

// Returns the live record, so writing through it changes what the upgraded reads give next.
CoreConfig::UpgradePlayerConfig& CoreConfig::PlayerData::upgradeOf(UpgradeType type) {
    switch (type) {
        case UpgradeType::Combo:
            return combo.upgrade;
        case UpgradeType::Turbo:
            return turbo.upgrade;
        case UpgradeType::Hit:
            return hit.upgrade;
        case UpgradeType::Speed:
            // Speed leaves the switch and shares the final return with values outside the enum, so
            // every call yields a valid record.
            break;
    }
    return speed.upgrade;
}

const CoreConfig::UpgradePlayerConfig& CoreConfig::PlayerData::upgradeOf(UpgradeType type) const {
    // Casting const away is sound because the other overload only selects a member and writes
    // nothing; the result becomes const again on return.
    return const_cast<PlayerData*>(this)->upgradeOf(type);
}

CoreConfig::~CoreConfig() {
    // Copies and the static defaults above are destroyed through here too; the comparison keeps
    // them from clearing another object's registration.
    if (instance == this) instance = nullptr;
}

void CoreConfig::registerInstance() {
    // The last caller wins. Only the address is stored, so the object must stay where it is while
    // registered.
    instance = this;
}

const std::vector<float>& CoreConfig::checkpointTimes() const {
    // Returns the table itself, not a copy; raceSetup() hands its address on.
    return gameShots == GameShots::On ? checkpointTimes_ShotsOn : checkpointTimes_ShotsOff;
}

float CoreConfig::speedTraffic() const {
    return byDirection(gameDirection, speedTraffic_GameDirectionFW, speedTraffic_GameDirectionBW, 0.0f);
}

float CoreConfig::speedSlowTraffic() const {
    return byDirection(gameDirection, speedSlowTraffic_GameDirectionFW, speedSlowTraffic_GameDirectionBW,
                       0.0f);
}

float CoreConfig::accelOpponentFw() const {
    return byDirection(gameDirection, accelOpponentFw_GameDirectionFW, accelOpponentFw_GameDirectionBW, 0.0f);
}

float CoreConfig::accelOpponentBw() const {
    return byDirection(gameDirection, accelOpponentBw_GameDirectionFW, accelOpponentBw_GameDirectionBW, 0.0f);
}

float CoreConfig::distSlipsteam() const {
    // Tests for Backward alone because Static shares the Forward reach, unlike the traffic and
    // opponent reads, which pass 0 for it.
    return gameDirection == GameDirection::Backward ? distSlipsteam_GameDirectionBW
                                                    : distSlipsteam_GameDirectionFW;
}

RaceSetup CoreConfig::raceSetup(int racerIndex) const {
    // at() throws std::out_of_range for an index outside the roster. A negative index turns into a
    // huge size_t and throws as well.
    const PlayerData& racer = players.at(static_cast<size_t>(racerIndex));
    // The upgraded reads get *this, so the snapshot follows this object even when another
    // configuration is registered. checkpointTimes is a pointer into this object, so the
    // configuration must outlive the setup and later edits to the table show through it.
    // Designated initializers must keep the order in which RaceSetup declares its fields.
    return {
        .selectedPlayer = racer.player,
        .selectedPlayerInd = racerIndex,
        .checkpointTimes = &checkpointTimes(),
        .accelPlayerFw = accelPlayerFw,
        .accelPlayerBw = accelPlayerBw,
        .accelOpponentFw = accelOpponentFw(),
        .accelOpponentBw = accelOpponentBw(),
        .speedPlayer = racer.speed.SpeedPlayerUpgraded(*this),
        .speedPlayerMax = racer.speed.SpeedPlayerMaxUpgraded(*this),
        .speedTraffic = speedTraffic(),
        .speedSlowTraffic = speedSlowTraffic(),
        .immuneDuration = immuneDuration,
        .turbosToEnable = turbosToEnable,
        .turboSpeedInc = racer.turbo.TurboSpeedIncUpgraded(*this),
        .turboDuration = racer.turbo.TurboDurationUpgraded(*this),
        .comboSpeedInc = racer.combo.ComboSpeedIncUpgraded(*this),
        .comboDuration = racer.combo.ComboDurationUpgraded(*this),
        .hitSpeedDec = racer.hit.HitSpeedDecUpgraded(*this),
        .hitDuration = racer.hit.HitDurationUpgraded(*this),
        .themeIni = themeIni,
        .themeChangeTimeMin = themeChangeTimeMin,
        .themeChangeTimeMax = themeChangeTimeMax,
        .metersFactor = metersFactor,
        .addMetersTurbo = addMetersTurbo,
        .addTimeSaveMe = addTimeSaveMe,
        .addTimeCombos = addTimeCombos,
        .numCombosAddTime = numCombosAddTime,
        .addMetersExplosion = addMetersExplosion,
        .addMetersCombo = addMetersCombo,
        .playersCategory = playersCategory,
        .gameDirection = gameDirection,
        .gameStaticType = gameStaticType,
        .shots = gameShots,
        .distSlipsteam = distSlipsteam(),
        .maxCombos = maxCombos,
    };
}
