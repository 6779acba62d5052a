// The window run's command-line scripts: clicks at frames ("120:640,360") and screenshots after
// frames ("120:shot.png"). In place of a frame each takes a moment after an event of the game,
// "EVENT[#N][+FRAMES]" ("RaceDead#2+40:640,360": 40 frames after the second RaceDead; an input
// comes at least one frame after its event, a screenshot may be taken at the end of its frame).
// Each reader gives nothing for bad text, an unknown event name included.
#pragma once

#include <optional>
#include <string_view>

#include "frontend/WindowedRun.h"

namespace frontend {

std::optional<ScriptedPress> parsePress(std::string_view text);
std::optional<ScriptedShot> parseShot(std::string_view text);
// "FRAME" or "EVENT[#N][+FRAMES]" alone: the moment a run ends, counted like a screenshot's.
std::optional<ScriptMoment> parseEnd(std::string_view text);
// "120:left", "120:right", "120:f9", "120:escape" or "120:n": that key pressed at that frame.
std::optional<ScriptedKey> parseKey(std::string_view text);
// "120:a" (also b, start, up, down, left, right, stick-left, stick-right): that input of the
// virtual pad at that frame.
std::optional<ScriptedPad> parsePad(std::string_view text);

}  // namespace frontend
