// Argument records of the race flow events: choosing a racer, starting, pausing and
// losing a race.
#pragma once

#include <vector>

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"
#include "game/types/GameVariant.h"
#include "game/types/ThemeId.h"

class Player;

class SelectToPlayEventArgs : public EventArgs {
public:
    SelectToPlayEventArgs(int selectedPlayer_, float waitTime_)
        : selectedPlayer(selectedPlayer_), waitTime(waitTime_) {}

    int SelectedPlayer() const { return selectedPlayer; }
    float WaitTime() const { return waitTime; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("selectedPlayer", selectedPlayer);
        visitor.field("waitTime", waitTime);
    }

private:
    int selectedPlayer;  // racer index
    float waitTime;      // seconds until the race starts
};

class StartRaceEventArgs : public EventArgs {
public:
    // Parameters in the order of EventManager::OnStartRace, which differs from the field order.
    StartRaceEventArgs(::Player* selectedPlayer_, int selectedPlayerInd_,
                       const std::vector<float>* checkpointTimes_, float speedPlayer_, float speedPlayerMax_,
                       float speedTraffic_, float speedSlowTraffic_, float immuneDuration_,
                       int turbosToEnable_, float turboSpeedInc_, float turboDuration_, float comboSpeedInc_,
                       float comboDuration_, float hitSpeedDec_, float hitDuration_, ::ThemeId themeIni_,
                       float themeChangeTimeMin_, float themeChangeTimeMax_, float accelPlayerFw_,
                       float accelPlayerBw_, float accelOpponentFw_, float accelOpponentBw_,
                       float metersFactor_, float addMetersTurbo_, float addTimeSaveMe_, float addTimeCombos_,
                       int numCombosAddTime_, float addMetersExplosion_, float addMetersCombo_,
                       ::GameDirection gameDirection_, ::GameStaticType gameStaticType_,
                       ::GameCategory playersCategory_, ::GameShots shots_, float distSlipsteam_,
                       int maxCombos_)
        : selectedPlayer(selectedPlayer_),
          selectedPlayerInd(selectedPlayerInd_),
          checkpointTimes(checkpointTimes_),
          accelPlayerFw(accelPlayerFw_),
          accelPlayerBw(accelPlayerBw_),
          accelOpponentFw(accelOpponentFw_),
          accelOpponentBw(accelOpponentBw_),
          speedPlayer(speedPlayer_),
          speedPlayerMax(speedPlayerMax_),
          speedTraffic(speedTraffic_),
          speedSlowTraffic(speedSlowTraffic_),
          immuneDuration(immuneDuration_),
          turbosToEnable(turbosToEnable_),
          turboSpeedInc(turboSpeedInc_),
          turboDuration(turboDuration_),
          comboSpeedInc(comboSpeedInc_),
          comboDuration(comboDuration_),
          hitSpeedDec(hitSpeedDec_),
          hitDuration(hitDuration_),
          themeIni(themeIni_),
          themeChangeTimeMin(themeChangeTimeMin_),
          themeChangeTimeMax(themeChangeTimeMax_),
          metersFactor(metersFactor_),
          addMetersTurbo(addMetersTurbo_),
          addTimeSaveMe(addTimeSaveMe_),
          addTimeCombos(addTimeCombos_),
          numCombosAddTime(numCombosAddTime_),
          addMetersExplosion(addMetersExplosion_),
          addMetersCombo(addMetersCombo_),
          playersCategory(playersCategory_),
          gameDirection(gameDirection_),
          gameStaticType(gameStaticType_),
          shots(shots_),
          distSlipsteam(distSlipsteam_),
          maxCombos(maxCombos_) {}

    ::Player* SelectedPlayer() const { return selectedPlayer; }
    int SelectedPlayerInd() const { return selectedPlayerInd; }
    const std::vector<float>* CheckpointTimes() const { return checkpointTimes; }
    float AccelPlayerFw() const { return accelPlayerFw; }
    float AccelPlayerBw() const { return accelPlayerBw; }
    float AccelOpponentFw() const { return accelOpponentFw; }
    float AccelOpponentBw() const { return accelOpponentBw; }
    float SpeedPlayer() const { return speedPlayer; }
    float SpeedPlayerMax() const { return speedPlayerMax; }
    float SpeedTraffic() const { return speedTraffic; }
    float SpeedSlowTraffic() const { return speedSlowTraffic; }
    float ImmuneDuration() const { return immuneDuration; }
    int TurbosToEnable() const { return turbosToEnable; }
    float TurboSpeedInc() const { return turboSpeedInc; }
    float TurboDuration() const { return turboDuration; }
    float ComboSpeedInc() const { return comboSpeedInc; }
    float ComboDuration() const { return comboDuration; }
    float HitSpeedDec() const { return hitSpeedDec; }
    float HitDuration() const { return hitDuration; }
    ::ThemeId ThemeIni() const { return themeIni; }
    float ThemeChangeTimeMin() const { return themeChangeTimeMin; }
    float ThemeChangeTimeMax() const { return themeChangeTimeMax; }
    float MetersFactor() const { return metersFactor; }
    float AddMetersTurbo() const { return addMetersTurbo; }
    float AddTimeSaveMe() const { return addTimeSaveMe; }
    float AddTimeCombos() const { return addTimeCombos; }
    int NumCombosAddTime() const { return numCombosAddTime; }
    float AddMetersExplosion() const { return addMetersExplosion; }
    float AddMetersCombo() const { return addMetersCombo; }
    ::GameCategory PlayersCategory() const { return playersCategory; }
    ::GameDirection GameDirection() const { return gameDirection; }
    ::GameStaticType GameStaticType() const { return gameStaticType; }
    ::GameShots Shots() const { return shots; }
    float DistSlipsteam() const { return distSlipsteam; }
    int MaxCombos() const { return maxCombos; }

