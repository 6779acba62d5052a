// The spawn data reader: JSON → spawn schedule and coin patterns with strict checks. A refusal is
// thrown inside the reader as (place, reason) and becomes the file's one message at the top.
#include "content/SpawnSettings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <utility>

#include "content/JsonReading.h"
#include "content/TrackDataWording.h"
#include "engine/core/Log.h"
#include "game/track/SpawnManager.h"

namespace content {

namespace {

using json::Fields;
using json::Json;
using json::number;
using json::refuse;

using track_data::describe;
using track_data::readText;
using track_data::wording;

// Distances and odds: any number up to a billion either way.
constexpr json::ReadFloat readFloat{.largest = 1e9, .booleans = wording.booleans};
constexpr json::ReadBoolean readBoolean{wording.booleans};

// Reads a whole number that fits 32 bits. A number written with a fraction, even 3.0, is refused
// because JSON parsing stores it as floating point.
int readInt(const Json& value, const std::string& place) {
    if (!value.is_number_integer()) refuse(place, "expected a whole number, found " + describe(value));
    // Whole numbers past the signed 64-bit range arrive unsigned; reading them signed would wrap.
    const bool huge = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX};
    // A huge number is replaced by INT64_MAX, which the range check below is sure to refuse.
    // Without this, 18446744073709551615 would turn into -1 and pass as an ordinary number.
    const int64_t read = huge ? INT64_MAX : value.get<int64_t>();
    // The message prints the value from the document, not the replacement used for the comparison.
    if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
        refuse(place, "the number " + value.dump() + " is out of range");
    return static_cast<int>(read);
}

// Maps a text to its enum value by exact, case-sensitive comparison. The list of valid names is
// put together first, so a refusal can show the choices. There is no return after refuse, so the
// function relies on refuse throwing.
template <class E, size_t N>
E readName(const Json& value, const std::string& place, const std::array<std::pair<const char*, E>, N>& names,
           const char* what) {
    std::string list;
    for (const auto& [name, e] : names)
        list += (list.empty() ? "" : ", ") + std::string(name);
    const std::string text = readText(value, place);
    for (const auto& [name, e] : names)
        if (text == name) return e;
    refuse(place, "unknown " + std::string(what) + " \"" + text + "\" (one of " + list + ")");
}

// The spellings the data file uses for "type". The array size must match the number of entries: a
// larger size would leave entries with a null name, which readName cannot turn into a string.
constexpr std::array<std::pair<const char*, PoolObjType>, 7> typeNames{{
    {"Turbo", PoolObjType::Turbo},
    {"Checkpoint", PoolObjType::Checkpoint},
    {"Opponent", PoolObjType::Opponent},
    {"Coin", PoolObjType::Coin},
    {"Opponent_Slow", PoolObjType::Opponent_Slow},
    {"Ramp", PoolObjType::Ramp},
    {"RampCoin", PoolObjType::RampCoin},
}};

// Lanes are written by name in the file, so the data does not depend on the numeric values of
// LaneID. The size rule of typeNames holds here too.
constexpr std::array<std::pair<const char*, PatternElement::LaneID>, 5> laneNames{{
    {"Left", PatternElement::LaneID::Left},
    {"MiddleLeft", PatternElement::LaneID::MiddleLeft},
    {"Middle", PatternElement::LaneID::Middle},
    {"MiddleRight", PatternElement::LaneID::MiddleRight},
    {"Right", PatternElement::LaneID::Right},
}};

// One direction's five spacing values, checked so that every checkpoint moves them towards the end.
void readSpacing(const Fields& f, const char* suffix, float& startMin, float& startMax, float& endMin,
                 float& endMax, float& delta) {
    // The suffix picks the direction: with "_F", key("startDistMin") gives "startDistMin_F". The
    // same function thus reads both sets of keys, and refusals name the full key.
    const std::string s(suffix);
    auto key = [&](const char* name) { return std::string(name) + s; };
    startMin = readFloat(f.required(key("startDistMin")), f.at(key("startDistMin")));
    startMax = readFloat(f.required(key("startDistMax")), f.at(key("startDistMax")));
    endMin = readFloat(f.required(key("endDistMin")), f.at(key("endDistMin")));
    endMax = readFloat(f.required(key("endDistMax")), f.at(key("endDistMax")));
    delta = readFloat(f.required(key("distDelta")), f.at(key("distDelta")));
    // Equal ends are allowed and give a fixed distance instead of a range.
    if (startMin > startMax)
        refuse(f.at(key("startDistMin")),
               "is above " + key("startDistMax") + " (" + number(startMin) + " > " + number(startMax) + ")");
    if (endMin > endMax)
        refuse(f.at(key("endDistMin")),
               "is above " + key("endDistMax") + " (" + number(endMin) + " > " + number(endMax) + ")");
    // Both ends must lie on the side that delta points to. With a start range of 100 to 200 and a
    // delta of -10, an end range of 50 to 120 passes, while 50 to 250 is refused because 250 is
    // above 200. A delta of 0 skips both tests, so the end range is then not compared with the
    // start range.
    if (delta < 0.0f && (endMin > startMin || endMax > startMax))
        refuse(f.at(key("distDelta")), "is negative but the end range lies above the start range");
    if (delta > 0.0f && (endMin < startMin || endMax < startMax))
        refuse(f.at(key("distDelta")), "is positive but the end range lies below the start range");
}

// Reads one spawn list entry. The spacing of both directions is required and checked even when the
// entry is marked ignore, so switching it on later cannot bring in unchecked numbers.
SpawnObj readEntry(const Json& value, const std::string& place) {
    const Fields f(value, place,
                   {"about", "type", "priority", "ignore", "startDistMin_F", "startDistMax_F", "endDistMin_F",
                    "endDistMax_F", "distDelta_F", "startDistMin_BS", "startDistMax_BS", "endDistMin_BS",
                    "endDistMax_BS", "distDelta_BS"},
                   wording);
    // The note is read just to check that it is text; the value is not kept.
    if (const Json* about = f.find("about")) readText(*about, f.at("about"));
    SpawnObj entry;
    entry.type = readName(f.required("type"), f.at("type"), typeNames, "kind");
    entry.priority = readInt(f.required("priority"), f.at("priority"));
    if (entry.priority < 0)
        refuse(f.at("priority"), "must be 0 or more, found " + std::to_string(entry.priority));
    f.optional("ignore", entry.ignore, readBoolean);
    readSpacing(f, "_F", entry.startDistMin_F, entry.startDistMax_F, entry.endDistMin_F, entry.endDistMax_F,
                entry.distDelta_F);
    readSpacing(f, "_BS", entry.startDistMin_BS, entry.startDistMax_BS, entry.endDistMin_BS,
                entry.endDistMax_BS, entry.distDelta_BS);
    return entry;
}

// Reads one coin pattern by itself. Rules that span several patterns, unique names and the sum of
// the odds, are checked in read.
SpawnPattern readPattern(const Json& value, const std::string& place) {
    const Fields f(value, place, {"name", "oddsPerCent", "elements"}, wording);
    SpawnPattern pattern;
    pattern.name = readText(f.required("name"), f.at("name"));
    if (pattern.name.empty()) refuse(f.at("name"), "must not be empty");
    pattern.oddsPerCent = readFloat(f.required("oddsPerCent"), f.at("oddsPerCent"));
    // Both ends pass, so a pattern with odds of 0 is accepted and stays in the list.
    if (pattern.oddsPerCent < 0.0f || pattern.oddsPerCent > 100.0f)
        refuse(f.at("oddsPerCent"), "must be from 0 to 100, found " + number(pattern.oddsPerCent));
    const Json& elements = f.required("elements");
    if (!elements.is_array()) refuse(f.at("elements"), "expected a list, found " + describe(elements));
    if (elements.empty()) refuse(f.at("elements"), "a pattern needs at least one coin");
    // Limits the length before the loop, so an overlong list is refused before its elements are
    // read.
    json::requireAtMost(elements, f.at("elements"));
    // Elements keep the order of the file; their pos values are not compared with one another, so
    // neither sorting nor distinct positions are guaranteed to later code.
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string at = json::element(f.at("elements"), i);
        const Fields e(elements[i], at, {"pos", "laneId"}, wording);
        PatternElement element;
        element.pos = readFloat(e.required("pos"), e.at("pos"));
        element.laneId = readName(e.required("laneId"), e.at("laneId"), laneNames, "lane");
        pattern.elements.push_back(element);
    }
    return pattern;
}

