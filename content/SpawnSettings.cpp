// The spawn data reader: JSON → spawn schedule and coin patterns with strict checks. A refusal is
// thrown inside the reader as (place, reason) and becomes the file's one message at the top.
#include "content/SpawnSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "game/track/SpawnManager.h"

namespace content {

namespace {

using Json = nlohmann::ordered_json;

struct Refusal {
    std::string place;
    std::string reason;
};

[[noreturn]] void refuse(std::string place, std::string reason) {
    throw Refusal{std::move(place), std::move(reason)};
}

std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a text (\"" + value.get<std::string>() + "\")";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "the number " + value.dump();
    }
}

std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// One JSON object: refuses keys it does not accept, names missing required ones.
class Fields {
public:
    Fields(const Json& object, std::string objectPlace, std::initializer_list<std::string_view> keys)
        : node(object), place(std::move(objectPlace)), accepted(keys) {
        if (!node.is_object()) refuse(shown(), "expected an object, found " + describe(node));
        for (const auto& item : node.items())
            if (std::find(accepted.begin(), accepted.end(), item.key()) == accepted.end())
                refuse(at(item.key()), "unknown key");
    }
    std::string at(std::string_view key) const {
        return place.empty() ? std::string(key) : place + "." + std::string(key);
    }
    std::string shown() const { return place.empty() ? "(top level)" : place; }
    const Json* find(std::string_view key) const {
        const auto found = node.find(std::string(key));
        return found == node.end() ? nullptr : &*found;
    }
    const Json& required(std::string_view key) const {
        const Json* value = find(key);
        if (value == nullptr) refuse(shown(), "missing required key \"" + std::string(key) + "\"");
        return *value;
    }

private:
    const Json& node;
    std::string place;
    std::vector<std::string_view> accepted;
};

float readFloat(const Json& value, const std::string& place) {
    if (!value.is_number()) refuse(place, "expected a number, found " + describe(value));
    const double read = value.get<double>();
    if (!std::isfinite(read) || std::fabs(read) > 1e9)
        refuse(place, "the number " + value.dump() + " is out of range");
    return static_cast<float>(read);
}

int readInt(const Json& value, const std::string& place) {
    if (!value.is_number_integer()) refuse(place, "expected a whole number, found " + describe(value));
    const auto read = value.get<int64_t>();
    if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
        refuse(place, "the number " + value.dump() + " is out of range");
    return static_cast<int>(read);
}

std::string readText(const Json& value, const std::string& place) {
    if (!value.is_string()) refuse(place, "expected a text, found " + describe(value));
    return value.get<std::string>();
}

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

constexpr std::array<std::pair<const char*, PoolObjType>, 7> typeNames{{
    {"Turbo", PoolObjType::Turbo},
    {"Checkpoint", PoolObjType::Checkpoint},
    {"Opponent", PoolObjType::Opponent},
    {"Coin", PoolObjType::Coin},
    {"Opponent_Slow", PoolObjType::Opponent_Slow},
    {"Ramp", PoolObjType::Ramp},
    {"RampCoin", PoolObjType::RampCoin},
}};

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
    const std::string s(suffix);
    auto key = [&](const char* name) { return std::string(name) + s; };
    startMin = readFloat(f.required(key("startDistMin")), f.at(key("startDistMin")));
    startMax = readFloat(f.required(key("startDistMax")), f.at(key("startDistMax")));
    endMin = readFloat(f.required(key("endDistMin")), f.at(key("endDistMin")));
    endMax = readFloat(f.required(key("endDistMax")), f.at(key("endDistMax")));
    delta = readFloat(f.required(key("distDelta")), f.at(key("distDelta")));
    if (startMin > startMax)
        refuse(f.at(key("startDistMin")),
               "is above " + key("startDistMax") + " (" + number(startMin) + " > " + number(startMax) + ")");
    if (endMin > endMax)
        refuse(f.at(key("endDistMin")),
               "is above " + key("endDistMax") + " (" + number(endMin) + " > " + number(endMax) + ")");
    if (delta < 0.0f && (endMin > startMin || endMax > startMax))
        refuse(f.at(key("distDelta")), "is negative but the end range lies above the start range");
    if (delta > 0.0f && (endMin < startMin || endMax < startMax))
        refuse(f.at(key("distDelta")), "is positive but the end range lies below the start range");
}

SpawnObj readEntry(const Json& value, const std::string& place) {
    const Fields f(value, place,
                   {"about", "type", "priority", "ignore", "startDistMin_F", "startDistMax_F", "endDistMin_F",
                    "endDistMax_F", "distDelta_F", "startDistMin_BS", "startDistMax_BS", "endDistMin_BS",
                    "endDistMax_BS", "distDelta_BS"});
    if (const Json* about = f.find("about")) readText(*about, f.at("about"));
    SpawnObj entry;
    entry.type = readName(f.required("type"), f.at("type"), typeNames, "kind");
    entry.priority = readInt(f.required("priority"), f.at("priority"));
    if (entry.priority < 0)
        refuse(f.at("priority"), "must be 0 or more, found " + std::to_string(entry.priority));
    if (const Json* ignore = f.find("ignore")) {
        if (!ignore->is_boolean()) refuse(f.at("ignore"), "expected a boolean, found " + describe(*ignore));
        entry.ignore = ignore->get<bool>();
    }
    readSpacing(f, "_F", entry.startDistMin_F, entry.startDistMax_F, entry.endDistMin_F, entry.endDistMax_F,
                entry.distDelta_F);
    readSpacing(f, "_BS", entry.startDistMin_BS, entry.startDistMax_BS, entry.endDistMin_BS,
                entry.endDistMax_BS, entry.distDelta_BS);
    return entry;
}