    void visitFields(FieldVisitor& visitor) const {
        visitor.field("selectedPlayer", selectedPlayer);
        visitor.field("selectedPlayerInd", selectedPlayerInd);
        visitor.field("checkpointTimes", checkpointTimes);
        visitor.field("accelPlayerFw", accelPlayerFw);
        visitor.field("accelPlayerBw", accelPlayerBw);
        visitor.field("accelOpponentFw", accelOpponentFw);
        visitor.field("accelOpponentBw", accelOpponentBw);
        visitor.field("speedPlayer", speedPlayer);
        visitor.field("speedPlayerMax", speedPlayerMax);
        visitor.field("speedTraffic", speedTraffic);
        visitor.field("speedSlowTraffic", speedSlowTraffic);
        visitor.field("immuneDuration", immuneDuration);
        visitor.field("turbosToEnable", turbosToEnable);
        visitor.field("turboSpeedInc", turboSpeedInc);
        visitor.field("turboDuration", turboDuration);
        visitor.field("comboSpeedInc", comboSpeedInc);
        visitor.field("comboDuration", comboDuration);
        visitor.field("hitSpeedDec", hitSpeedDec);
        visitor.field("hitDuration", hitDuration);
        visitor.field("themeIni", themeIni);
        visitor.field("themeChangeTimeMin", themeChangeTimeMin);
        visitor.field("themeChangeTimeMax", themeChangeTimeMax);
        visitor.field("metersFactor", metersFactor);
        visitor.field("addMetersTurbo", addMetersTurbo);
        visitor.field("addTimeSaveMe", addTimeSaveMe);
        visitor.field("addTimeCombos", addTimeCombos);
        visitor.field("numCombosAddTime", numCombosAddTime);
        visitor.field("addMetersExplosion", addMetersExplosion);
        visitor.field("addMetersCombo", addMetersCombo);
        visitor.field("playersCategory", playersCategory);
        visitor.field("gameDirection", gameDirection);
        visitor.field("gameStaticType", gameStaticType);
        visitor.field("shots", shots);
        visitor.field("distSlipsteam", distSlipsteam);
        visitor.field("maxCombos", maxCombos);
    }

private:
    ::Player* selectedPlayer;  // the racer that races
    int selectedPlayerInd;     // racer index
    const std::vector<float>*
        checkpointTimes;     // seconds each checkpoint adds, in order; the configuration's own list
    float accelPlayerFw;     // per second squared
    float accelPlayerBw;     // per second squared
    float accelOpponentFw;   // per second squared
    float accelOpponentBw;   // per second squared
    float speedPlayer;       // units per second
    float speedPlayerMax;    // units per second
    float speedTraffic;      // units per second
    float speedSlowTraffic;  // units per second
    float immuneDuration;    // seconds
    int turbosToEnable;      // turbo items that fill the turbo
    float turboSpeedInc;
    float turboDuration;  // seconds
    float comboSpeedInc;
    float comboDuration;  // seconds
    float hitSpeedDec;
    float hitDuration;         // seconds
    ::ThemeId themeIni;        // theme of the first blocks
    float themeChangeTimeMin;  // seconds
    float themeChangeTimeMax;  // seconds
    float metersFactor;        // meters per unit driven
    float addMetersTurbo;
    float addTimeSaveMe;   // seconds
    float addTimeCombos;   // seconds
    int numCombosAddTime;  // combos that add time
    float addMetersExplosion;
    float addMetersCombo;
    ::GameCategory playersCategory;
    ::GameDirection gameDirection;
    ::GameStaticType gameStaticType;
    ::GameShots shots;
    float distSlipsteam;  // reach of the slipstream probe
    int maxCombos;
};

class RaceDeadEventArgs : public EventArgs {
public:
    explicit RaceDeadEventArgs(float cowntDown_) : cowntDown(cowntDown_) {}

    float CowntDown() const { return cowntDown; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("cowntDown", cowntDown); }

private:
    float cowntDown;  // seconds of the dead countdown
};

class PauseEventArgs : public EventArgs {
public:
    explicit PauseEventArgs(bool smoothPause_) : smoothPause(smoothPause_) {}

    bool SmoothPause() const { return smoothPause; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("smoothPause", smoothPause); }

private:
    bool smoothPause;  // slow down instead of stopping at once
};
