// Counts what the race's JSON line does not carry but the balance report needs: the hits the
// racer took and its slipstream steps (each combo step earned behind a car).
#pragma once

#include <string>

#include "frontend/headless/RaceReport.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/EventArgs.h"

namespace frontend {

class RaceTally {
public:
    RaceTally();
    ~RaceTally();
    RaceTally(const RaceTally&) = delete;
    RaceTally& operator=(const RaceTally&) = delete;

    // The race's JSON line with "hits" and "slipstreams" added at its end.
    std::string withCounts(const RaceReport& report) const;
    void restart() { hits = slipstreams = 0; }

private:
    void playerHitHandler(void* sender, PlayerHitEventArgs& args);
    void slipStreamHandler(void* sender, EventArgs& args);

    int hits = 0;
    int slipstreams = 0;
};

}  // namespace frontend