SpawnPattern readPattern(const Json& value, const std::string& place) {
    const Fields f(value, place, {"name", "oddsPerCent", "elements"});
    SpawnPattern pattern;
    pattern.name = readText(f.required("name"), f.at("name"));
    if (pattern.name.empty()) refuse(f.at("name"), "must not be empty");
    pattern.oddsPerCent = readFloat(f.required("oddsPerCent"), f.at("oddsPerCent"));
    if (pattern.oddsPerCent < 0.0f || pattern.oddsPerCent > 100.0f)
        refuse(f.at("oddsPerCent"), "must be from 0 to 100, found " + number(pattern.oddsPerCent));
    const Json& elements = f.required("elements");
    if (!elements.is_array()) refuse(f.at("elements"), "expected a list, found " + describe(elements));
    if (elements.empty()) refuse(f.at("elements"), "a pattern needs at least one coin");
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string at = f.at("elements") + "[" + std::to_string(i) + "]";
        const Fields e(elements[i], at, {"pos", "laneId"});
        PatternElement element;
        element.pos = readFloat(e.required("pos"), e.at("pos"));
        element.laneId = readName(e.required("laneId"), e.at("laneId"), laneNames, "lane");
        pattern.elements.push_back(element);
    }
    return pattern;
}

SpawnSettings::Data read(const Json& root) {
    const Fields f(root, "", {"about", "spawnDist", "checkpointEndOffset", "spawnList", "patternList"});
    if (const Json* about = f.find("about")) readText(*about, f.at("about"));
    SpawnSettings::Data data;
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
    for (size_t i = 0; i < list.size(); ++i)
        data.spawnList.push_back(readEntry(list[i], "spawnList[" + std::to_string(i) + "]"));

    if (const Json* patterns = f.find("patternList")) {
        if (!patterns->is_array()) refuse("patternList", "expected a list, found " + describe(*patterns));
        std::set<std::string> names;
        float odds = 0.0f;
        for (size_t i = 0; i < patterns->size(); ++i) {
            const std::string place = "patternList[" + std::to_string(i) + "]";
            data.patternList.push_back(readPattern((*patterns)[i], place));
            if (!names.insert(data.patternList.back().name).second)
                refuse(place + ".name",
                       "\"" + data.patternList.back().name + "\" is used by an earlier pattern");
            odds += data.patternList.back().oddsPerCent;
        }
        if (odds > 100.0f + 1e-3f)
            refuse("patternList", "the odds add up to " + number(odds) +
                                      " per cent: the patterns past 100 would never be laid");
    }

    auto has = [&](PoolObjType type, bool placeable) {
        return std::any_of(data.spawnList.begin(), data.spawnList.end(),
                           [&](const SpawnObj& e) { return e.type == type && (!placeable || !e.ignore); });
    };
    if (has(PoolObjType::Ramp, true) && !has(PoolObjType::RampCoin, false))
        refuse("spawnList", "a Ramp entry needs a RampCoin entry for the coins of its run-up");
    if (has(PoolObjType::Coin, true) && data.patternList.empty())
        refuse("patternList", "a Coin entry is placed by pattern, but there are no patterns");
    if (!has(PoolObjType::Checkpoint, true))
        refuse("spawnList", "no Checkpoint entry: the race could never gain time");
    if (!has(PoolObjType::Opponent, false))
        refuse("spawnList", "no Opponent entry (the tutorial lays opponents)");
    if (!has(PoolObjType::Turbo, false))
        refuse("spawnList", "no Turbo entry (the tutorial lays turbo items)");
    return data;
}

// Notes the place of the first key given twice in one object (JSON readers keep one silently).
class DuplicateKeys {
public:
    bool seen(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            stack.push_back({event == Event::array_start, 0, {}, {}});
        } else if (event == Event::key) {
            Frame& frame = stack.back();
            frame.key = parsed.get<std::string>();
            if (!frame.keys.insert(frame.key).second && !first) first = place();
        } else {
            if (event != Event::value) stack.pop_back();
            if (!stack.empty() && stack.back().array) ++stack.back().index;
        }
        return true;
    }
    const std::optional<std::string>& duplicate() const { return first; }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
        std::set<std::string> keys;
    };
    std::string place() const {
        std::string path;
        for (const Frame& frame : stack)
            path +=
                frame.array ? "[" + std::to_string(frame.index) + "]" : (path.empty() ? "" : ".") + frame.key;
        return path;
    }
    std::vector<Frame> stack;
    std::optional<std::string> first;
};

}  // namespace

SpawnSettings::Result SpawnSettings::parse(std::string_view text, const std::string& fileName) {
    Result result;
    DuplicateKeys duplicates;
    try {
        const Json root = Json::parse(text.begin(), text.end(),
                                      [&duplicates](int, Json::parse_event_t event, Json& parsed) {
                                          return duplicates.seen(event, parsed);
                                      });
        if (duplicates.duplicate()) refuse(*duplicates.duplicate(), "the key is given twice");
        result.data = read(root);
    } catch (const Refusal& refusal) {
        result.error = fileName + ": " + refusal.place + ": " + refusal.reason;
    } catch (const Json::exception& error) {
        result.error = fileName + ": (top level): not valid JSON: " + error.what();
    }
    return result;
}

SpawnSettings::Result SpawnSettings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.error = file.string() + ": (top level): cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

void SpawnSettings::apply(const Data& data, SpawnManager& spawner) {
    spawner.setSpawnList(data.spawnList);
    spawner.patternList = data.patternList;
    spawner.spawnDist = data.spawnDist;
    spawner.checkpointEndOffset = data.checkpointEndOffset;
}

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
