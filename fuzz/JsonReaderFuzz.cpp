// libFuzzer target for the strict JSON reader: any bytes go through the whole reading path (the
// parse with its watch for keys given twice and deep nesting, then the typed reads a loader makes)
// and must come back as a document or one refusal message, never a crash, a hang or a huge line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/JsonReading.h"

namespace json = engine::json;

namespace {

// Walks the document the way loaders do, so the typed reads meet every kind of value.
void readEverything(const json::Json& value, const std::string& place, size_t depth) {
    (void)json::describe(value);
    if (value.is_object()) {
        std::vector<std::string_view> keys{"about", "speed", "players", "model"};
        const json::Fields fields(value, place, {"about", "speed", "players", "model"},
                                  {.suggestKeys = true, .ignoreUnknownKeys = true});
        for (const auto& item : value.items()) {
            (void)json::suggestion(item.key(), keys);
            readEverything(item.value(), json::member(place, item.key()), depth + 1);
        }
        return;
    }
    if (value.is_array()) {
        json::requireAtMost(value, place);
        for (size_t i = 0; i < value.size(); ++i)
            readEverything(value[i], json::element(place, i), depth + 1);
        return;
    }
    // Each typed read either gives a value or refuses it; both are fine here.
    const auto attempt = [](auto read) {
        try {
            read();
        } catch (const json::Refusal&) {
        }
    };
    attempt([&] { (void)json::readFloat(value, place); });
    attempt([&] { (void)json::readInt(value, place); });
    attempt([&] { (void)json::readText(value, place); });
    attempt([&] { (void)json::readBoolean(value, place); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const json::DuplicatePlace style :
         {json::DuplicatePlace::Path, json::DuplicatePlace::KeysOnly, json::DuplicatePlace::LastKey}) {
        const auto refused = json::readDocument(
            text, "fuzz.json", style, [](const json::Json& document) { readEverything(document, "", 0); });
        // A refusal is one short line: the file name, a place cut to 120 and a reason cut to 300.
        if (refused && (refused->size() > 600 || refused->find('\n') != std::string::npos)) std::abort();
    }
    (void)json::printable(text, 80);
    return 0;
}