// Reads the whole document in two stages: first the fields one by one, then the rules that tie the
// spawn list and the patterns together. The second stage needs both lists complete, so it has to
// stay at the end.
SpawnSettings::Data read(const Json& root) {
    const Fields f(root, "", {"about", "spawnDist", "checkpointEndOffset", "spawnList", "patternList"},
                   wording);
    if (const Json* about = f.find("about")) readText(*about, f.at("about"));
    SpawnSettings::Data data;
    // A missing key leaves the default of Data in place; the check applies to a value given in the
    // file.
    if (const Json* v = f.find("spawnDist")) {
        data.spawnDist = readFloat(*v, f.at("spawnDist"));
        if (data.spawnDist <= 0.0f) refuse(f.at("spawnDist"), "must be above 0");
    }
    if (const Json* v = f.find("checkpointEndOffset")) {
        data.checkpointEndOffset = readFloat(*v, f.at("checkpointEndOffset"));
        if (data.checkpointEndOffset < 0.0f) refuse(f.at("checkpointEndOffset"), "must be 0 or more");
    }

    const Json& list = f.required("spawnList");
    if (!list.is_array()) refuse("spawnList", "expected a list, found " + describe(list));
    json::requireAtMost(list, "spawnList");
    for (size_t i = 0; i < list.size(); ++i)
        data.spawnList.push_back(readEntry(list[i], json::element("spawnList", i)));

    // The pattern list may be missing altogether; whether that is acceptable depends on the Coin
    // entries, checked further down.
    if (const Json* patterns = f.find("patternList")) {
        if (!patterns->is_array()) refuse("patternList", "expected a list, found " + describe(*patterns));
        json::requireAtMost(*patterns, "patternList");
        std::set<std::string> names;
        float odds = 0.0f;
        for (size_t i = 0; i < patterns->size(); ++i) {
            const std::string place = json::element("patternList", i);
            data.patternList.push_back(readPattern((*patterns)[i], place));
            // insert reports false for a name already in the set, so the later of two equal names
            // is the one refused.
            if (!names.insert(data.patternList.back().name).second)
                refuse(place + ".name",
                       "\"" + data.patternList.back().name + "\" is used by an earlier pattern");
            odds += data.patternList.back().oddsPerCent;
        }
        // The small margin absorbs float rounding: odds such as 33.3, 33.3 and 33.4 may sum to a
        // hair above 100 and should still pass. A sum below 100 is accepted as it is.
        if (odds > 100.0f + 1e-3f)
            refuse("patternList", "the odds add up to " + number(odds) +
                                      " per cent: the patterns past 100 would never be laid");
    }

    // Looks for an entry of the given type. With placeable true, entries marked ignore do not
    // count; with false, their presence is enough.
    auto has = [&](PoolObjType type, bool placeable) {
        return std::any_of(data.spawnList.begin(), data.spawnList.end(),
                           [&](const SpawnObj& e) { return e.type == type && (!placeable || !e.ignore); });
    };
    // An active Ramp is satisfied by a RampCoin entry that is marked ignore, since the entry just
    // has to exist. If the Ramp itself is ignored, no RampCoin is needed.
    if (has(PoolObjType::Ramp, true) && !has(PoolObjType::RampCoin, false))
        refuse("spawnList", "a Ramp entry needs a RampCoin entry for the coins of its run-up");
    // An ignored Coin entry does not ask for patterns, so such a file may leave patternList out.
    if (has(PoolObjType::Coin, true) && data.patternList.empty())
        refuse("patternList", "a Coin entry is placed by pattern, but there are no patterns");
    // Here an ignored entry is not enough. This also refuses an empty spawnList, which passes the
    // loop above without complaint.
    if (!has(PoolObjType::Checkpoint, true))
        refuse("spawnList", "no Checkpoint entry: the race could never gain time");
    // Opponent_Slow does not count as an Opponent. An ignored entry does, so a file can keep
    // opponents out of the schedule and still meet this rule.
    if (!has(PoolObjType::Opponent, false))
        refuse("spawnList", "no Opponent entry (the tutorial lays opponents)");
    if (!has(PoolObjType::Turbo, false))
        refuse("spawnList", "no Turbo entry (the tutorial lays turbo items)");
    return data;
}

}  // namespace

