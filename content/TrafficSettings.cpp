// Reading data/traffic.json: each section is checked against its list of keys, each value
// against its range; the first fault becomes the file's one refusal message.
#include "content/TrafficSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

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

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string describe(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return std::string("a boolean (") + (value.get<bool>() ? "true" : "false") + ")";
    if (value.is_string()) return "a text (\"" + value.get<std::string>() + "\")";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "the number " + value.dump();
}

// One section of the file: refuses keys it does not know and names the ones missing.
class Section {
public:
    Section(const Json& document, const std::string& name, std::initializer_list<std::string_view> keys)
        : place(name), accepted(keys) {
        const auto found = document.find(name);
        if (found == document.end()) refuse("(top level)", "missing required section \"" + name + "\"");
        node = &*found;
        if (!node->is_object()) refuse(place, "expected an object, found " + describe(*node));
        for (const auto& item : node->items())
            if (std::find(accepted.begin(), accepted.end(), item.key()) == accepted.end())
                refuse(at(item.key()), "unknown key");
    }

    std::string at(std::string_view key) const { return place + "." + std::string(key); }

    const Json& value(std::string_view key) const {
        const auto found = node->find(std::string(key));
        if (found == node->end()) refuse(place, "missing required key \"" + std::string(key) + "\"");
        return *found;
    }

    float number(std::string_view key) const {
        const Json& v = value(key);
        if (!v.is_number()) refuse(at(key), "expected a number, found " + describe(v));
        const double read = v.get<double>();
        if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max())
            refuse(at(key), "the number " + v.dump() + " is out of range");
        return static_cast<float>(read);
    }

    int whole(std::string_view key) const {
        const Json& v = value(key);
        if (!v.is_number_integer()) refuse(at(key), "expected a whole number, found " + describe(v));
        const auto read = v.get<int64_t>();
        if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
            refuse(at(key), "the number " + v.dump() + " is out of range");
        return static_cast<int>(read);
    }

    glm::vec3 vector(std::string_view key) const {
        const Json& v = value(key);
        if (!v.is_array() || v.size() != 3) refuse(at(key), "expected [x, y, z], found " + describe(v));
        glm::vec3 out;
        for (int axis = 0; axis < 3; ++axis) {
            const Json& element = v[static_cast<size_t>(axis)];
            if (!element.is_number())
                refuse(at(key) + "[" + std::to_string(axis) + "]",
                       "expected a number, found " + describe(element));
            out[axis] = static_cast<float>(element.get<double>());
        }
        return out;
    }

private:
    const Json* node = nullptr;
    std::string place;
    std::vector<std::string_view> accepted;
};

void above(float value, float lowest, const std::string& place) {
    if (!(value > lowest)) refuse(place, "must be above " + number(lowest) + ", found " + number(value));
}

void atLeast(float value, float lowest, const std::string& place, const std::string& what = "") {
    if (value < lowest)
        refuse(place, "must be " + (what.empty() ? number(lowest) : what + " (" + number(lowest) + ")") +
                          " or more, found " + number(value));
}

void atMost(float value, float highest, const std::string& place, const std::string& what = "") {
    if (value > highest)
        refuse(place, "must be " + (what.empty() ? number(highest) : what + " (" + number(highest) + ")") +
                          " or less, found " + number(value));
}

void allAbove(const glm::vec3& value, const std::string& place) {
    for (int axis = 0; axis < 3; ++axis)
        if (!(value[axis] > 0.0f))
            refuse(place + "[" + std::to_string(axis) + "]",
                   "a size must be above 0, found " + number(value[axis]));
}

