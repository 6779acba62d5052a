// The track's scene data (data/track.json): the pools of road objects, the themes of road blocks,
// the surface materials of the blocks and the scenery props that follow the player. Names only:
// the content layer defines the templates these names refer to.
#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadResult.h"
#include "game/track/PoolManager.h"
#include "game/track/TrackGenerator.h"

namespace content {

// The format. One JSON object:
//
//   about          text, optional: what the file is for; not read by the game
//   pools          list, required: one entry per pooled kind; every kind the spawner asks for
//                  (Turbo, Checkpoint, Opponent, Coin, Opponent_Slow, Ramp, RampCoin) must be there
//     type         the PoolObjType name, required; not None; each kind once
//     templates    list, required, not empty, in the order the copies are made
//       template   text, required, not empty: the name of a scene template
//       amount     whole number, required, 0 or more: copies made while loading
//   themes         list, required: one entry per theme; every theme but None must be there
//     theme        the ThemeId name, required; not None; each theme once
//     templates    list, required, not empty
//       template   text, required, not empty: the name of a block template
//       length     number, required, above 0: the block's real extent along z, world units; the
//                  block spans z = 0 .. length from its origin
//       amount     whole number, required, 0 or more: copies made when the scene starts
//       materials  list of texts, optional: the surface materials a TrackRandomMaterial on the
//                  block draws from; a template used twice must give the same list both times
//   props          list, optional: scenery that keeps its distance ahead of the player
//     template     text, required, not empty
//     posFromPlayer [x, y, z], required: world x and y, z ahead of the player
//
// Refused, with "<file>: <place>: <what is wrong>" (the place a path such as
// pools[2].templates[0].amount): text that is not JSON, a key given twice, an unknown key, a value
// of the wrong type, an unknown kind or theme name, a missing required key, and every rule above.
class TrackSettings {
public:
    struct Prop {
        std::string templateName;
        glm::vec3 posFromPlayer{10.0f, 10.0f, 10.0f};
    };

    using Result = engine::json::LoadResult<TrackSettings>;

    std::vector<PoolManager::PoolData> poolList;       // for PoolManager::poolList
    std::vector<TrackGenerator::ThemeData> themeList;  // for TrackGenerator::themeList
    // Block template name → the materials its TrackRandomMaterial draws from (only templates that
    // give a list).
    std::map<std::string, std::vector<std::string>> blockMaterials;
    std::vector<Prop> props;  // each becomes an object with an AtrezoFollow

    // Every template name used, each once, in the order of first use: what the content layer
    // must define before the pools and themes fill.
    std::vector<std::string> templateNames() const;
    // "<place>: unknown template \"name\"" for the first template name `defined` does not know.
    std::optional<std::string> unknownTemplate(const std::function<bool(const std::string&)>& defined) const;

    // Reads and checks a file; the file's path as given names it in messages.
    static Result loadFile(const std::filesystem::path& file);
    // Checks text already read; `fileName` names it in messages.
    static Result parse(std::string_view text, const std::string& fileName);
    // The app's entry: the settings, or nothing after logging the one refusal message.
    static std::optional<TrackSettings> load(const std::filesystem::path& file);
};

}  // namespace content
