// The sound switch of the options: a press flips the saved sound setting (the sound manager saves
// it and pauses or resumes the whole output) and the icons show the state just saved.
#pragma once

#include "engine/Engine.h"

class UISound : public engine::Behaviour {
public:
    engine::GameObject* iconOn = nullptr;
    engine::GameObject* iconOff = nullptr;

    void onEnable() override;
    void press();
    void refresh();
};
