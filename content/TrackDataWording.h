// How the track and spawn readers word a refusal: a wrong boolean is named by its kind only, and no
// nearest key is suggested.
#pragma once

#include <string>

#include "content/JsonReading.h"

namespace content::track_data {

inline constexpr json::Wording wording{.booleans = json::Booleans::KindOnly};

inline std::string describe(const json::Json& value) {
    return json::describe(value, wording.booleans);
}

inline constexpr json::ReadText readText{wording.booleans};

}  // namespace content::track_data
