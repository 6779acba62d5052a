// Shows or hides its object by platform: on this game's platform the object stays shown only when
// androidActivation is set. The per-model flags of the other platform's phones and tablets are kept
// for layouts made for it and are not consulted here.
#pragma once

#include "engine/Engine.h"

class ObjectActivationByDevice : public engine::Behaviour {
public:
    bool iPad1Gen = true, iPad2Gen = true, iPad3Gen = true, iPad4Gen = true, iPad5Gen = true;
    bool iPadMini1Gen = true, iPadMini2Gen = true, iPadMini3Gen = true, iPadMini4Gen = true;
    bool iPadAir2 = true, iPadUnknown = true;
    bool iPhone4 = true, iPhone4S = true, iPhone5 = true, iPhone5C = true, iPhone5S = true;
    bool iPhone6 = true, iPhone6S = true, iPhone6Plus = true, iPhone6SPlus = true;
    bool iPadPro1Gen = true, iPhoneUnknown = true;
    bool androidActivation = false;

    void onEnable() override;
};
