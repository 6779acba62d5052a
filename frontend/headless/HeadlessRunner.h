// The headless mode: the same scene on a virtual clock, played by the bot through touches, race
// after race, with one report per race.
#pragma once

#include <functional>
#include <vector>

#include "frontend/headless/HeadlessOptions.h"
#include "frontend/headless/RaceReport.h"

namespace engine {
class KeyValueStore;
class Scene;
}  // namespace engine

namespace frontend {

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options) : options(std::move(options)) {}

    // Plays the races; the process exit code (0, or 1 when the data is refused or a race hangs).
    int run();
    const std::vector<RaceReport>& reports() const { return results; }

    // Called after each race has left the score moment, with the session still alive (soak checks).
    std::function<void(const RaceReport&, engine::Scene&)> afterRace;
    // Called once the scene is built, before the first frame (a test gives it a sound output).
    std::function<void(engine::Scene&)> beforeRaces;
    // Called after every frame (a test listens to the mix frame by frame).
    std::function<void(engine::Scene&)> afterFrame;

    // Seconds of game time a race may last before the run gives up on it.
    static constexpr double raceTimeLimit = 3600.0;

private:
    void setUpgradeLevels(engine::KeyValueStore& store) const;

    HeadlessOptions options;
    std::vector<RaceReport> results;
};

}  // namespace frontend
