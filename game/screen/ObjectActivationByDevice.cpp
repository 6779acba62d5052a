/*
 * Runs at every enabling, so without androidActivation each later activation is undone too.
 */
#include "game/screen/ObjectActivationByDevice.h"

void ObjectActivationByDevice::onEnable() {
    gameObject().setActive(true);
    if (!androidActivation) gameObject().setActive(false);
}
