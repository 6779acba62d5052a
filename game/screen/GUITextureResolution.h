// An image with a phone and a tablet version: the chosen screen entry's name decides which one
// the texture widget of its own object shows.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"

namespace engine {
class Texture2D;
class UITexture;
}  // namespace engine

class GUITextureResolution : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture2D> ipad, iphone;
    engine::UITexture* texture = nullptr;  // taken from its own object once
    bool init = false;

    // The version for an entry name: the phone one for "iPhone4" and "iPhone5", else the tablet one.
    static bool usesPhoneVersion(const std::string& deviceName) {
        return deviceName == "iPhone4" || deviceName == "iPhone5";
    }

    void Refresh();
    void start() override { Refresh(); }
};
