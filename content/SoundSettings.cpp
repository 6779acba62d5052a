/*
 * Reads the sound settings from JSON and checks them before anything is built from them. loadFile
 * passes the text to parse, which walks the slots object, checks its names against slotNames and
 * reads the entries with readSlot; the explosion entry goes through the same reader. The first
 * refusal ends the reading and becomes the result's error, so a result holds either complete
 * settings or a message.
 */
#include "content/SoundSettings.h"

#include "content/JsonReading.h"

namespace content {
namespace {

// Starts from the struct's defaults, so an entry with nothing but a clip plays at volume 1 and
// pitch 1 without looping.
SoundSlotSettings readSlot(const json::Json& value, const std::string& place) {
    if (!value.is_object()) json::refuse(place, "expected an object, found " + json::describe(value));
    const json::Fields fields(value, place, {"clip", "volume", "pitch", "loop"});
    SoundSlotSettings slot;
    fields.require("clip", slot.clip, json::readText);
    // SoundBuilder joins this name into a path below its sounds folders, so separators and a
    // leading dot are refused to keep it there. "coin" passes; "", "ui/coin" and ".coin" do not.
    if (slot.clip.empty() || slot.clip.find_first_of("/\\") != std::string::npos ||
        slot.clip.starts_with("."))
        json::refuse(fields.at("clip"),
                     "a clip is a plain file name without folders, found \"" + slot.clip + "\"");
    fields.optional("volume", slot.volume, json::readFloat);
    if (slot.volume < 0.0f || slot.volume > 1.0f)
        json::refuse(fields.at("volume"), "must lie from 0 to 1, found " + json::number(slot.volume));
    fields.optional("pitch", slot.pitch, json::readFloat);
    json::requireAbove(slot.pitch, 0.0, fields.at("pitch"));
    fields.optional("loop", slot.loop, json::readBoolean);
    return slot;
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid. A new slot
// needs an entry here and in SoundBuilder's slotField. The explosion is absent because it has its
// own top-level key; "explosion" inside slots is refused as unknown.
const std::vector<std::string_view>& SoundSettings::slotNames() {
    static const std::vector<std::string_view> names = {
        "startRace",      "bttStartRace", "idle",       "endRace",     "startSlipsteam", "idleSlipsteam",
        "startTurbo",     "idleTurbo",    "idleTurbo2", "endTurbo",    "hitFront",       "hitSide",
        "hitPlayerFront", "music",        "checkpoint", "item",        "coin",           "countDown",
        "score",          "buy",          "combo",      "resultText1", "resultText2",    "resultText3",
        "resultText4",    "resultText5",  "saveMe",     "rampStart",   "rampIdle",       "rampEnd",
        "timeWarning",    "uiClick"};
    return names;
}

SoundSettings::Result SoundSettings::parse(const std::string& text, const std::string& fileName) {
    SoundSettings s;
    auto refused =
        json::readDocument(text, fileName, json::DuplicatePlace::Path, [&s](const json::Json& top) {
            if (!top.is_object()) json::refuse("", "expected an object, found " + json::describe(top));
            const json::Fields fields(top, "",
                                      {"slots", "explosion", "explosionSources", "timeWarningSeconds",
                                       "enginePitchMin", "enginePitchMax"});
            const json::Json& slots = fields.required("slots");
            if (!slots.is_object())
                json::refuse("slots", "expected an object, found " + json::describe(slots));
            // No slot is required: one left out of the file gets no map entry, and an empty object
            // is accepted.
            for (const auto& [name, value] : slots.items()) {
                const std::string place = json::member("slots", name);
                bool known = false;
                for (std::string_view slotName : slotNames())
                    known = known || slotName == name;
                // An unknown name is refused instead of skipped, so a misspelt slot shows up as an
                // error and not as a missing sound.
                if (!known) json::refuse(place, "unknown sound slot" + json::suggestion(name, slotNames()));
                s.slots[name] = readSlot(value, place);
            }
            // Without this key the explosion's clip stays empty, which SoundBuilder takes as no
            // explosion sources, whatever count follows.
            if (const json::Json* explosion = fields.find("explosion"))
                s.explosion = readSlot(*explosion, "explosion");
            fields.optional("explosionSources", s.explosionSources, json::readInt);
            // Zero is valid and gives no explosion sources even when a clip is named.
            if (s.explosionSources < 0 || s.explosionSources > 16)
                json::refuse("explosionSources",
                             "must lie from 0 to 16, found " + std::to_string(s.explosionSources));
            fields.optional("timeWarningSeconds", s.timeWarningSeconds, json::readFloat);
            if (s.timeWarningSeconds < 0.0f)
                json::refuse("timeWarningSeconds",
                             "must not be negative, found " + json::number(s.timeWarningSeconds));
            fields.optional("enginePitchMin", s.enginePitchMin, json::readFloat);
            json::requireAbove(s.enginePitchMin, 0.0, "enginePitchMin");
            fields.optional("enginePitchMax", s.enginePitchMax, json::readFloat);
            // Compares the final values, defaults included. A file that sets just enginePitchMin
            // to 1.5 is refused here, because the default maximum of 1.35 lies below it. Equal
            // values pass and give a constant pitch range.
            if (s.enginePitchMax < s.enginePitchMin)
                json::refuse("enginePitchMax",
                             "must not lie below enginePitchMin, found " + json::number(s.enginePitchMax));
        });
    // s is moved into the result on success alone; after a refusal it may be half filled and is
    // dropped.
    Result result;
    if (refused)
        result.error = *refused;
    else
        result.settings = std::move(s);
    return result;
}

SoundSettings::Result SoundSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &SoundSettings::parse);
}

}  // namespace content
