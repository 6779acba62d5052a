// Coin pickup.
#include "game/track/CoinTrigger.h"

#include "game/events/EventManager.h"

// No guard against a second entry: the spawner releases the coin at its next release check.
void CoinTrigger::onPlayerEnter() {
    EventManager::OnTakeCoin(&gameObject());
}
