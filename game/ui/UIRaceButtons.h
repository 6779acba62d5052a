// The buttons at the end of a race: continue (after a rewarded video; at once on a desktop) and
// give up on the save-me offer; double the coins (once per score screen) and back to the
// selection screen on the score panel. A press outside its panel's moment does nothing: the
// continue only while the race waits on the offer, the back button only once the total has been
// counted up.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"

class UIScoreTotal;

class UIContinueRace : public engine::Behaviour {
public:
    void onEnable() override;
    bool press();  // false when ignored
    static void RewardContinueRace();
};

class UILoser : public engine::Behaviour {
public:
    void onEnable() override;
    bool press();
};

class UICoinsx2 : public engine::Behaviour {
public:
    void awake() override;  // listens to EndRace for its whole life
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    bool press();
    bool doubled() const { return hasDoubled; }
    void endRaceHandler(void* sender, EventArgs& args);
    void doubleScoreCoinsHandler(void* sender, EventArgs& args);

private:
    bool hasDoubled = false;
};

class UIEndRace : public engine::Behaviour {
public:
    UIScoreTotal* total = nullptr;  // the count-up that must have ended

    void onEnable() override;
    bool press();
};
