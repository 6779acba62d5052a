// Buttons used while tuning the game: end the race, add coins, reset the racers or the upgrades,
// replay the tutorial, fire a turbo, start the ads' test suite. They hide themselves as soon as
// they are enabled unless the debug setting `shown` is on, so a shipped layout never shows them.
#pragma once

#include "engine/Engine.h"

class UITestButton : public engine::Behaviour {
public:
    // The debug setting: on, the test buttons of a layout stay visible and pressable.
    static inline bool shown = false;

    void onEnable() override;
    virtual void press() = 0;
};

class UITestAds : public UITestButton {
public:
    void press() override;
};

class UITestDead : public UITestButton {
public:
    void press() override;
};

class UITestGetCoins : public UITestButton {
public:
    void press() override;
};

class UITestResetPlayers : public UITestButton {
public:
    void press() override;
};

class UITestResetUpgrades : public UITestButton {
public:
    void press() override;
};

class UITestScreenshot : public UITestButton {
public:
    void press() override {}
};

class UITestTurbo : public UITestButton {
public:
    void press() override;
};

class UITestTutorial : public UITestButton {
public:
    void press() override;
};
