// The slipstream marker each opponent trails on the road: glowing chevrons in its lane that point
// at it and cover the stretch behind it where the slipstream counts. Its clips, played when the
// player takes the slipstream, send the chevrons rushing the way the race goes and swelling;
// their first frame is the resting pose.
#pragma once

#include "engine/Engine.h"

namespace content {

// How far behind the marker's origin the chevrons reach, world units.
inline constexpr float slipstreamMarkerLength = 9.0f;

// Hangs the chevrons (a "Marker" child drawn unlit in white, which the ItemSlipsteam tints) under
// `marker` and gives it an animation player with the clips "ItemSlipsteam_GameDirectionFW" and
// "ItemSlipsteam_GameDirectionBW".
void buildSlipstreamMarker(engine::Scene& scene, engine::GameObject& marker);

}  // namespace content
