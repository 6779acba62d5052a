// The desktop build's analytics service: each screen and event the game logs becomes one JSON object
// on its own line of "analytics.jsonl" in the data folder, stamped with the game clock so the lines
// can be matched with other traces of the same run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A line holds "kind" ("screen" or "event"), "screen" (screens only), "category", "action" and
// "label" (empty for screens), "value" and "dimensions" when given, "time" (engine game time, s),
// "frame" (engine frame count) and "raceTime" (race clock, s) when a race clock is set.
class AnalyticsLog {
public:
    AnalyticsLog() = delete;

    static void logScreen(const std::string& title, const std::vector<std::string>* extraCustomDimensions);
    static void logEvent(const std::string& category, const std::string& action, const std::string& label,
                         std::optional<int> value, const std::vector<std::string>* extraCustomDimensions);

    // dataDir()/analytics.jsonl
    static std::filesystem::path path();
    // dataDir()/analytics.1.jsonl: the lines before the last rotation.
    static std::filesystem::path previousPath();

    // A line that would take the file past this size (bytes) first moves it to previousPath(),
    // replacing the one there, so the log keeps the latest lines in at most twice this much.
    static std::uintmax_t rotateAt;

    // The race clock; null (the default) leaves "raceTime" out. The race state sets it.
    static float (*raceTimeSource)();
};
