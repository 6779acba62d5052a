// Appends analytics lines; a failed write is logged once per run of failures and never disturbs the game.
#include "game/platform/AnalyticsLog.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

float (*AnalyticsLog::raceTimeSource)() = nullptr;
std::uintmax_t AnalyticsLog::rotateAt = 1u << 20;  // about 600 races of lines

namespace {

bool failureLogged = false;

// A clock as the event trace writes it, the float's shortest decimal ("0.1", not 0.10000000149...),
// so a line of the analytics log and one of the trace made at the same moment show the same values.
double asWritten(float value) {
    const std::string text = fmt::format("{}", value);
    double parsed = static_cast<double>(value);  // kept for inf and nan, which JSON writes as null
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

void append(nlohmann::ordered_json line, const std::vector<std::string>* extraCustomDimensions) {
    if (extraCustomDimensions != nullptr) line["dimensions"] = *extraCustomDimensions;
    line["time"] = asWritten(engine::Time::time());
    line["frame"] = engine::Time::frameCount();
    if (AnalyticsLog::raceTimeSource != nullptr) line["raceTime"] = asWritten(AnalyticsLog::raceTimeSource());

    const auto file = AnalyticsLog::path();
    // Invalid UTF-8 in a label becomes U+FFFD rather than an exception.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size + text.size() > AnalyticsLog::rotateAt) {
        std::filesystem::rename(file, AnalyticsLog::previousPath(), ec);
        if (ec)
            engine::log().warn("Analytics: cannot move {} aside ({}); it grows on", file.string(),
                               ec.message());
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << text;
    if (out && out.flush()) {
        failureLogged = false;
        return;
    }
    if (!failureLogged)
        engine::log().warn("Analytics: cannot append to {}; analytics lines are dropped until it works again",
                           file.string());
    failureLogged = true;
}

}  // namespace

std::filesystem::path AnalyticsLog::path() {
    return engine::AppPaths::dataDir() / "analytics.jsonl";
}

std::filesystem::path AnalyticsLog::previousPath() {
    return engine::AppPaths::dataDir() / "analytics.1.jsonl";
}

void AnalyticsLog::logScreen(const std::string& title,
                             const std::vector<std::string>* extraCustomDimensions) {
    append({{"kind", "screen"}, {"screen", title}, {"category", ""}, {"action", ""}, {"label", ""}},
           extraCustomDimensions);
}

void AnalyticsLog::logEvent(const std::string& category, const std::string& action, const std::string& label,
                            std::optional<int> value, const std::vector<std::string>* extraCustomDimensions) {
    nlohmann::ordered_json line{
        {"kind", "event"}, {"category", category}, {"action", action}, {"label", label}};
    if (value) line["value"] = *value;
    append(std::move(line), extraCustomDimensions);
}
