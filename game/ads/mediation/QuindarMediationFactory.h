// Chooses the platform side of the mediation service: the native bridge on the Android player,
// the logging stub everywhere else.
#pragma once

#include <memory>

#include "game/ads/mediation/QuindarMediationObject.h"

class QuindarMediationFactory {
public:
    QuindarMediationFactory() = delete;
    static std::unique_ptr<QuindarMediationObject> InitMediationObjects();
};
