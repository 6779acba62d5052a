// The menu's "more games" button: opens the publisher's catalogue in the store through the
// platform's checked address opening. A build whose account has no catalogue hides it.
#pragma once

#include "engine/Engine.h"

class UICrossPromotion : public engine::Behaviour {
public:
    void onEnable() override;
    void press();
};
