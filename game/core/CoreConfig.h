// The game's one configuration: the build variant, the racer roster with per-racer tuning and
// upgrade state, the checkpoint tables and the global race tuning, plus the reads that pick by variant.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "game/types/GameVariant.h"
#include "game/types/RaceSetup.h"
#include "game/types/ThemeId.h"

namespace engine {
class GameObject;
}
class Player;

class CoreConfig {
public:
    enum class UpgradeType : int32_t { Speed = 0, Combo = 1, Turbo = 2, Hit = 3 };

    // The upgrade state of one parameter of one racer, as the level scale shows it.
    struct UpgradePlayerConfig {
        int startLevel = 0;         // level shown before any purchase
        int upgradedLevels = 0;     // levels bought; loaded from and saved to saved progress
        int upgradeableLevels = 0;  // how many levels can be bought
        int totalLevels = 10;       // length of the level scale

        int StartLevel() const { return startLevel; }
        int UpgradededLevels() const { return upgradedLevels; }
        void setUpgradededLevels(int levels) { upgradedLevels = levels; }
        // min(totalLevels, startLevel + upgradeableLevels)
        int MaxUpgradeableLevel() const;
        // min(MaxUpgradeableLevel, startLevel + upgradedLevels)
        int CurrentLevel() const;
    };

    // Per-level increments of one parameter, shared by all racers.
    struct UpgradeGlobalConfig {
        float levelDeltaSpeed = 0.0f;     // added to the parameter's speed value per bought level
        float levelDeltaDuration = 0.0f;  // seconds added to the parameter's duration per bought level
    };

    struct UpgradeSpeedGlobalConfig {
        float levelDeltaSpeed = 0.0f;     // added to the normal speed per bought level
        float levelDeltaSpeedMax = 0.0f;  // added to the speed cap per bought level
    };

    // The upgraded reads below take the global upgrade records (and variant) of the given
    // configuration; the overloads without one read Instance(), or the construction defaults
    // when no configuration is registered.
    struct SpeedData {
        float speedPlayer_GameDirectionFW = 50.0f;  // normal speed, Forward, shots Off
        float speedPlayer_GameDirectionBW = 50.0f;  // normal speed, Backward, shots Off
        float speedPlayer_GameDirectionST = 50.0f;  // normal speed, Static, shots Off
        float speedPlayer_GameShots = 50.0f;        // normal speed whenever shots are On
        float speedPlayerMax = 100.0f;              // speed cap
        UpgradePlayerConfig upgrade;

        // The normal speed this build's variant uses, before upgrades.
        float speedPlayerBase(const CoreConfig& config) const;
        float SpeedPlayerUpgraded(const CoreConfig& config) const;
        float SpeedPlayerMaxUpgraded(const CoreConfig& config) const;
        float SpeedPlayerUpgraded() const;
        float SpeedPlayerMaxUpgraded() const;
    };

    struct TurboData {
        float turboSpeedInc = 40.0f;  // speed added while the turbo runs
        float turboDuration = 10.0f;  // seconds
        UpgradePlayerConfig upgrade;

        float TurboSpeedIncUpgraded(const CoreConfig& config) const;
        float TurboDurationUpgraded(const CoreConfig& config) const;
        float TurboSpeedIncUpgraded() const;
        float TurboDurationUpgraded() const;
    };

    struct ComboData {
        float comboSpeedInc = 4.0f;  // speed added per combo step
        float comboDuration = 2.0f;  // seconds a combo survives without a new step
        UpgradePlayerConfig upgrade;

        float ComboSpeedIncUpgraded(const CoreConfig& config) const;
        float ComboDurationUpgraded(const CoreConfig& config) const;
        float ComboSpeedIncUpgraded() const;
        float ComboDurationUpgraded() const;
    };

    struct HitData {
        float hitSpeedDec = -10.0f;  // speed change while hit; negative
        float hitDuration = 0.5f;    // seconds of the hit slow-down
        UpgradePlayerConfig upgrade;

        float HitSpeedDecUpgraded(const CoreConfig& config) const;
        float HitDurationUpgraded(const CoreConfig& config) const;
        float HitSpeedDecUpgraded() const;
        float HitDurationUpgraded() const;
    };

    // One racer of the roster; its index in `players` is the racer index used everywhere.
    struct PlayerData {
        engine::GameObject* playerSelection = nullptr;  // model on the selection screen; not owned
        engine::GameObject* playerGameplay = nullptr;   // racing object carrying the Player; not owned
        glm::vec3 iniSelectionPositionLand{0.0f, -10000.0f, -16.0f};
        glm::vec3 iniSelectionPositionAir{0.0f, -10000.0f, -16.0f};
        glm::vec3 iniGameplayPosition{0.0f, 0.0f, -16.0f};
        SpeedData speed;
        TurboData turbo;
        ComboData combo;
        HitData hit;
        ::Player* player = nullptr;  // the Player of playerGameplay, linked at start-up; not owned

