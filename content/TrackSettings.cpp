// The track data reader: JSON → pool entries, themes, block materials and props, with strict
// checks. A refusal is thrown inside the reader and becomes the file's one message at the top.
#include "content/TrackSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "game/track/PoolObjTypeName.h"
#include "game/track/ThemeName.h"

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

std::string indexed(const std::string& place, size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

// One JSON object being read: refuses keys it does not know and names missing required ones.
class Fields {
public:
    Fields(const Json& object, std::string objectPlace, std::initializer_list<std::string_view> keys)
        : node(object), place(std::move(objectPlace)), accepted(keys) {
        if (!node.is_object()) refuse(shownPlace(), "expected an object, found " + describe(node));
        for (const auto& item : node.items())
            if (std::find(accepted.begin(), accepted.end(), item.key()) == accepted.end())
                refuse(at(item.key()), "unknown key");
    }

    std::string at(std::string_view key) const {
        return place.empty() ? std::string(key) : place + "." + std::string(key);
    }
    const Json* find(std::string_view key) const {
        const auto found = node.find(std::string(key));
        return found == node.end() ? nullptr : &*found;
    }
    const Json& required(std::string_view key) const {
        const Json* value = find(key);
        if (value == nullptr) refuse(shownPlace(), "missing required key \"" + std::string(key) + "\"");
        return *value;
    }

private:
    std::string shownPlace() const { return place.empty() ? "(top level)" : place; }

    const Json& node;
    std::string place;
    std::vector<std::string_view> accepted;
};

const Json& readList(const Json& value, const std::string& place, bool mayBeEmpty) {
    if (!value.is_array()) refuse(place, "expected a list, found " + describe(value));
    if (!mayBeEmpty && value.empty()) refuse(place, "the list is empty");
    return value;
}

std::string readName(const Json& value, const std::string& place) {
    if (!value.is_string()) refuse(place, "expected a text, found " + describe(value));
    std::string text = value.get<std::string>();
    if (text.empty()) refuse(place, "the text is empty");
    return text;
}

int readAmount(const Json& value, const std::string& place) {
    if (!value.is_number_integer() && !value.is_number_unsigned())
        refuse(place, "expected a whole number, found " + describe(value));
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        refuse(place, "the number " + value.dump() + " is out of range");
    const int64_t read = value.get<int64_t>();
    if (read < 0) refuse(place, "the amount " + value.dump() + " is below 0");
    return static_cast<int>(read);
}

float readLength(const Json& value, const std::string& place) {
    if (!value.is_number()) refuse(place, "expected a number, found " + describe(value));
    const double read = value.get<double>();
    if (!std::isfinite(read) || read > std::numeric_limits<float>::max())
        refuse(place, "the number " + value.dump() + " is out of range");
    if (read <= 0.0) refuse(place, "the length " + value.dump() + " is not above 0");
    return static_cast<float>(read);
}

glm::vec3 readPosition(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3)
        refuse(place, "expected a position [x, y, z], found " + describe(value));
    glm::vec3 position;
    for (size_t i = 0; i < 3; ++i) {
        const Json& coordinate = value[i];
        if (!coordinate.is_number() || !std::isfinite(coordinate.get<double>()))
            refuse(indexed(place, i), "expected a number, found " + describe(coordinate));
        position[static_cast<glm::length_t>(i)] = coordinate.get<float>();
    }
    return position;
}

PoolObjType readKind(const Json& value, const std::string& place) {
    const std::string name = readName(value, place);
    const auto kind = poolObjTypeFromName(name);
    if (!kind) refuse(place, "unknown kind \"" + name + "\"");
    if (*kind == PoolObjType::None) refuse(place, "None is never pooled");
    return *kind;
}

ThemeId readTheme(const Json& value, const std::string& place) {
    const std::string name = readName(value, place);
    const auto theme = themeFromName(name);
    if (!theme) refuse(place, "unknown theme \"" + name + "\"");
    if (*theme == ThemeId::None) refuse(place, "None is never used for blocks");
    return *theme;
}

void readPools(const Json& list, const std::string& place, TrackSettings& settings) {
    readList(list, place, false);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entryPlace = indexed(place, i);
        Fields entry(list[i], entryPlace, {"type", "templates"});
        PoolManager::PoolData pool;
        pool.type = readKind(entry.required("type"), entry.at("type"));
        for (const auto& earlier : settings.poolList)
            if (earlier.type == pool.type)
                refuse(entry.at("type"),
                       "the kind " + std::string(poolObjTypeName(pool.type)) + " is given twice");
        const Json& templates = readList(entry.required("templates"), entry.at("templates"), false);
        for (size_t t = 0; t < templates.size(); ++t) {
            Fields item(templates[t], indexed(entry.at("templates"), t), {"template", "amount"});
            pool.templates.push_back({readName(item.required("template"), item.at("template")),
                                      readAmount(item.required("amount"), item.at("amount"))});
        }
        settings.poolList.push_back(std::move(pool));
    }
    for (PoolObjType kind :
         {PoolObjType::Turbo, PoolObjType::Checkpoint, PoolObjType::Opponent, PoolObjType::Coin,
          PoolObjType::Opponent_Slow, PoolObjType::Ramp, PoolObjType::RampCoin}) {
        const bool present = std::any_of(settings.poolList.begin(), settings.poolList.end(),
                                         [kind](const auto& pool) { return pool.type == kind; });
        if (!present) refuse(place, "no pool for the kind " + std::string(poolObjTypeName(kind)));
    }
}

