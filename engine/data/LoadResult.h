// What a data file's loader hands back: the settings it read, or the file's one refusal message.
// Kept apart from the JSON reader so the loaders' headers stay free of the JSON library.
#pragma once

#include <optional>
#include <string>

namespace engine::json {

template <class Settings>
struct LoadResult {
    std::optional<Settings> settings;  // set on success
    std::string error;                 // the one refusal message on failure

    bool ok() const { return settings.has_value(); }
};

}  // namespace engine::json
