// Reading and checking data/vehicles.json: each style key is a VehicleStyle field with its kind and
// range, so the builder never sees a size it cannot draw.
#include "content/models/VehicleStyles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "content/JsonReading.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"

namespace content {
namespace {

using json::Json;

// What a number may be.
enum class Range {
    Size,       // above 0 and at most 50 metres (or a fraction, or a scale)
    Clearance,  // 0 to 50
    Offset,     // -50 to 50 metres
};

using Field = std::variant<float VehicleStyle::*, bool VehicleStyle::*, glm::vec3 VehicleStyle::*>;

// Ties a name in the file to a member of VehicleStyle; the type held in `field` decides which
// reader is used. A new style field needs a row in the table below, or its key is refused as
// unknown. trafficBody and meshKey have no row because code sets them.
struct Key {
    std::string_view name;
    Field field;
    Range range = Range::Size;  // numbers only
};

// clang-format off
const std::array keys{
    Key{"length",         &VehicleStyle::length},
    Key{"width",          &VehicleStyle::width},
    Key{"clearance",      &VehicleStyle::clearance, Range::Clearance},
    Key{"bodyHeight",     &VehicleStyle::bodyHeight},
    Key{"bodyTopLength",  &VehicleStyle::bodyTopLength},
    Key{"bodyTopShift",   &VehicleStyle::bodyTopShift, Range::Offset},
    Key{"cabinLength",    &VehicleStyle::cabinLength},
    Key{"cabinHeight",    &VehicleStyle::cabinHeight},
    Key{"cabinCenterZ",   &VehicleStyle::cabinCenterZ, Range::Offset},
    Key{"cabinWidth",     &VehicleStyle::cabinWidth},
    Key{"roofLength",     &VehicleStyle::roofLength},
    Key{"roofShift",      &VehicleStyle::roofShift, Range::Offset},
    Key{"wheelRadius",    &VehicleStyle::wheelRadius},
    Key{"wheelWidth",     &VehicleStyle::wheelWidth},
    Key{"wheelBase",      &VehicleStyle::wheelBase},
    Key{"rearWheelScale", &VehicleStyle::rearWheelScale},
    Key{"spoilerHeight",  &VehicleStyle::spoilerHeight},
    Key{"body",           &VehicleStyle::body},
    Key{"accent",         &VehicleStyle::accent},
    Key{"glass",          &VehicleStyle::glass},
    Key{"trim",           &VehicleStyle::trim},
    Key{"spoiler",        &VehicleStyle::spoiler},
    Key{"stripes",        &VehicleStyle::stripes},
    Key{"scoop",          &VehicleStyle::scoop},
    Key{"bed",            &VehicleStyle::bed},
    Key{"rollCage",       &VehicleStyle::rollCage},
    Key{"rocket",         &VehicleStyle::rocket},
    Key{"canopy",         &VehicleStyle::canopy},
    Key{"lightBar",       &VehicleStyle::lightBar},
    Key{"windowBand",     &VehicleStyle::windowBand},
    Key{"cargoBox",       &VehicleStyle::cargoBox},
    Key{"indicators",     &VehicleStyle::indicators},
};
// clang-format on

constexpr double farthest = 50.0;  // metres; no vehicle part lies farther from its centre

// Names must match exactly. The pointer leads into the constant table, so it stays valid while the
// program runs.
const Key* findKey(std::string_view name) {
    const auto found =
        std::find_if(keys.begin(), keys.end(), [name](const Key& k) { return k.name == name; });
    return found == keys.end() ? nullptr : &*found;
}

const std::vector<std::string_view>& keyNames() {
    static const std::vector<std::string_view> names = [] {
        // "about" has no row in the table but is allowed in a style, so it is added by hand for
        // the suggestions to cover it.
        std::vector<std::string_view> all{"about"};
        for (const Key& key : keys)
            all.push_back(key.name);
        return all;
    }();
    return names;
}

// Reads one number and holds it to its range; `place` tells the reader of a refusal where the
// value stands. The limits differ at zero and below: a wheelRadius of 0 is refused, a clearance of
// 0 passes, and a roofShift of -0.2 passes while a clearance of -0.2 does not.
float readNumber(const Json& value, const std::string& place, Range range) {
    const float number = json::readFloat(value, place);
    switch (range) {
        case Range::Size:
            json::requireAbove(number, 0.0, place);
            if (number > farthest)
                json::refuse(place,
                             "must be at most " + json::number(farthest) + ", found " + json::number(number));
            break;
        case Range::Clearance:
            if (number < 0.0f || number > farthest)
                json::refuse(place, "must lie from 0 to " + json::number(farthest) + ", found " +
                                        json::number(number));
            break;
        case Range::Offset:
            if (std::fabs(number) > farthest)
                json::refuse(place, "must lie from -" + json::number(farthest) + " to " +
                                        json::number(farthest) + ", found " + json::number(number));
            break;
    }
    return number;
}

// The file gives colours from 0 to 255 and the builder works from 0 to 1, so 51 becomes 0.2. A
// wrong component is reported with its own index, not just the list's place.
glm::vec3 readRgb(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3)
        json::refuse(place, "expected [red, green, blue], found " + json::describe(value));
    glm::vec3 color{};
    for (size_t i = 0; i < 3; ++i) {
        const std::string at = json::element(place, i);
        const float component = json::readFloat(value[i], at);
        if (component < 0.0f || component > 255.0f)
            json::refuse(at, "must lie from 0 to 255, found " + json::number(component));
        color[static_cast<glm::length_t>(i)] = component / 255.0f;
    }
    return color;
}

// Starts from the defaults in VehicleStyle and overwrites the fields the object names, so a key
// left out keeps its default and an empty object is a valid style.
VehicleStyle readStyle(const Json& object, const std::string& place) {
    if (!object.is_object()) json::refuse(place, "expected an object, found " + json::describe(object));
    VehicleStyle style;
    for (const auto& item : object.items()) {
        const std::string at = json::member(place, item.key());
        if (item.key() == "about") {
            // The note is read so that a value other than text is refused; its content is dropped.
            json::readText(item.value(), at);
            continue;
        }
        const Key* key = findKey(item.key());
        // The lines below use `key` without another test, so they rely on refuse not returning.
        if (key == nullptr) json::refuse(at, "unknown key" + json::suggestion(item.key(), keyNames()));
        // This case comes before the general one because "body" alone may be a word instead of a
        // list. The colour then keeps its default until vehicleStyle takes the next traffic colour
        // for each copy.
        if (key->name == "body" && item.value().is_string()) {
            if (item.value().get_ref<const std::string&>() != "traffic")
                json::refuse(
                    at, "expected [red, green, blue] or \"traffic\", found " + json::describe(item.value()));
            style.trafficBody = true;
            continue;
        }
        // The lambda is compiled once for each kind of member. The branches need if constexpr,
        // since a plain if would also compile the assignments of the wrong type. Because
        // style.*member yields a reference, the reference is removed before the types are
        // compared.
        std::visit(
            [&](auto member) {
                using Member = std::remove_reference_t<decltype(style.*member)>;
                if constexpr (std::is_same_v<Member, float>)
                    style.*member = readNumber(item.value(), at, key->range);
                else if constexpr (std::is_same_v<Member, bool>)
                    style.*member = json::readBoolean(item.value(), at);
                else
                    style.*member = readRgb(item.value(), at);
            },
            key->field);
    }
    return style;
}

}  // namespace

