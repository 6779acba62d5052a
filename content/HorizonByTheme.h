// The skyline far ahead of the racer follows the road's theme: city towers, the hills and a farm
// of the countryside, or the open sea with a lighthouse on the coast. The prop holds one child
// per theme, named after it ("Theme01", ...), and shows the one of the block laid last.
#pragma once

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SpawnEventArgs.h"
#include "game/types/ThemeId.h"

namespace content {

class HorizonByTheme : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

    // Shows the child of this theme and hides the others; a theme without a child keeps the
    // current one.
    void show(ThemeId theme);
    ThemeId Shown() const { return shown; }

    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void placeBlockHandler(void* sender, PlaceBlockEventArgs& args);

private:
    ThemeId shown = ThemeId::None;
};

}  // namespace content
