/*
 * Hands its own object to the current GUIResolution; without one nothing happens.
 */
#include "game/screen/GUIRefresh.h"

#include "game/screen/GUIResolution.h"

void GUIRefresh::start() {
    if (GUIResolution::instance) GUIResolution::instance->RefreshPanel(&gameObject());
}
