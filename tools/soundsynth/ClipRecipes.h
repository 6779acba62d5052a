// The game's shipped clips, each a short recipe of tones and noise: engines from detuned saws
// under a low-pass, explosions and wind from filtered noise, chimes and beeps with envelopes, and a
// music loop from a two-bar pattern of bass, drums and lead.
#pragma once

#include <string>
#include <vector>

#include "SynthBuffer.h"

namespace soundsynth {

struct ClipRecipe {
    std::string file;  // written as <file>.wav
    SynthBuffer (*make)();
};

const std::vector<ClipRecipe>& clipRecipes();

}  // namespace soundsynth