        // The selection-screen place for the environment of the given (or registered) configuration.
        const glm::vec3& iniSelectionPosition(const CoreConfig& config) const;
        const glm::vec3& iniSelectionPosition() const;
        ::Player* Player() const { return player; }
        void setPlayer(::Player* value) { player = value; }
        UpgradePlayerConfig& upgradeOf(UpgradeType type);
        const UpgradePlayerConfig& upgradeOf(UpgradeType type) const;
    };

    CoreConfig() = default;
    CoreConfig(const CoreConfig&) = default;
    CoreConfig& operator=(const CoreConfig&) = default;
    // A copy never takes over the registration; destroying the registered one clears Instance().
    ~CoreConfig();

    // The registered configuration, or null before one registers (and after clearInstance).
    static CoreConfig* Instance() { return instance; }
    static void clearInstance() { instance = nullptr; }

    // Stores this as Instance(). The scene's configuration component does it at creation and then
    // loads the bought upgrade levels (CoreConfigComponent::registerAndLoadLevels).
    void registerInstance();

    // Reads chosen by the variant of this build.
    const std::vector<float>& checkpointTimes() const;  // by gameShots
    float speedTraffic() const;                         // by gameDirection; 0 when Static
    float speedSlowTraffic() const;
    float accelOpponentFw() const;
    float accelOpponentBw() const;
    float distSlipsteam() const;  // Static uses the Forward value

    // The tuning snapshot of a race of the racer with this roster index (which must be in the
    // roster), all read now: the one place a race's values are taken from the configuration.
    RaceSetup raceSetup(int racerIndex) const;

private:
    static inline CoreConfig* instance = nullptr;

public:
    GameDirection gameDirection = GameDirection::Forward;
    GameStaticType gameStaticType = GameStaticType::Heavy;  // Static direction: heavy or light hits
    GameShots gameShots = GameShots::Off;
    GameRamps gameRamps = GameRamps::On;
    GameEnvironment gameEnvironment = GameEnvironment::Land;
    GameDaytime gameDaytime = GameDaytime::Day;
    GameCategory playersCategory = GameCategory::Vehicle;
    GameAnimation playersAnimation = GameAnimation::None;
    std::vector<PlayerData> players;
    std::vector<float> checkpointTimes_ShotsOn;   // seconds granted at each checkpoint, shots On
    std::vector<float> checkpointTimes_ShotsOff;  // seconds granted at each checkpoint, shots Off
    UpgradeSpeedGlobalConfig speedUpgrade;
    UpgradeGlobalConfig turboUpgrade;
    UpgradeGlobalConfig comboUpgrade;
    UpgradeGlobalConfig hitUpgrade;
    float accelPlayerFw = 20.0f;
    float accelPlayerBw = -50.0f;
    float accelOpponentFw_GameDirectionFW = 20.0f;
    float accelOpponentBw_GameDirectionFW = -40.0f;
    float accelOpponentFw_GameDirectionBW = -7.0f;
    float accelOpponentBw_GameDirectionBW = -150.0f;
    float speedTraffic_GameDirectionFW = 15.0f;
    float speedSlowTraffic_GameDirectionFW = 5.0f;
    float speedTraffic_GameDirectionBW = 7.0f;
    float speedSlowTraffic_GameDirectionBW = 1.0f;
    int turbosToEnable = 3;       // turbo items to collect before the turbo fires
    float immuneDuration = 6.0f;  // seconds of immunity after a ramp jump
    ThemeId themeIni = ThemeId::None;
    float themeChangeTimeMin = 20.0f;
    float themeChangeTimeMax = 30.0f;
    float metersFactor = 15.0f;  // world units of forward travel → distance meters
    float addMetersTurbo = 100.0f;
    float addMetersExplosion = 10.0f;
    float addMetersCombo = 10.0f;
    float addTimeSaveMe = 10.0f;  // seconds a continue adds to the current checkpoint time
    float addTimeCombos = 2.0f;   // seconds granted at each multiple of numCombosAddTime
    int numCombosAddTime = 5;
    int maxCombos = 20;
    float distSlipsteam_GameDirectionFW = 10.0f;  // slipstream reach, Forward and Static
    float distSlipsteam_GameDirectionBW = 15.0f;  // slipstream reach, Backward
};
