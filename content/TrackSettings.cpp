// The track data reader: JSON → pool entries, themes, block materials and props, with strict
// checks. A refusal is thrown inside the reader and becomes the file's one message at the top.
#include "content/TrackSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/JsonReading.h"
#include "content/RoadSurfaces.h"
#include "content/TrackDataWording.h"
#include "engine/core/Log.h"
#include "game/track/PoolObjTypeName.h"
#include "game/track/ThemeName.h"

namespace content {

namespace {

using json::Fields;
using json::Json;
using json::refuse;

using track_data::describe;
using track_data::readText;
using track_data::wording;

// Puts ", " before each name once the text is no longer empty, so two names give "A, B", one name
// stands alone and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Copies are made up front, each a whole object tree: the shipped track makes 64 in all.
constexpr int mostCopies = 500;        // of one template
// Applied by readSettings once pools and themes are both read, since neither list alone shows the
// total. Four templates of 500 copies reach 2000 exactly and still pass.
constexpr int mostCopiesInAll = 2000;  // of every pool and theme together

// Hands back the same list it was given, so a caller can check and bind it in one expression. The
// reference points into the parsed document and must not outlive it.
const Json& readList(const Json& value, const std::string& place, bool mayBeEmpty) {
    if (!value.is_array()) refuse(place, "expected a list, found " + describe(value));
    if (!mayBeEmpty && value.empty()) refuse(place, "the list is empty");
    json::requireAtMost(value, place);
    return value;
}

// The place passed in goes unchanged into the refusal, so callers give the full path of the key or
// list element being read.
std::string readName(const Json& value, const std::string& place) {
    std::string text = readText(value, place);
    if (text.empty()) refuse(place, "the text is empty");
    return text;
}

// The result lies in 0..mostCopies. Zero is a valid amount: the entry stays in its list but adds
// nothing to the total of copies.
int readAmount(const Json& value, const std::string& place) {
    // The test is on the JSON number's stored type, not its value, so 4 is accepted while 4.0 is
    // refused as a fraction type.
    if (!value.is_number_integer() && !value.is_number_unsigned())
        refuse(place, "expected a whole number, found " + describe(value));
    // Has to come before the signed read below: 18446744073709551615 read as int64_t would turn
    // into -1 and be refused as "below 0", a misleading message.
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        refuse(place, "the number " + value.dump() + " is out of range");
    const int64_t read = value.get<int64_t>();
    if (read < 0) refuse(place, "the amount " + value.dump() + " is below 0");
    if (read > mostCopies)
        refuse(place, "the amount " + value.dump() + " is above the " + std::to_string(mostCopies) +
                          " copies one template may have");
    // Only 0..500 gets this far, so narrowing to int loses nothing.
    return static_cast<int>(read);
}

// The value is read as a double so that its size can be tested before narrowing: 1e39 is finite as
// a double but beyond the largest float, and is refused rather than converted. Zero and negative
// lengths are refused too, as a block must take up some of the road.
float readLength(const Json& value, const std::string& place) {
    if (!value.is_number()) refuse(place, "expected a number, found " + describe(value));
    const double read = value.get<double>();
    if (!std::isfinite(read) || read > std::numeric_limits<float>::max())
        refuse(place, "the number " + value.dump() + " is out of range");
    if (read <= 0.0) refuse(place, "the length " + value.dump() + " is not above 0");
    return static_cast<float>(read);
}

// Exactly three coordinates are needed; their sign is free. A wrong list is refused at the
// position's own place, a wrong coordinate at its index, so a bad y is reported at
// posFromPlayer[1].
glm::vec3 readPosition(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3)
        refuse(place, "expected a position [x, y, z], found " + describe(value));
    glm::vec3 position;
    for (size_t i = 0; i < 3; ++i) {
        const Json& coordinate = value[i];
        if (!coordinate.is_number() || !std::isfinite(coordinate.get<double>()))
            refuse(json::element(place, i), "expected a number, found " + describe(coordinate));
        position[static_cast<glm::length_t>(i)] = coordinate.get<float>();
    }
    return position;
}

// Two refusals keep the causes apart: a name the lookup does not know, and None, which is a value
// of the enum but has no objects to pool.
PoolObjType readKind(const Json& value, const std::string& place) {
    const std::string name = readName(value, place);
    const auto kind = poolObjTypeFromName(name);
    if (!kind) refuse(place, "unknown kind \"" + name + "\"");
    if (*kind == PoolObjType::None) refuse(place, "None is never pooled");
    return *kind;
}

// Works as readKind does, with None refused separately from an unknown name. The completeness
// check in readThemes depends on None never getting through here.
ThemeId readTheme(const Json& value, const std::string& place) {
    const std::string name = readName(value, place);
    const auto theme = themeFromName(name);
    if (!theme) refuse(place, "unknown theme \"" + name + "\"");
    if (*theme == ThemeId::None) refuse(place, "None is never used for blocks");
    return *theme;
}

// Appends one pool for each list element, in file order. unknownTemplate later rebuilds places
// from these indexes, so skipping or reordering entries here would make its messages point at the
// wrong entry.
void readPools(const Json& list, const std::string& place, TrackSettings& settings) {
    readList(list, place, false);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entryPlace = json::element(place, i);
        Fields entry(list[i], entryPlace, {"type", "templates"}, wording);
        PoolManager::PoolData pool;
        pool.type = readKind(entry.required("type"), entry.at("type"));
        // The new pool is not in the list yet, so it is compared with earlier entries only and the
        // refusal names the later of the two. If entries 0 and 3 are both Coin, the place is
        // pools[3].type.
        for (const auto& earlier : settings.poolList)
            if (earlier.type == pool.type)
                refuse(entry.at("type"),
                       "the kind " + std::string(poolObjTypeName(pool.type)) + " is given twice");
        const Json& templates = readList(entry.required("templates"), entry.at("templates"), false);
        for (size_t t = 0; t < templates.size(); ++t) {
            Fields item(templates[t], json::element(entry.at("templates"), t), {"template", "amount"},
                        wording);
            // Braces evaluate their parts from left to right, so when both keys are faulty the
            // template is the one reported.
            pool.templates.push_back({readName(item.required("template"), item.at("template")),
                                      readAmount(item.required("amount"), item.at("amount"))});
        }
        settings.poolList.push_back(std::move(pool));
    }
    // Can only run after the loop, as a required kind may stand in any entry. It asks for a pool
    // of the kind, not for copies: a pool whose amounts are all 0 still counts as present. The
    // refusal names the whole list, because there is no entry to point at.
    for (PoolObjType kind :
         {PoolObjType::Turbo, PoolObjType::Checkpoint, PoolObjType::Opponent, PoolObjType::Coin,
          PoolObjType::Opponent_Slow, PoolObjType::Ramp, PoolObjType::RampCoin}) {
        const bool present = std::any_of(settings.poolList.begin(), settings.poolList.end(),
                                         [kind](const auto& pool) { return pool.type == kind; });
        if (!present) refuse(place, "no pool for the kind " + std::string(poolObjTypeName(kind)));
    }
}

