/*
 * Reads the list of known screens from JSON and refuses the file at the first value that does not
 * hold. The top level gives the orientation switch and the virtual widths, and each list entry
 * goes through readDevice, which brings both ways of stating a screen's density down to pixels per
 * inch. The caller gets either the complete data or an error, never a part of the list.
 */
#include "content/ui/ScreenDevices.h"

#include <cmath>
#include <set>

#include "content/JsonReading.h"

namespace content {
namespace {

using json::Fields;
using json::Json;

// Reads one screen. Width and height must be known to be above zero before the density is worked
// out from them.
GUIResolution::Device readDevice(const Json& value, const std::string& place) {
    if (!value.is_object()) json::refuse(place, "expected an object, found " + json::describe(value));
    Fields f(value, place, {"name", "width", "height", "pixelSize", "diagonalInches", "pixelsPerInch"},
             {.suggestKeys = true});
    GUIResolution::Device d;
    f.require("name", d.name, json::readText);
    f.require("width", d.width, json::readInt);
    f.require("height", d.height, json::readInt);
    f.optional("pixelSize", d.pixelSize, json::ReadFloat{.largest = 100.0});
    if (d.name.empty()) json::refuse(f.at("name"), "a screen needs a name");
    json::requireAbove(d.width, 0, f.at("width"));
    json::requireAbove(d.height, 0, f.at("height"));
    // Runs whether or not the key was given, so the default in Device has to be above zero as
    // well.
    json::requireAbove(d.pixelSize, 0, f.at("pixelSize"));
    // A phone or tablet is known by its diagonal, a desktop monitor by its density; the sizes of the
    // touch targets in millimetres come from it.
    if (f.has("diagonalInches") == f.has("pixelsPerInch"))
        json::refuse(place, "give the screen's \"diagonalInches\" or its \"pixelsPerInch\", one of the two");
    if (f.has("diagonalInches")) {
        float inches = 0.0f;
        f.require("diagonalInches", inches, json::ReadFloat{.largest = 1000.0});
        json::requireAbove(inches, 0, f.at("diagonalInches"));
        // The diagonal in pixels divided by the diagonal in inches: 600 by 800 pixels at 10 inches
        // is 1000 / 10 = 100 pixels per inch. The check just above keeps the divisor from being
        // zero.
        d.pixelsPerInch = std::hypot(static_cast<float>(d.width), static_cast<float>(d.height)) / inches;
    } else {
        f.require("pixelsPerInch", d.pixelsPerInch, json::ReadFloat{.largest = 10000.0});
        json::requireAbove(d.pixelsPerInch, 0, f.at("pixelsPerInch"));
    }
    return d;
}

}  // namespace

ScreenDevices::Result ScreenDevices::parse(std::string_view text, const std::string& fileName) {
    ScreenDevices out;
    Result result;
    auto refused = json::readDocument(text, fileName, json::DuplicatePlace::Path, [&](const Json& doc) {
        if (!doc.is_object()) json::refuse("", "expected an object, found " + json::describe(doc));
        Fields f(
            doc, "",
            {"about", "useForBothLandscapePortrait", "wideVirtualWidth", "uprightVirtualWidth", "devices"},
            {.suggestKeys = true});
        f.optional("useForBothLandscapePortrait", out.useForBothLandscapePortrait, json::readBoolean);
        for (const char* key : {"wideVirtualWidth", "uprightVirtualWidth"}) {
            // A reference, so the read below writes straight into the field that belongs to the
            // key.
            int& width =
                std::string_view(key) == "wideVirtualWidth" ? out.wideVirtualWidth : out.uprightVirtualWidth;
            f.optional(key, width, json::readInt);
            // Checked only when given, because the default of 0 means the UI root's own width and
            // would fail. Writing 0 in the file is refused; leaving the key out is the way to ask
            // for it.
            if (f.has(key)) json::requireAbove(width, 0, f.at(key));
        }
        const Json& list = f.required("devices");
        if (!list.is_array()) json::refuse(f.at("devices"), "expected a list, found " + json::describe(list));
        json::requireAtMost(list, f.at("devices"));
        // With no entry no screen could be chosen and every lookup of the chosen one would fail.
        if (list.empty()) json::refuse(f.at("devices"), "the list of known screens is empty");
        std::set<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string place = json::element(f.at("devices"), i);
            out.devices.push_back(readDevice(list[i], place));
            // insert reports false for a name already seen. The screen is in the list by then, but
            // a refusal drops the whole list.
            if (!names.insert(out.devices.back().name).second)
                json::refuse(json::member(place, "name"),
                             "the name \"" + json::printable(out.devices.back().name) + "\" is given twice");
        }
    });
    if (refused)
        result.error = *refused;
    else
        result.data = std::move(out);
    return result;
}

ScreenDevices::Result ScreenDevices::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &ScreenDevices::parse);
}

}  // namespace content
