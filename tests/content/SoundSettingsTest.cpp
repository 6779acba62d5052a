// data/sounds.json as a designer edits it: mistakes are refused with the place and the reason.
#include "content/SoundSettings.h"

#include <gtest/gtest.h>

namespace {

// Feeds short JSON texts straight to content::SoundSettings::parse, so no file is read and the
// name passed in serves only the messages. One test walks a table of refusals, the other checks
// what an accepted text leaves at its defaults.
TEST(SoundSettings, RefusesMistakesWithThePlaceAndTheReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"slots": {"idel": {"clip": "engine_idle"}}})",
         "slots.idel: unknown sound slot (did you mean \"idle\"?)"},
        {R"({"slots": {"coin": {"clip": "coin", "volume": 1.5}}})",
         "slots.coin.volume: must lie from 0 to 1"},
        {R"({"slots": {"coin": {"clip": "../secret"}}})", "slots.coin.clip: a clip is a plain file name"},
        {R"({"slots": {"coin": {"clip": "coin", "pitch": 0}}})", "slots.coin.pitch: must be above 0"},
        {R"({"slots": {}, "explosionSources": 40})", "explosionSources: must lie from 0 to 16"},
        {R"({"slots": {}, "enginePitchMin": 1.2, "enginePitchMax": 1.0})",
         "enginePitchMax: must not lie below"},
        {R"({"slot": {}})", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = content::SoundSettings::parse(c.text, "sounds.json");
        ASSERT_FALSE(result.ok());
        // The fragment may stand anywhere in the message, so wording around it can change freely.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // rfind with position 0 can match only at the very start, which makes this a prefix check:
        // the file name must come first.
        EXPECT_EQ(result.error.rfind("sounds.json: ", 0), 0u) << result.error;
    }
}

// Only the clip is given, so volume, pitch and loop must come from the slot's defaults. The
// top-level explosionSources is left out too and must stay at 3.
TEST(SoundSettings, ASlotLeftOutKeepsItsDefaults) {
    const auto result =
        content::SoundSettings::parse(R"({"slots": {"coin": {"clip": "coin"}}})", "sounds.json");
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& coin = result.settings->slots.at("coin");
    EXPECT_FLOAT_EQ(coin.volume, 1.0f);
    EXPECT_FLOAT_EQ(coin.pitch, 1.0f);
    EXPECT_FALSE(coin.loop);
    EXPECT_EQ(result.settings->explosionSources, 3);
}

}  // namespace
