// The desktop's F3: shows or hides the frame-time read-out. It lives on an object that stays
// active, since the read-out's own object is hidden most of the time.
#pragma once

#include "engine/Engine.h"

class FPSDisplayToggle : public engine::Behaviour {
public:
    engine::GameObject* display = nullptr;  // the FPSDisplay's object

    void update() override;
};
