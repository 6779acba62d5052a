// One downloaded spreadsheet document: its sheets (read in document order) and the version, build
// and build date the service gave it; and the strict reading of a document's JSON text.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quindar {

struct SpreadsheetData {
    nlohmann::ordered_json sheets = nlohmann::ordered_json::object();  // sheet name → {column: value}
    std::string version;                                               // version identifier of the data
    int32_t build = 0;                                                 // build number of the data
    std::string buildDate;       // as the service wrote it, e.g. "2026-12-24T05:00:00Z"
    int64_t buildDateTicks = 0;  // the same in ticks (100 ns since year 1), as written (no zone shift)

    // A JSON object with all of "sheets" (an object), "version" (a text), "build" (a whole number
    // an int holds) and "buildDate" (a text with a date and time). Unset for anything else; never
    // throws.
    static std::optional<SpreadsheetData> fromJson(std::string_view text);
};

// "YYYY-MM-DDTHH:MM:SS" (or a space for the T), optional fraction, optional "Z" or "+hh:mm";
// the tick count of the date and time as written. Unset when it is no valid date and time.
std::optional<int64_t> parseDateTimeTicks(std::string_view text);

}  // namespace Quindar