// Fills two members at once: themeList gets the blocks by theme, while blockMaterials gets the
// surfaces by template name, shared by all themes.
void readThemes(const Json& list, const std::string& place, TrackSettings& settings) {
    readList(list, place, false);
    for (size_t i = 0; i < list.size(); ++i) {
        Fields entry(list[i], json::element(place, i), {"theme", "templates"}, wording);
        TrackGenerator::ThemeData theme;
        theme.themeID = readTheme(entry.required("theme"), entry.at("theme"));
        for (const auto& earlier : settings.themeList)
            if (earlier.themeID == theme.themeID)
                refuse(entry.at("theme"),
                       "the theme " + std::string(themeName(theme.themeID)) + " is given twice");
        const Json& templates = readList(entry.required("templates"), entry.at("templates"), false);
        for (size_t t = 0; t < templates.size(); ++t) {
            Fields item(templates[t], json::element(entry.at("templates"), t),
                        {"template", "length", "amount", "materials"}, wording);
            TrackGenerator::ThemeData::TemplateData block;
            block.templateName = readName(item.required("template"), item.at("template"));
            block.length = readLength(item.required("length"), item.at("length"));
            block.amount = readAmount(item.required("amount"), item.at("amount"));
            // Without the key, this entry adds nothing to blockMaterials. A list that is given
            // must hold at least one name, so no template is ever mapped to an empty list.
            if (const Json* materials = item.find("materials")) {
                const Json& names = readList(*materials, item.at("materials"), false);
                std::vector<std::string> read;
                for (size_t m = 0; m < names.size(); ++m) {
                    const std::string where = json::element(item.at("materials"), m);
                    // The name is stored before it is checked, and the check and its message both
                    // use read.back(). An unknown one throws, so the partly filled list is never
                    // kept.
                    read.push_back(readName(names[m], where));
                    if (!RoadSurfaces::material(read.back()))
                        refuse(where, "\"" + read.back() + "\" is not a road surface (" +
                                          joined(RoadSurfaces::names()) + ")");
                }
                // emplace leaves an existing entry alone and returns it, so a repeated template is
                // compared with the list stored first. The comparison includes order: ["A", "B"]
                // followed by ["B", "A"] is refused. The list is passed as a copy, which keeps it
                // whole for that comparison.
                auto [known, added] = settings.blockMaterials.emplace(block.templateName, read);
                if (!added && known->second != read)
                    refuse(item.at("materials"),
                           "the template \"" + block.templateName + "\" was given other materials before");
            }
            theme.templates.push_back(std::move(block));
        }
        settings.themeList.push_back(std::move(theme));
    }
    // Relies on the theme ids running without gaps from 1 to ThemeIdCount - 1, with None outside
    // that range. Since readTheme refuses None, no file could pass if None fell inside it. A new
    // theme id therefore makes every track file need an entry for it.
    for (int value = 1; value < ThemeIdCount; ++value) {
        const auto id = static_cast<ThemeId>(value);
        const bool present = std::any_of(settings.themeList.begin(), settings.themeList.end(),
                                         [id](const auto& theme) { return theme.themeID == id; });
        if (!present) refuse(place, "no blocks for the theme " + std::string(themeName(id)));
    }
}

