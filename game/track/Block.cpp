// The track block component: ids come from their own process-wide counter.
#include "game/track/Block.h"

Block::Block(::ThemeId themeID_, float length_) : id(NumInstances++), themeID(themeID_), length(length_) {}
