/*
 * One race's result becomes one line of JSON text. The ordered JSON type keeps the keys as
 * assigned, and replays compare these lines as strings, so a renamed or moved key breaks the
 * match.
 */
#include "frontend/headless/RaceReport.h"

#include <nlohmann/json.hpp>

namespace frontend {

std::string RaceReport::toJson() const {
    nlohmann::ordered_json line;
    line["race"] = race;
    line["racer"] = racer;
    line["totalMeters"] = totalMeters;
    line["distanceMeters"] = distanceMeters;
    line["comboMeters"] = comboMeters;
    line["explosionsMeters"] = explosionsMeters;
    line["turboMeters"] = turboMeters;
    line["coins"] = coins;
    line["checkpoints"] = checkpoints;
    line["continues"] = continues;
    line["raceTime"] = raceTime;
    line["frames"] = frames;
    line["doubledCoins"] = doubledCoins;
    line["tutorial"] = tutorial;
    return line.dump();
}

}  // namespace frontend
