/*
 * Turns the JSON text of one document into a SpreadsheetData, or into nothing. fromJson tests
 * first that the four keys are there, then their types, then the range of the build number and
 * last the date, and fills the result only after that, so a caller gets a complete document or
 * none. The date goes through parseDateTimeTicks, which reads fixed character positions with
 * digits() and counts days with daysFromCivil().
 */
#include "game/remoteconfig/SpreadsheetData.h"

#include <limits>

namespace Quindar {

namespace {

// Reads exactly `count` decimal digits from `at`. Signs and blanks fail, as does a text that ends
// too early; after a failure `out` may hold a part of the number.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Years are counted from 1 March, which puts the leap day at the end, so January and February
// belong to the year before. For 0001-01-01, y is 0 and doy 306, and taking off 306 gives day 0.
// The caller admits no year below 1, so y is never negative and the plain division holds.
int64_t daysFromCivil(int year, int month, int day) {
    // Days since 0001-01-01 in the proleptic Gregorian calendar.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April
    // (m = 1), 61 for May (m = 2).
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr int64_t daysTo0001 = 306;  // 0000-03-01 → 0001-01-01
    return static_cast<int64_t>(era) * 146097 + doe - daysTo0001;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::optional<int64_t> parseDateTimeTicks(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test stands before the first direct index, so text[4] to text[16] exist when they
    // are read.
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) ||
        text[7] != '-' || !digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != ' ') ||
        !digits(text, 11, 2, hour) || text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' ||
        !digits(text, 17, 2, second))
        return std::nullopt;
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const int lastDay = monthDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
    if (day > lastDay || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    int64_t fraction = 0;
    size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Each digit is worth a tenth of the one before: ".5" adds 5,000,000 ticks and the seventh
        // digit counts single ticks. From the eighth on the scale is 0, so further digits are
        // accepted but add nothing.
        int64_t scale = 1'000'000;  // ticks per tenth of a second
        const size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            fraction += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) return std::nullopt;
    }
    if (at < text.size()) {
        if (text[at] == 'Z') {
            ++at;
        } else if (text[at] == '+' || text[at] == '-') {
            // The offset is checked for its form and range but not applied to the result. The test
            // of at + 3 guards the index behind it, since two digits may end the text.
            int offsetHours = 0, offsetMinutes = 0;
            if (!digits(text, at + 1, 2, offsetHours) || at + 3 >= text.size() || text[at + 3] != ':' ||
                !digits(text, at + 4, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59)
                return std::nullopt;
            at += 6;
        }
    }
    // Whatever follows the time, fraction and zone makes the whole text invalid.
    if (at != text.size()) return std::nullopt;
    constexpr int64_t ticksPerSecond = 10'000'000;
    const int64_t seconds = daysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second;
    return seconds * ticksPerSecond + fraction;
}

std::optional<SpreadsheetData> SpreadsheetData::fromJson(std::string_view text) {
    // The document's own order of sheets matters; a malformed text never throws past here.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto sheets = document.find("sheets");
    const auto version = document.find("version");
    const auto build = document.find("build");
    const auto buildDate = document.find("buildDate");
    if (sheets == document.end() || version == document.end() || build == document.end() ||
        buildDate == document.end())
        return std::nullopt;
    if (!sheets->is_object() || !version->is_string() || !build->is_number_integer() ||
        !buildDate->is_string())
        return std::nullopt;
    // The parser keeps non-negative whole numbers as unsigned, so each kind is compared in its own
    // type. Without the test, 4294967301 would be narrowed to build 5.
    const bool fitsInt =
        build->is_number_unsigned()
            ? build->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : build->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                  build->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fitsInt) return std::nullopt;
    const auto ticks = parseDateTimeTicks(buildDate->get_ref<const std::string&>());
    if (!ticks) return std::nullopt;
    SpreadsheetData data;
    data.sheets = std::move(*sheets);
    data.version = version->get<std::string>();
    data.build = static_cast<int32_t>(build->get<int64_t>());
    data.buildDate = buildDate->get<std::string>();
    data.buildDateTicks = *ticks;
    return data;
}

}  // namespace Quindar