void readThemes(const Json& list, const std::string& place, TrackSettings& settings) {
    readList(list, place, false);
    for (size_t i = 0; i < list.size(); ++i) {
        Fields entry(list[i], indexed(place, i), {"theme", "templates"});
        TrackGenerator::ThemeData theme;
        theme.themeID = readTheme(entry.required("theme"), entry.at("theme"));
        for (const auto& earlier : settings.themeList)
            if (earlier.themeID == theme.themeID)
                refuse(entry.at("theme"),
                       "the theme " + std::string(themeName(theme.themeID)) + " is given twice");
        const Json& templates = readList(entry.required("templates"), entry.at("templates"), false);
        for (size_t t = 0; t < templates.size(); ++t) {
            Fields item(templates[t], indexed(entry.at("templates"), t),
                        {"template", "length", "amount", "materials"});
            TrackGenerator::ThemeData::TemplateData block;
            block.templateName = readName(item.required("template"), item.at("template"));
            block.length = readLength(item.required("length"), item.at("length"));
            block.amount = readAmount(item.required("amount"), item.at("amount"));
            if (const Json* materials = item.find("materials")) {
                const Json& names = readList(*materials, item.at("materials"), false);
                std::vector<std::string> read;
                for (size_t m = 0; m < names.size(); ++m)
                    read.push_back(readName(names[m], indexed(item.at("materials"), m)));
                auto [known, added] = settings.blockMaterials.emplace(block.templateName, read);
                if (!added && known->second != read)
                    refuse(item.at("materials"),
                           "the template \"" + block.templateName + "\" was given other materials before");
            }
            theme.templates.push_back(std::move(block));
        }
        settings.themeList.push_back(std::move(theme));
    }
    for (int value = 1; value < ThemeIdCount; ++value) {
        const auto id = static_cast<ThemeId>(value);
        const bool present = std::any_of(settings.themeList.begin(), settings.themeList.end(),
                                         [id](const auto& theme) { return theme.themeID == id; });
        if (!present) refuse(place, "no blocks for the theme " + std::string(themeName(id)));
    }
}

void readProps(const Json& list, const std::string& place, TrackSettings& settings) {
    readList(list, place, true);
    for (size_t i = 0; i < list.size(); ++i) {
        Fields entry(list[i], indexed(place, i), {"template", "posFromPlayer"});
        settings.props.push_back({readName(entry.required("template"), entry.at("template")),
                                  readPosition(entry.required("posFromPlayer"), entry.at("posFromPlayer"))});
    }
}

TrackSettings readSettings(const Json& document) {
    Fields top(document, "", {"about", "pools", "themes", "props"});
    if (const Json* about = top.find("about"); about != nullptr && !about->is_string())
        refuse("about", "expected a text, found " + describe(*about));
    TrackSettings settings;
    readPools(top.required("pools"), "pools", settings);
    readThemes(top.required("themes"), "themes", settings);
    if (const Json* props = top.find("props")) readProps(*props, "props", settings);
    return settings;
}

// Finds a key given twice in one object, which the JSON reader would otherwise settle silently.
class DuplicateKeys {
public:
    bool seen(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
                stack.push_back({false, 0, {}, {}});
                break;
            case Event::array_start:
                stack.push_back({true, 0, {}, {}});
                break;
            case Event::key:
                stack.back().key = parsed.get<std::string>();
                if (!stack.back().keys.insert(stack.back().key).second && !first) first = place();
                break;
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                elementDone();
                break;
            case Event::value:
                elementDone();
                break;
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
    void elementDone() {
        if (!stack.empty() && stack.back().array) ++stack.back().index;
    }
    std::string place() const {
        std::string path;
        for (const Frame& frame : stack) {
            if (frame.array) {
                path += "[" + std::to_string(frame.index) + "]";
            } else {
                if (!path.empty()) path += ".";
                path += frame.key;
            }
        }
        return path;
    }

    std::vector<Frame> stack;
    std::optional<std::string> first;
};

std::string withoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        const size_t end = message.find("] ");
        if (end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

}  // namespace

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

TrackSettings::Result TrackSettings::parse(std::string_view text, const std::string& fileName) {
    Result result;
    DuplicateKeys duplicates;
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(),
                               [&duplicates](int, Json::parse_event_t event, Json& parsed) {
                                   return duplicates.seen(event, parsed);
                               });
    } catch (const Json::exception& error) {
        result.error = fileName + ": not valid JSON: " + withoutExceptionTag(error.what());
        return result;
    }
    if (duplicates.duplicate()) {
        result.error = fileName + ": " + *duplicates.duplicate() + ": the key is given twice";
        return result;
    }
    try {
        result.settings = readSettings(document);
    } catch (const Refusal& refusal) {
        result.error = fileName + ": " + refusal.place + ": " + refusal.reason;
    }
    return result;
}

TrackSettings::Result TrackSettings::loadFile(const std::filesystem::path& file) {
    Result result;
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        result.error = file.string() + ": cannot be read (it is a folder)";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        result.error = file.string() + ": cannot be read";
        return result;
    }
    return parse(text.str(), file.string());
}

std::optional<TrackSettings> TrackSettings::load(const std::filesystem::path& file) {
    Result result = loadFile(file);
    if (!result.ok()) {
        engine::log().error("Track data refused: {}", result.error);
        return std::nullopt;
    }
    return std::move(result.settings);
}

}  // namespace content
