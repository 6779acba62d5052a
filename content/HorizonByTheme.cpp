#include "content/HorizonByTheme.h"

#include "game/events/EventManager.h"
#include "game/track/Block.h"
#include "game/track/ThemeName.h"

namespace content {

void HorizonByTheme::onEnable() {
    EventManager::StartRace.subscribe(this, &HorizonByTheme::startRaceHandler);
    EventManager::PlaceBlock.subscribe(this, &HorizonByTheme::placeBlockHandler);
}

void HorizonByTheme::onDisable() {
    EventManager::StartRace.unsubscribe(this, &HorizonByTheme::startRaceHandler);
    EventManager::PlaceBlock.unsubscribe(this, &HorizonByTheme::placeBlockHandler);
}

void HorizonByTheme::show(ThemeId theme) {
    if (theme == shown || transform().find(themeName(theme)) == nullptr) return;
    shown = theme;
    for (engine::Transform* child : transform().children())
        child->gameObject().setActive(child->gameObject().name() == themeName(theme));
}

void HorizonByTheme::startRaceHandler(void* /*sender*/, StartRaceEventArgs& args) {
    show(args.ThemeIni());
}

// Blocks are laid from the rear to the front, so the block laid last is the one nearest the
// horizon.
void HorizonByTheme::placeBlockHandler(void* /*sender*/, PlaceBlockEventArgs& args) {
    if (args.Block() != nullptr) show(args.Block()->ThemeID());
}

}  // namespace content
