// The command line's numbers: decimal digits in range or a plain refusal, never a silent wrap
// ("-1" is not 2^64 - 1) nor a bound printed with 309 digits.
#include "frontend/headless/HeadlessOptions.h"

#include <charconv>

#include "engine/data/JsonReading.h"

namespace frontend {

std::variant<uint64_t, std::string> readWholeNumber(std::string_view text, uint64_t lowest,
                                                    uint64_t highest) {
    const std::string expected =
        "expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    const std::string found = ", found \"" + engine::json::printable(text, 40) + "\"";
    bool digitsOnly = !text.empty();
    for (const char c : text)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (!digitsOnly) return expected + found;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < lowest || value > highest)
        return expected + found;
    return value;
}

}  // namespace frontend