// result.data is assigned after read has returned, so a refusal anywhere in it leaves no partly
// read data in the result.
SpawnSettings::Result SpawnSettings::parse(std::string_view text, const std::string& fileName) {
    return json::parseResult<Result>(
        text, fileName, json::DuplicatePlace::Path,
        [](const Json& document, Result& result) { result.data = read(document); });
}

SpawnSettings::Result SpawnSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &SpawnSettings::parse);
}

// Copies the data without checking it, so it should come from a successful parse. The spawn list
// goes through its setter while the other fields are assigned directly.
void SpawnSettings::apply(const Data& data, SpawnManager& spawner) {
    spawner.setSpawnList(data.spawnList);
    spawner.patternList = data.patternList;
    spawner.spawnDist = data.spawnDist;
    spawner.checkpointEndOffset = data.checkpointEndOffset;
}

// Loads and applies in one call. On failure the message is both logged and returned, and the
// spawner keeps the values it had, because apply runs after the result has been found good.
std::optional<std::string> SpawnSettings::loadInto(const std::filesystem::path& file, SpawnManager& spawner) {
    const Result result = loadFile(file);
    if (!result.ok()) {
        engine::log().error("{}", result.error);
        return result.error;
    }
    apply(*result.data, spawner);
    return std::nullopt;
}

}  // namespace content