// Returns either the complete set of styles or a refusal. The document is read into a local
// VehicleStyles that is handed over at the end, so a mistake in the last style does not leave the
// earlier ones half accepted.
VehicleStyles::Result VehicleStyles::parse(std::string_view text, const std::string& fileName) {
    // Inside the class: the reading fills the stored styles directly.
    const auto read = [](const Json& document) {
        const json::Fields fields(document, "", {"about", "trafficColors", "styles"}, {.suggestKeys = true});
        std::string about;
        fields.optional("about", about, json::readText);
        VehicleStyles file;
        // At least one colour is demanded because nextTrafficColor takes its turn modulo the size
        // of this list, which must not be zero.
        const Json& colors = fields.required("trafficColors");
        if (!colors.is_array() || colors.empty())
            json::refuse("trafficColors",
                         "expected a list of at least one colour, found " + json::describe(colors));
        json::requireAtMost(colors, "trafficColors");
        for (size_t i = 0; i < colors.size(); ++i)
            file.trafficColors.push_back(readRgb(colors[i], json::element("trafficColors", i)));
        const Json& styles = fields.required("styles");
        if (!styles.is_object() || styles.empty())
            json::refuse("styles",
                         "expected an object of at least one style, found " + json::describe(styles));
        // Styles are the members of an object and not a list, so their number is checked here
        // against the same limit, json::longestList.
        if (styles.size() > json::longestList)
            json::refuse("styles", "has " + std::to_string(styles.size()) + " styles, more than the " +
                                       std::to_string(json::longestList) + " allowed");
        for (const auto& item : styles.items())
            file.styles.emplace_back(item.key(), readStyle(item.value(), json::member("styles", item.key())));
        return file;
    };
    // result.styles is assigned after `read` has returned, so it is not set when the reading is
    // refused.
    return json::parseResult<Result>(
        text, fileName, json::DuplicatePlace::Path,
        [&read](const Json& document, Result& result) { result.styles = read(document); });
}

VehicleStyles::Result VehicleStyles::loadFile(const std::filesystem::path& file) {
    // Passing parse along means a file on disk goes through the same checks as a text given
    // directly.
    return json::loadResult<Result>(file, &VehicleStyles::parse);
}

namespace {

// Holds the outcome of loading the shipped file: either the styles with no refusal, or no styles
// with the reason.
struct Shipped {
    VehicleStyles styles;
    std::optional<std::string> refusal;
};

const Shipped& shippedFile() {
    // A local static runs this once, on first use, even if several threads arrive together. The
    // file is not read again, so changes to it show after a restart, and a refusal is logged a
    // single time.
    static const Shipped shipped = [] {
        VehicleStyles::Result result = VehicleStyles::loadFile(engine::AppPaths::resource("vehicles.json"));
        if (result.ok()) return Shipped{std::move(*result.styles), std::nullopt};
        engine::log().error("Vehicle styles refused: {}", result.error);
        // After a refusal the program goes on with an empty set: find returns null for every id,
        // and vehicleStyle then answers false.
        return Shipped{VehicleStyles{}, result.error};
    }();
    return shipped;
}

}  // namespace

// The reference is to the one static copy, so callers may keep it, and pointers found in it, until
// the program ends.
const VehicleStyles& VehicleStyles::shipped() {
    return shippedFile().styles;
}

// Empty when the shipped file was accepted. Asking this first also triggers the load.
const std::optional<std::string>& VehicleStyles::shippedRefusal() {
    return shippedFile().refusal;
}

// Compares the names one after another and needs an exact match. The pointer leads into this
// object's own list, so it must not outlive the object; vehicleStyle copies the style before
// changing it.
const VehicleStyle* VehicleStyles::find(std::string_view id) const {
    for (const auto& [name, style] : styles)
        if (name == id) return &style;
    return nullptr;
}

// The names are copied in stored order, so the result stays usable apart from this object.
std::vector<std::string> VehicleStyles::ids() const {
    std::vector<std::string> all;
    for (const auto& entry : styles)
        all.push_back(entry.first);
    return all;
}

}  // namespace content