TrafficSettings read(const Json& document) {
    if (!document.is_object()) refuse("(top level)", "expected an object, found " + describe(document));
    static const std::set<std::string> sections{"about", "body", "danger",      "laneChanges",
                                                "shots", "shot", "randomOrders"};
    for (const auto& item : document.items())
        if (!sections.contains(item.key())) refuse(item.key(), "unknown section");
    if (const auto about = document.find("about"); about != document.end() && !about->is_string())
        refuse("about", "expected a text, found " + describe(*about));

    TrafficSettings out;
    OpponentSettings& t = out.traffic;

    const Section body(document, "body", {"mass", "drag", "angularDrag", "colliderSize", "colliderCenter"});
    t.mass = body.number("mass");
    above(t.mass, 0.0f, body.at("mass"));
    t.drag = body.number("drag");
    atLeast(t.drag, 0.0f, body.at("drag"));
    t.angularDrag = body.number("angularDrag");
    atLeast(t.angularDrag, 0.0f, body.at("angularDrag"));
    t.colliderSize = body.vector("colliderSize");
    allAbove(t.colliderSize, body.at("colliderSize"));
    t.colliderCenter = body.vector("colliderCenter");

    const Section danger(document, "danger",
                         {"aheadLength", "forceChangeDistance", "sideLength", "rayHeight"});
    t.dangerAheadLength = danger.number("aheadLength");
    above(t.dangerAheadLength, 0.0f, danger.at("aheadLength"));
    t.forceChangeDistance = danger.number("forceChangeDistance");
    atLeast(t.forceChangeDistance, 0.0f, danger.at("forceChangeDistance"));
    atMost(t.forceChangeDistance, t.dangerAheadLength, danger.at("forceChangeDistance"), "aheadLength");
    t.dangerSideLength = danger.number("sideLength");
    above(t.dangerSideLength, 0.0f, danger.at("sideLength"));
    t.dangerRayHeight = danger.number("rayHeight");
    atLeast(t.dangerRayHeight, 0.0f, danger.at("rayHeight"));
    // A probe above the box would look over the traffic it is meant to see.
    atMost(t.dangerRayHeight, t.colliderCenter.y + t.colliderSize.y * 0.5f, danger.at("rayHeight"),
           "the top of body.colliderSize");

    const Section lanes(
        document, "laneChanges",
        {"indicatorBlinkTime", "prepareRandomLaneT", "minDistRandomLane", "maxDistRandomLane"});
    t.indicatorBlinkTime = lanes.number("indicatorBlinkTime");
    above(t.indicatorBlinkTime, 0.0f, lanes.at("indicatorBlinkTime"));
    t.prepareRandomLaneT = lanes.number("prepareRandomLaneT");
    atLeast(t.prepareRandomLaneT, 0.0f, lanes.at("prepareRandomLaneT"));
    t.minDistRandomLane = lanes.number("minDistRandomLane");
    atLeast(t.minDistRandomLane, 0.0f, lanes.at("minDistRandomLane"));
    t.maxDistRandomLane = lanes.number("maxDistRandomLane");
    above(t.maxDistRandomLane, t.minDistRandomLane, lanes.at("maxDistRandomLane"));

    const Section shots(document, "shots", {"timeBetweenShots", "delayShotsSlipsteam", "shotChance"});
    t.timeBetweenShots = shots.number("timeBetweenShots");
    above(t.timeBetweenShots, 0.0f, shots.at("timeBetweenShots"));
    t.delayShotsSlipsteam = shots.number("delayShotsSlipsteam");
    atLeast(t.delayShotsSlipsteam, 0.0f, shots.at("delayShotsSlipsteam"));
    t.shotChance = shots.number("shotChance");
    atLeast(t.shotChance, 0.0f, shots.at("shotChance"));
    atMost(t.shotChance, 1.0f, shots.at("shotChance"));

    const Section shot(document, "shot", {"speedMin", "speedMax", "lifetime", "size"});
    t.shotSpeedMin = shot.number("speedMin");
    above(t.shotSpeedMin, 0.0f, shot.at("speedMin"));
    t.shotSpeedMax = shot.number("speedMax");
    atLeast(t.shotSpeedMax, t.shotSpeedMin, shot.at("speedMax"), "speedMin");
    t.shotLifetime = shot.number("lifetime");
    atLeast(t.shotLifetime, 0.0f, shot.at("lifetime"));
    t.shotSize = shot.vector("size");
    allAbove(t.shotSize, shot.at("size"));

    const Section orders(document, "randomOrders", {"timeMin", "timeMax", "odds"});
    out.randomOrders.timeMin = orders.number("timeMin");
    atLeast(out.randomOrders.timeMin, 0.0f, orders.at("timeMin"));
    out.randomOrders.timeMax = orders.number("timeMax");
    atLeast(out.randomOrders.timeMax, 0.0f, orders.at("timeMax"));
    out.randomOrders.odds = orders.whole("odds");
    atLeast(static_cast<float>(out.randomOrders.odds), 0.0f, orders.at("odds"));
    atMost(static_cast<float>(out.randomOrders.odds), 1000.0f, orders.at("odds"));
    return out;
}

// Notes the first key given twice in one object; JSON readers otherwise keep one silently.
class DuplicateKeys {
public:
    bool seen(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            stack.push_back({event == Event::array_start, {}, {}});
        } else if (event == Event::object_end || event == Event::array_end) {
            stack.pop_back();
        } else if (event == Event::key) {
            Frame& frame = stack.back();
            frame.key = parsed.get<std::string>();
            if (!frame.keys.insert(frame.key).second && !first) first = place();
        }
        return true;
    }
    const std::optional<std::string>& duplicate() const { return first; }

private:
    struct Frame {
        bool array;
        std::string key;
        std::set<std::string> keys;
    };
    std::string place() const {
        std::string path;
        for (const Frame& frame : stack) {
            if (frame.array) continue;
            if (!path.empty()) path += ".";
            path += frame.key;
        }
        return path;
    }
    std::vector<Frame> stack;
    std::optional<std::string> first;
};

std::string withoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0)
        if (const size_t end = message.find("] "); end != std::string::npos) return message.substr(end + 2);
    return message;
}

}  // namespace

TrafficSettings::Result TrafficSettings::parse(std::string_view text, const std::string& fileName) {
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
        result.settings = read(document);
    } catch (const Refusal& refusal) {
        result.error = fileName + ": " + refusal.place + ": " + refusal.reason;
    }
    return result;
}

TrafficSettings::Result TrafficSettings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.error = file.string() + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

TrafficSettings TrafficSettings::loadOrDefault(const std::filesystem::path& file) {
    Result result = loadFile(file);
    if (result.ok()) return *result.settings;
    engine::log().error("Traffic settings refused, the game's defaults apply: {}", result.error);
    return TrafficSettings{};
}

}  // namespace content
