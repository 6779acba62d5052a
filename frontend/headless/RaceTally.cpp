/*
 * Counts hit and slipstream events since the last restart and adds both counts to a race's JSON
 * line. The subscriptions hold this object's address, so they are undone in the destructor.
 */
#include "frontend/headless/RaceTally.h"

#include <nlohmann/json.hpp>

#include "game/events/EventManager.h"

namespace frontend {

RaceTally::RaceTally() {
    EventManager::PlayerHit.subscribe(this, &RaceTally::playerHitHandler);
    // Both events share one counter: one enable followed by two adds makes 3 slipstreams.
    EventManager::EnableSlipSteam.subscribe(this, &RaceTally::slipStreamHandler);
    EventManager::AddSlipSteam.subscribe(this, &RaceTally::slipStreamHandler);
}

RaceTally::~RaceTally() {
    EventManager::AddSlipSteam.unsubscribe(this, &RaceTally::slipStreamHandler);
    EventManager::EnableSlipSteam.unsubscribe(this, &RaceTally::slipStreamHandler);
    EventManager::PlayerHit.unsubscribe(this, &RaceTally::playerHitHandler);
}

void RaceTally::playerHitHandler(void*, PlayerHitEventArgs&) {
    ++hits;
}

void RaceTally::slipStreamHandler(void*, EventArgs&) {
    ++slipstreams;
}

std::string RaceTally::withCounts(const RaceReport& report) const {
    auto line = nlohmann::ordered_json::parse(report.toJson());
    line["hits"] = hits;
    line["slipstreams"] = slipstreams;
    return line.dump();
}

}  // namespace frontend
