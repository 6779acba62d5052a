/*
 * Looks up its widget once, then sets the phone or tablet texture by the entry GUIResolution
 * chose; while none is chosen, the tablet one.
 */
#include "game/screen/GUITextureResolution.h"

#include "engine/ui/UITexture.h"
#include "game/screen/GUIResolution.h"

void GUITextureResolution::Refresh() {
    if (!init) {
        texture = gameObject().getComponent<engine::UITexture>();
        init = true;
    }
    if (!texture) return;
    const GUIResolution* r = GUIResolution::instance;
    const bool phone = r && r->hasDevice() && usesPhoneVersion(r->GetDevice().name);
    texture->texture = phone ? iphone : ipad;
}
