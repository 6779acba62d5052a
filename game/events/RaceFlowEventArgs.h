// Argument records of the race flow events: choosing a racer, starting, pausing and
// losing a race.
#pragma once

#include "game/events/EventArgs.h"
#include "game/events/FieldVisitor.h"
#include "game/types/GameVariant.h"
#include "game/types/RaceSetup.h"
#include "game/types/ThemeId.h"

// These records carry their values from the code that raises a race flow event to whatever handles
// it. Values enter through the constructor, which copies them into private fields; there are no
// setters, so a handler reads them but cannot answer through them. visitFields passes the same
// values, each with its name, to a visitor, so generic code can go through a record without
// knowing its getters. StartRaceEventArgs wraps a whole RaceSetup instead of separate fields.
// Player is only declared here, because the records handle it by pointer alone.
class Player;

class SelectToPlayEventArgs : public EventArgs {
public:
    // The racer comes first and the seconds second. Both are plain numbers that convert into each
    // other, so swapped arguments still compile: (2.5f, 1) would store racer 2 and a wait of 1
    // second.
    SelectToPlayEventArgs(int selectedPlayer_, float waitTime_)
        : selectedPlayer(selectedPlayer_), waitTime(waitTime_) {}

    int SelectedPlayer() const { return selectedPlayer; }
    float WaitTime() const { return waitTime; }

    // The quoted names are what the visitor receives, and they are not tied to the members by the
    // compiler. Renaming a member therefore leaves the visited name as it was until the string is
    // changed too.
    void visitFields(FieldVisitor& visitor) const {
        visitor.field("selectedPlayer", selectedPlayer);
        visitor.field("waitTime", waitTime);
    }

private:
    int selectedPlayer;  // racer index
    float waitTime;      // seconds until the race starts
};

// The race's tuning snapshot, whole: see RaceSetup for each value and its unit.
class StartRaceEventArgs : public EventArgs {
public:
    // Copies the setup, so later changes to the caller's RaceSetup do not reach the event. Its
    // pointers are copied as pointers: selectedPlayer and checkpointTimes still refer to the
    // caller's objects.
    explicit StartRaceEventArgs(const RaceSetup& setup_) : setup(setup_) {}

    // Refers to the copy inside this record, so the reference must not be kept after the record is
    // gone; copy the RaceSetup to keep it longer.
    const RaceSetup& Setup() const { return setup; }
    ::Player* SelectedPlayer() const { return setup.selectedPlayer; }
    // Read from its own field and not worked out from selectedPlayer, so whoever fills the setup
    // has to set both.
    int SelectedPlayerInd() const { return setup.selectedPlayerInd; }
    // The record does not own this vector. It has to stay alive for as long as a handler reads it
    // through the event.
    const std::vector<float>* CheckpointTimes() const { return setup.checkpointTimes; }
    float AccelPlayerFw() const { return setup.accelPlayerFw; }
    float AccelPlayerBw() const { return setup.accelPlayerBw; }
    float AccelOpponentFw() const { return setup.accelOpponentFw; }
    float AccelOpponentBw() const { return setup.accelOpponentBw; }
    float SpeedPlayer() const { return setup.speedPlayer; }
    float SpeedPlayerMax() const { return setup.speedPlayerMax; }
    float SpeedTraffic() const { return setup.speedTraffic; }
    float SpeedSlowTraffic() const { return setup.speedSlowTraffic; }
    float ImmuneDuration() const { return setup.immuneDuration; }
    int TurbosToEnable() const { return setup.turbosToEnable; }
    float TurboSpeedInc() const { return setup.turboSpeedInc; }
    float TurboDuration() const { return setup.turboDuration; }
    float ComboSpeedInc() const { return setup.comboSpeedInc; }
    float ComboDuration() const { return setup.comboDuration; }
    float HitSpeedDec() const { return setup.hitSpeedDec; }
    float HitDuration() const { return setup.hitDuration; }
    ::ThemeId ThemeIni() const { return setup.themeIni; }
    // The two theme change bounds are passed on as they were set, with no ordering or clamping
    // here.
    float ThemeChangeTimeMin() const { return setup.themeChangeTimeMin; }
    float ThemeChangeTimeMax() const { return setup.themeChangeTimeMax; }
    float MetersFactor() const { return setup.metersFactor; }
    float AddMetersTurbo() const { return setup.addMetersTurbo; }
    float AddTimeSaveMe() const { return setup.addTimeSaveMe; }
    float AddTimeCombos() const { return setup.addTimeCombos; }
    int NumCombosAddTime() const { return setup.numCombosAddTime; }
    float AddMetersExplosion() const { return setup.addMetersExplosion; }
    float AddMetersCombo() const { return setup.addMetersCombo; }
    ::GameCategory PlayersCategory() const { return setup.playersCategory; }
    ::GameDirection GameDirection() const { return setup.gameDirection; }
    ::GameStaticType GameStaticType() const { return setup.gameStaticType; }
    ::GameShots Shots() const { return setup.shots; }
    float DistSlipsteam() const { return setup.distSlipsteam; }
    int MaxCombos() const { return setup.maxCombos; }

