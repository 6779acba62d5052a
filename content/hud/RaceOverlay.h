// The plain race overlay until the real HUD screens exist: the score, the seconds left to the next
// checkpoint, the coins, the slipstream combo and the turbo charges, read from GameplayData each
// frame, plus the result while the race is over and "Paused" while it is held.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

namespace content {

class RaceOverlay : public engine::Behaviour {
public:
    // A UI root (virtual height 720) named "Race Overlay" with the overlay's widgets under it.
    static RaceOverlay& build(engine::Scene& scene);

    void update() override;

    // The texts as the overlay writes them.
    static int scoreValue();         // whole meters, never below 0
    static int secondsLeft();        // to the checkpoint's deadline, never below 0
    static std::string comboText();  // "x3"; empty without a combo

    static constexpr int maxTurboPips = 8;
    static constexpr int virtualHeight = 720;

    // The widgets, for the layout checks.
    engine::GameObject* raceGroup = nullptr;    // shown while a race is on
    engine::GameObject* resultGroup = nullptr;  // shown once the time ran out
    engine::GameObject* pausedGroup = nullptr;  // shown while the race is paused
    engine::UILabel* paused = nullptr;          // "Paused"
    engine::UILabel* score = nullptr;
    engine::UILabel* time = nullptr;
    engine::UILabel* coins = nullptr;
    engine::UILabel* combo = nullptr;
    engine::UILabel* result = nullptr;
    std::vector<engine::UISprite*> turboPips;  // maxTurboPips, the first TurboMax shown

private:
    void setText(engine::UILabel& label, int& shown, int value, const char* suffix = "");

    int shownScore = -1, shownTime = -1, shownCoins = -1, shownCombo = -1, shownResult = -1;
    int shownPips = -1, shownLit = -1;
    bool shownTurbo = false;
};

}  // namespace content
