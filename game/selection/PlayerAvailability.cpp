/*
 * Asks the saved progress first and reads the catalogue only when that says no; an index outside
 * the product list counts as not free.
 */
#include "game/selection/PlayerAvailability.h"

#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"

bool isPlayerAvailable(int racer) {
    if (Database::LoadUnlockPlayer(racer)) return true;
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    return racer >= 0 && racer < static_cast<int>(products.size()) &&
           products[static_cast<size_t>(racer)].prize == AppEventHandlerData::PrizeType::Free;
}
