// The icons the game's widgets show, as UTF-8 text of the Material Icons font (Debian's
// fonts-material-design-icons-iconfont); a label with `icons` set draws them from that font.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace engine::UIIcons {

inline constexpr std::string_view coin = "\xee\x89\xa3";        // U+E263 monetization_on
inline constexpr std::string_view lock = "\xee\xa2\x97";        // U+E897 lock
inline constexpr std::string_view lockOpen = "\xee\xa2\x98";    // U+E898 lock_open
inline constexpr std::string_view play = "\xee\x80\xb7";        // U+E037 play_arrow
inline constexpr std::string_view arrowLeft = "\xee\x97\x8b";   // U+E5CB chevron_left
inline constexpr std::string_view arrowRight = "\xee\x97\x8c";  // U+E5CC chevron_right
inline constexpr std::string_view soundOn = "\xee\x81\x90";     // U+E050 volume_up
inline constexpr std::string_view soundOff = "\xee\x81\x8f";    // U+E04F volume_off
inline constexpr std::string_view trophy = "\xee\xa8\xa3";      // U+EA23 emoji_events
inline constexpr std::string_view gear = "\xee\xa2\xb8";        // U+E8B8 settings
inline constexpr std::string_view share = "\xee\xa0\x8d";       // U+E80D share
inline constexpr std::string_view star = "\xee\xa0\xb8";        // U+E838 star
inline constexpr std::string_view plus = "\xee\x85\x85";        // U+E145 add
inline constexpr std::string_view check = "\xee\x97\x8a";       // U+E5CA check
inline constexpr std::string_view gift = "\xee\xa3\xb6";        // U+E8F6 card_giftcard
inline constexpr std::string_view apps = "\xee\x97\x83";        // U+E5C3 apps

// Every icon: its name as the layout files write it, and its glyph.
std::span<const std::pair<std::string_view, std::string_view>> all();
// The icon of a name as the layout files write it ("coin", "lock", ...); empty when unknown.
std::string_view byName(std::string_view name);

}  // namespace engine::UIIcons
