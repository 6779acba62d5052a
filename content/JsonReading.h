// content's data loaders read their files through the engine's strict JSON reader, as content::json.
#pragma once

#include "engine/data/JsonReading.h"

namespace content {
namespace json = engine::json;
}  // namespace content