// The only list here that may be empty. The same template may appear several times, each time as a
// prop of its own with its own position.
void readProps(const Json& list, const std::string& place, TrackSettings& settings) {
    readList(list, place, true);
    for (size_t i = 0; i < list.size(); ++i) {
        Fields entry(list[i], json::element(place, i), {"template", "posFromPlayer"}, wording);
        settings.props.push_back({readName(entry.required("template"), entry.at("template")),
                                  readPosition(entry.required("posFromPlayer"), entry.at("posFromPlayer"))});
    }
}

// The first refusal thrown ends the reading, so pools are reported before themes, themes before
// the total and the total before props. The settings are a local object, so a refusal discards
// whatever was already filled in.
TrackSettings readSettings(const Json& document) {
    Fields top(document, "", {"about", "pools", "themes", "props"}, wording);
    // Read only to check that it is text; the result is dropped.
    if (const Json* about = top.find("about")) readText(*about, top.at("about"));
    TrackSettings settings;
    readPools(top.required("pools"), "pools", settings);
    readThemes(top.required("themes"), "themes", settings);
    // Props have no amount and are not counted. Five templates of 400 copies make 2000 and pass;
    // one copy more is refused.
    int copies = 0;
    for (const auto& pool : settings.poolList)
        for (const auto& entry : pool.templates)
            copies += entry.amount;
    for (const auto& theme : settings.themeList)
        for (const auto& entry : theme.templates)
            copies += entry.amount;
    if (copies > mostCopiesInAll)
        refuse("(top level)", "the pools and themes ask for " + std::to_string(copies) +
                                  " copies, more than the " + std::to_string(mostCopiesInAll) + " allowed");
    if (const Json* props = top.find("props")) readProps(*props, "props", settings);
    return settings;
}

}  // namespace

// Goes through pools, then themes, then props. Searching the result for each name keeps the order
// of first use, which a sorted set would lose: B, A, B gives B, A.
std::vector<std::string> TrackSettings::templateNames() const {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const auto& pool : poolList)
        for (const auto& entry : pool.templates)
            add(entry.templateName);
    for (const auto& theme : themeList)
        for (const auto& entry : theme.templates)
            add(entry.templateName);
    for (const Prop& prop : props)
        add(prop.templateName);
    return names;
}

// Kept apart from parsing because only the caller can tell which templates exist. It stops at the
// first unknown name, in the order pools, themes, props. The places match the file because the
// readers keep one entry per list element: the first template of the third pool is reported at
// pools[2].templates[0].template. The message carries no file name.
std::optional<std::string> TrackSettings::unknownTemplate(
    const std::function<bool(const std::string&)>& defined) const {
    const auto unknown = [](const std::string& place, const std::string& name) {
        return place + ": unknown template \"" + name + "\"";
    };
    for (size_t i = 0; i < poolList.size(); ++i)
        for (size_t t = 0; t < poolList[i].templates.size(); ++t)
            if (!defined(poolList[i].templates[t].templateName))
                return unknown(json::element(json::element("pools", i) + ".templates", t) + ".template",
                               poolList[i].templates[t].templateName);
    for (size_t i = 0; i < themeList.size(); ++i)
        for (size_t t = 0; t < themeList[i].templates.size(); ++t)
            if (!defined(themeList[i].templates[t].templateName))
                return unknown(json::element(json::element("themes", i) + ".templates", t) + ".template",
                               themeList[i].templates[t].templateName);
    for (size_t i = 0; i < props.size(); ++i)
        if (!defined(props[i].templateName))
            return unknown(json::element("props", i) + ".template", props[i].templateName);
    return std::nullopt;
}

// The settings are assigned only when readSettings returns, so a refused text never leaves
// half-read settings in the result.
TrackSettings::Result TrackSettings::parse(std::string_view text, const std::string& fileName) {
    return json::parseResult<Result>(
        text, fileName, json::DuplicatePlace::Path,
        [](const Json& document, Result& result) { result.settings = readSettings(document); });
}

// Passes parse on as the step for the text, so a file and a text given directly go through the
// same checks.
TrackSettings::Result TrackSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &TrackSettings::parse);
}

std::optional<TrackSettings> TrackSettings::load(const std::filesystem::path& file) {
    Result result = loadFile(file);
    if (!result.ok()) {
        engine::log().error("Track data refused: {}", result.error);
        return std::nullopt;
    }
    // The move is needed because a member of a local object is not moved by a plain return;
    // without it every list would be copied.
    return std::move(result.settings);
}

}  // namespace content
