/*
 * Stands in for the native bridge by logging each request's name and ignoring its arguments.
 */
#include "game/ads/mediation/QuindraMediationEditor.h"

#include "engine/core/Log.h"

// The delegate is not kept, so no callback ever comes from this object: game code that waits for
// OnMediationInit gets none from here.
void QuindraMediationEditor::InitQuindarWithAppId(const std::string&, QuindarMediationDelegate*,
                                                  const std::vector<std::string>&) {
    engine::log().info("InitQuindarWithAppId");
}

void QuindraMediationEditor::ShowBannerWithZoneId(const std::string&, const QuindarMediationBannerSettings&) {
    engine::log().info("ShowBannerWithZoneId");
}

void QuindraMediationEditor::ShowInterstitialWithZoneId(const std::string&) {
    engine::log().info("ShowInterstitialWithZoneId");
}

// No OnReward or OnClose follows, so a reward flow does not complete through this object.
void QuindraMediationEditor::ShowVideoRewardedWithZoneId(const std::string&) {
    engine::log().info("ShowVideoRewardedWithZoneId");
}

// False means not capped, so a caller that checks the cap alone goes on to a show request, which
// is just logged.
bool QuindraMediationEditor::IsAdLocationCapped(const std::string&, int32_t) {
    return false;
}

void QuindraMediationEditor::SetLogging(bool) {
    engine::log().info("SetLogging");
}

void QuindraMediationEditor::SetUserConsent(bool) {
    engine::log().info("SetUserConsent");
}

void QuindraMediationEditor::InitTest(const std::string&) {
    engine::log().info("InitTest");
}

void QuindraMediationEditor::Hide() {
    engine::log().info("Hide");
}
