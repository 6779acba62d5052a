// Reading data/traffic.json: each section is checked against its list of keys, each value
// against its range; the first fault becomes the file's one refusal message.
#include "content/TrafficSettings.h"

#include <initializer_list>
#include <limits>

#include "content/JsonReading.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using json::describe;
using json::Json;
using json::number;
using json::readFloat;
using json::refuse;

// One section of the file: a required object of the top level with its own list of keys.
class Section : public json::Fields {
public:
    // The section is looked up while the base class is being initialised, which is why found is
    // static: no Section exists yet. Passing the name on as the place makes at("mass") give
    // "body.mass" in messages.
    Section(const json::Fields& top, const std::string& name, std::initializer_list<std::string_view> keys)
        : json::Fields(found(top, name), name, keys) {}

    // Inside this class the name hides json::number, which the range helpers below use to put a
    // value into a message.
    float number(std::string_view key) const { return readFloat(required(key), at(key)); }

    // Accepts any value an int can hold; the caller checks the range that makes sense for the key.
    // A number written as 12.0 is refused, as its JSON type is not an integer.
    int whole(std::string_view key) const {
        const Json& v = required(key);
        if (!v.is_number_integer()) refuse(at(key), "expected a whole number, found " + describe(v));
        // Whole numbers past the signed 64-bit range arrive unsigned; reading them signed would wrap.
        const bool huge = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX};
        const int64_t read = huge ? INT64_MAX : v.get<int64_t>();
        if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
            refuse(at(key), "the number " + v.dump() + " is out of range");
        return static_cast<int>(read);
    }

    // Checks the shape and the types but not the signs, because a centre may be negative. Sizes
    // need a call to allAbove afterwards.
    glm::vec3 vector(std::string_view key) const {
        const Json& v = required(key);
        if (!v.is_array() || v.size() != 3) refuse(at(key), "expected [x, y, z], found " + describe(v));
        glm::vec3 out;
        for (int axis = 0; axis < 3; ++axis) {
            const Json& element = v[static_cast<size_t>(axis)];
            if (!element.is_number())
                refuse(json::element(at(key), static_cast<size_t>(axis)),
                       "expected a number, found " + describe(element));
            out[axis] = static_cast<float>(element.get<double>());
        }
        return out;
    }

private:
    // Uses find rather than required so that the message can speak of a section. The returned
    // reference points into the parsed document.
    static const Json& found(const json::Fields& top, const std::string& name) {
        const Json* section = top.find(name);
        if (section == nullptr) refuse("(top level)", "missing required section \"" + name + "\"");
        return *section;
    }
};

// The bound itself passes. When the limit comes from another key, `what` puts that key's name
// before the number, so the reader of the message knows which two values disagree.
void atLeast(float value, float lowest, const std::string& place, const std::string& what = "") {
    if (value < lowest)
        refuse(place, "must be " + (what.empty() ? number(lowest) : what + " (" + number(lowest) + ")") +
                          " or more, found " + number(value));
}

// Inclusive like atLeast. With aheadLength 20 and forceChangeDistance 30 the message reads "must
// be aheadLength (20) or less, found 30".
void atMost(float value, float highest, const std::string& place, const std::string& what = "") {
    if (value > highest)
        refuse(place, "must be " + (what.empty() ? number(highest) : what + " (" + number(highest) + ")") +
                          " or less, found " + number(value));
}

// Stops at the first axis that fails, x before y before z. The negated test also refuses a value
// that is not a number, which "<= 0" would let through.
void allAbove(const glm::vec3& value, const std::string& place) {
    for (int axis = 0; axis < 3; ++axis)
        if (!(value[axis] > 0.0f))
            refuse(json::element(place, static_cast<size_t>(axis)),
                   "a size must be above 0, found " + number(value[axis]));
}

