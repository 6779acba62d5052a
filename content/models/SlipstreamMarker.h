// The slipstream marker each opponent trails on the road: glowing chevrons in its lane that point
// at it and cover the stretch behind it where the slipstream counts. Its clips, played when the
// player takes the slipstream, send the chevrons rushing the way the race goes and swelling;
// their first frame is the resting pose.
#pragma once

#include "engine/Engine.h"

namespace content {

// The slipstream distance the chevrons are drawn for: about that far behind the opponent.
inline constexpr float slipstreamMarkerReach = 10.0f;

// Stretches the chevrons along the road to the race's slipstream distance (10 forward, 15 in a
// backward game) each time the marker's opponent is laid on the road.
class SlipstreamReach : public engine::Behaviour {
public:
    void onEnable() override;
};

// Hangs the chevrons (a "Marker" child drawn unlit in white, which the ItemSlipsteam tints) under
// `marker` and gives it an animation player with the clips "ItemSlipsteam_GameDirectionFW" and
// "ItemSlipsteam_GameDirectionBW", and the reach that fits it to the slipstream distance.
void buildSlipstreamMarker(engine::Scene& scene, engine::GameObject& marker);

}  // namespace content
