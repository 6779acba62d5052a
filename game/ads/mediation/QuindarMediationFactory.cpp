/*
 * Compares the platform name at run time; each call makes a new object, which the caller owns.
 */
#include "game/ads/mediation/QuindarMediationFactory.h"

#include "engine/app/Application.h"
#include "game/ads/mediation/QuindarMediationAndroid.h"
#include "game/ads/mediation/QuindraMediationEditor.h"

std::unique_ptr<QuindarMediationObject> QuindarMediationFactory::InitMediationObjects() {
    if (engine::Application::platform() == "Android") return std::make_unique<QuindarMediationAndroid>();
    return std::make_unique<QuindraMediationEditor>();
}