// Each value is checked right after it is read, and the first fault ends the reading. Sections and
// keys must keep an order in which a value used as a limit is read before the value it limits.
TrafficSettings read(const Json& document) {
    const json::Fields top(document, "",
                           {"about", "body", "danger", "laneChanges", "shots", "shot", "randomOrders"},
                           {.unknownKey = "unknown section"});
    if (const Json* about = top.find("about")) json::readText(*about, top.at("about"));

    TrafficSettings out;
    // A reference into the result, so everything assigned through t is already in the object that
    // is returned.
    OpponentSettings& t = out.traffic;

    const Section body(top, "body", {"mass", "drag", "angularDrag", "colliderSize", "colliderCenter"});
    t.mass = body.number("mass");
    // requireAbove excludes the limit while atLeast includes it: a mass of 0 is refused, a drag of
    // 0 is fine.
    json::requireAbove(t.mass, 0.0f, body.at("mass"));
    t.drag = body.number("drag");
    atLeast(t.drag, 0.0f, body.at("drag"));
    t.angularDrag = body.number("angularDrag");
    atLeast(t.angularDrag, 0.0f, body.at("angularDrag"));
    t.colliderSize = body.vector("colliderSize");
    allAbove(t.colliderSize, body.at("colliderSize"));
    t.colliderCenter = body.vector("colliderCenter");

    const Section danger(top, "danger", {"aheadLength", "forceChangeDistance", "sideLength", "rayHeight"});
    t.dangerAheadLength = danger.number("aheadLength");
    json::requireAbove(t.dangerAheadLength, 0.0f, danger.at("aheadLength"));
    t.forceChangeDistance = danger.number("forceChangeDistance");
    atLeast(t.forceChangeDistance, 0.0f, danger.at("forceChangeDistance"));
    // Needs the aheadLength read just above; moved before it, this would compare with the default
    // instead of the file's value.
    atMost(t.forceChangeDistance, t.dangerAheadLength, danger.at("forceChangeDistance"), "aheadLength");
    t.dangerSideLength = danger.number("sideLength");
    json::requireAbove(t.dangerSideLength, 0.0f, danger.at("sideLength"));
    // Depends on the body section being read already. The box's top is its centre plus half its
    // height: a centre y of 0.5 and a height of 1 put it at 1, so a rayHeight of 1.2 is refused.
    // If the centre is so low that the top lies below 0, no rayHeight can meet both limits.
    t.dangerRayHeight = danger.number("rayHeight");
    atLeast(t.dangerRayHeight, 0.0f, danger.at("rayHeight"));
    // A probe above the box would look over the traffic it is meant to see.
    atMost(t.dangerRayHeight, t.colliderCenter.y + t.colliderSize.y * 0.5f, danger.at("rayHeight"),
           "the top of body.colliderSize");

    const Section lanes(
        top, "laneChanges",
        {"indicatorBlinkTime", "prepareRandomLaneT", "minDistRandomLane", "maxDistRandomLane"});
    t.indicatorBlinkTime = lanes.number("indicatorBlinkTime");
    json::requireAbove(t.indicatorBlinkTime, 0.0f, lanes.at("indicatorBlinkTime"));
    t.prepareRandomLaneT = lanes.number("prepareRandomLaneT");
    atLeast(t.prepareRandomLaneT, 0.0f, lanes.at("prepareRandomLaneT"));
    t.minDistRandomLane = lanes.number("minDistRandomLane");
    atLeast(t.minDistRandomLane, 0.0f, lanes.at("minDistRandomLane"));
    t.maxDistRandomLane = lanes.number("maxDistRandomLane");
    // Equal distances are refused here, so the range between them is never empty. As the minimum
    // is at least 0, the maximum is always above 0.
    json::requireAbove(t.maxDistRandomLane, t.minDistRandomLane, lanes.at("maxDistRandomLane"));

    const Section shots(top, "shots", {"timeBetweenShots", "delayShotsSlipsteam", "shotChance"});
    t.timeBetweenShots = shots.number("timeBetweenShots");
    json::requireAbove(t.timeBetweenShots, 0.0f, shots.at("timeBetweenShots"));
    t.delayShotsSlipsteam = shots.number("delayShotsSlipsteam");
    atLeast(t.delayShotsSlipsteam, 0.0f, shots.at("delayShotsSlipsteam"));
    t.shotChance = shots.number("shotChance");
    atLeast(t.shotChance, 0.0f, shots.at("shotChance"));
    // A fraction, unlike the odds in randomOrders: 0.25 here is one chance in four, which in
    // thousandths would be 250.
    atMost(t.shotChance, 1.0f, shots.at("shotChance"));

    const Section shot(top, "shot", {"speedMin", "speedMax", "lifetime", "size"});
    t.shotSpeedMin = shot.number("speedMin");
    json::requireAbove(t.shotSpeedMin, 0.0f, shot.at("speedMin"));
    t.shotSpeedMax = shot.number("speedMax");
    // Equal speeds are allowed, which gives every shot a single fixed speed.
    atLeast(t.shotSpeedMax, t.shotSpeedMin, shot.at("speedMax"), "speedMin");
    t.shotLifetime = shot.number("lifetime");
    atLeast(t.shotLifetime, 0.0f, shot.at("lifetime"));
    t.shotSize = shot.vector("size");
    allAbove(t.shotSize, shot.at("size"));

    const Section orders(top, "randomOrders", {"timeMin", "timeMax", "odds"});
    out.randomOrders.timeMin = orders.number("timeMin");
    atLeast(out.randomOrders.timeMin, 0.0f, orders.at("timeMin"));
    out.randomOrders.timeMax = orders.number("timeMax");
    atLeast(out.randomOrders.timeMax, 0.0f, orders.at("timeMax"));
    out.randomOrders.odds = orders.whole("odds");
    // The helpers take floats. Whole numbers from 0 to 1000 convert exactly, and the rounding of
    // much larger ones cannot bring them back into range.
    atLeast(static_cast<float>(out.randomOrders.odds), 0.0f, orders.at("odds"));
    atMost(static_cast<float>(out.randomOrders.odds), 1000.0f, orders.at("odds"));
    return out;
}

}  // namespace

// The result receives its settings only after read has returned, so a refusal leaves them unset
// and ok() false.
TrafficSettings::Result TrafficSettings::parse(std::string_view text, const std::string& fileName) {
    return json::parseResult<Result>(
        text, fileName, json::DuplicatePlace::KeysOnly,
        [](const Json& document, Result& result) { result.settings = read(document); });
}

TrafficSettings::Result TrafficSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &TrafficSettings::parse);
}

// The file counts as a whole: one faulty key means that none of its values are used, so a race
// never runs on a mix of file values and defaults. The caller always gets usable settings and
// learns of a refusal only through the log.
TrafficSettings TrafficSettings::loadOrDefault(const std::filesystem::path& file) {
    Result result = loadFile(file);
    if (result.ok()) return *result.settings;
    engine::log().error("Traffic settings refused, the game's defaults apply: {}", result.error);
    return TrafficSettings{};
}

}  // namespace content
