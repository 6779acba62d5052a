// The traffic's scene settings read from data/traffic.json: the opponents' body, danger probes,
// lane-change timings and shots, the shot projectile, and the lane manager's random orders.
// Anything the game could not race on is refused with one message naming the file and the key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/LoadResult.h"
#include "game/racers/OpponentSettings.h"

namespace content {

// The format, one JSON object of sections; every key is required and unknown keys are refused:
//
//   about              text, optional: not read by the game
//   body               mass (> 0), drag (>= 0), angularDrag (>= 0),
//                      colliderSize [x, y, z] (each > 0), colliderCenter [x, y, z]
//   danger             aheadLength (> 0), forceChangeDistance (0 .. aheadLength),
//                      sideLength (> 0), rayHeight (0 .. the box's top)
//   laneChanges        indicatorBlinkTime (> 0), prepareRandomLaneT (>= 0),
//                      minDistRandomLane, maxDistRandomLane (0 <= min < max)
//   shots              timeBetweenShots (> 0), delayShotsSlipsteam (>= 0), shotChance (0 .. 1)
//   shot               speedMin (> 0), speedMax (>= speedMin), lifetime (>= 0, 0: no limit),
//                      size [x, y, z] (each > 0)
//   randomOrders       timeMin, timeMax (>= 0, seconds), odds (0 .. 1000, per frame in thousandths)
//
// Refused with "<file>: <key path>: <what is wrong>", e.g.
// "data/traffic.json: shot.speedMax: must be speedMin (12) or more, found 8".
struct TrafficSettings {
    OpponentSettings traffic;  // opponents and their shots; handed to OpponentFactory

    // The lane manager's timer for random lane-change orders; the scene builder copies these into
    // LaneManager's opponentChangeLaneTimeMin / opponentChangeLaneTimeMax / opponentChangeLaneOdds.
    struct RandomOrders {
        float timeMin = 3.0f;  // seconds after an order before the next may come
        float timeMax = 5.0f;  // seconds after which the next order comes for certain
        int odds = 12;         // chance per frame in thousandths between the two
    } randomOrders;

    using Result = engine::json::LoadResult<TrafficSettings>;

    static Result loadFile(const std::filesystem::path& file);
    static Result parse(std::string_view text, const std::string& fileName);
    // Loads the file, or logs the refusal once and returns the defaults, so the race goes on with
    // the game's own values.
    static TrafficSettings loadOrDefault(const std::filesystem::path& file);
};

}  // namespace content