    // Visits the setup's values one by one, under the names they have in RaceSetup. A value newly
    // added to RaceSetup travels with the copy by itself, but a visitor sees it only once it has a
    // line here.
    void visitFields(FieldVisitor& visitor) const {
        visitor.field("selectedPlayer", setup.selectedPlayer);
        visitor.field("selectedPlayerInd", setup.selectedPlayerInd);
        visitor.field("checkpointTimes", setup.checkpointTimes);
        visitor.field("accelPlayerFw", setup.accelPlayerFw);
        visitor.field("accelPlayerBw", setup.accelPlayerBw);
        visitor.field("accelOpponentFw", setup.accelOpponentFw);
        visitor.field("accelOpponentBw", setup.accelOpponentBw);
        visitor.field("speedPlayer", setup.speedPlayer);
        visitor.field("speedPlayerMax", setup.speedPlayerMax);
        visitor.field("speedTraffic", setup.speedTraffic);
        visitor.field("speedSlowTraffic", setup.speedSlowTraffic);
        visitor.field("immuneDuration", setup.immuneDuration);
        visitor.field("turbosToEnable", setup.turbosToEnable);
        visitor.field("turboSpeedInc", setup.turboSpeedInc);
        visitor.field("turboDuration", setup.turboDuration);
        visitor.field("comboSpeedInc", setup.comboSpeedInc);
        visitor.field("comboDuration", setup.comboDuration);
        visitor.field("hitSpeedDec", setup.hitSpeedDec);
        visitor.field("hitDuration", setup.hitDuration);
        visitor.field("themeIni", setup.themeIni);
        visitor.field("themeChangeTimeMin", setup.themeChangeTimeMin);
        visitor.field("themeChangeTimeMax", setup.themeChangeTimeMax);
        visitor.field("metersFactor", setup.metersFactor);
        visitor.field("addMetersTurbo", setup.addMetersTurbo);
        visitor.field("addTimeSaveMe", setup.addTimeSaveMe);
        visitor.field("addTimeCombos", setup.addTimeCombos);
        visitor.field("numCombosAddTime", setup.numCombosAddTime);
        visitor.field("addMetersExplosion", setup.addMetersExplosion);
        visitor.field("addMetersCombo", setup.addMetersCombo);
        visitor.field("playersCategory", setup.playersCategory);
        visitor.field("gameDirection", setup.gameDirection);
        visitor.field("gameStaticType", setup.gameStaticType);
        visitor.field("shots", setup.shots);
        visitor.field("distSlipsteam", setup.distSlipsteam);
        visitor.field("maxCombos", setup.maxCombos);
    }

private:
    // Held by value, which keeps the numbers of one start fixed for its handlers.
    RaceSetup setup;
};

// Carries the length of the countdown only; the record does not count down itself, so a handler
// that needs the remaining time must keep its own.
class RaceDeadEventArgs : public EventArgs {
public:
    explicit RaceDeadEventArgs(float cowntDown_) : cowntDown(cowntDown_) {}

    float CowntDown() const { return cowntDown; }

    // The visited name has the same spelling as the member. Changing it changes the name that
    // visitors see.
    void visitFields(FieldVisitor& visitor) const { visitor.field("cowntDown", cowntDown); }

private:
    float cowntDown;  // seconds of the dead countdown
};

class PauseEventArgs : public EventArgs {
public:
    // Explicit, so a bare bool, or a pointer that would convert to one, cannot silently become a
    // pause argument.
    explicit PauseEventArgs(bool smoothPause_) : smoothPause(smoothPause_) {}

    bool SmoothPause() const { return smoothPause; }

    void visitFields(FieldVisitor& visitor) const { visitor.field("smoothPause", smoothPause); }

private:
    bool smoothPause;  // slow down instead of stopping at once
};
