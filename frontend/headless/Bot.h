// A player without hands: it looks down each lane ahead of the racer (ray casts, as far as a
// player would see), picks the lane that keeps it out of head-on hits while seeking slipstreams,
// coins, turbo items and ramps, and asks for it by tapping the left or right half of the screen.
// In the tutorial it follows the prompts: it waits while the tutorial blocks the input and, a
// moment after a step asks for a side, taps that side.
#pragma once

#include <array>

#include "engine/Engine.h"
#include "game/events/TutorialEventArgs.h"

namespace frontend {

class Bot : public engine::Behaviour {
public:
    float lookAhead = 120.0f;     // world units of road the bot reads ahead
    float laneChangeTime = 0.3f;  // seconds a lane change takes, from tap to the new lane
    float safetyMargin = 6.0f;    // world units kept between the racer's nose and a tail ahead
    int framesBetweenTaps = 3;
    int tutorialReadFrames = 30;  // frames spent reading a tutorial prompt before tapping
    bool steers = true;           // false: it only answers the tutorial's prompts (an idle player)
    bool plays = true;            // false: it taps nothing (a replay gives the recorded taps)

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void startTutorialStateHandler(void* sender, StartTutorialStateEventArgs& args);

    int taps() const { return tapCount; }

private:
    struct LaneView {
        float opponent = 1e9f;       // distance to the nearest opponent ahead in this lane
        float closingSpeed = 0.0f;   // how fast the racer gains on it
        float reward = 1e9f;         // distance to the nearest coin, turbo or ramp ahead
        bool blockedBeside = false;  // an opponent alongside the racer in this lane
    };

    void readRoad(const glm::vec3& racerPos, float racerSpeed, int current);
    float laneScore(int lane, int current) const;
    void tap(bool left);
    bool followTutorial();  // true while the tutorial decides what to press

    std::array<LaneView, 5> view{};
    int cooldown = 0;
    int tapCount = 0;
    TutorialState tutorialState = TutorialState::None;
    int promptFrames = 0;  // frames since the tutorial's current prompt appeared
};

}  // namespace frontend
