// The command line's numbers: decimal digits in range, or a plain reason; never a wrap-around.
#include "frontend/headless/HeadlessOptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Feeds a table of texts and bounds to readWholeNumber and compares each result with the number or
// the complete reason, so a changed wording fails just as a wrong value does.
TEST(HeadlessOptions, WholeNumbersAreDecimalDigitsInRange) {
    constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
    struct Case {
        std::string text;
        uint64_t lowest, highest;
        std::variant<uint64_t, std::string> read;
    };
    const std::string seedRange = "expected a whole number from 0 to 18446744073709551615, found ";
    // 18446744073709551615 is the largest uint64_t and is read; one more has to be refused, not
    // wrapped to 0. In the last row the escape byte must come back as the four visible characters
    // \x1B, so that a message never carries a raw control byte to the terminal.
    const std::vector<Case> cases{
        {"42", 0, most, uint64_t{42}},
        {"0", 0, most, uint64_t{0}},
        {"18446744073709551615", 0, most, most},
        {"18446744073709551616", 0, most, seedRange + "\"18446744073709551616\""},
        {"-1", 0, most, seedRange + "\"-1\""},
        {"", 0, most, seedRange + "\"\""},
        {" 7", 0, most, seedRange + "\" 7\""},
        {"+7", 0, most, seedRange + "\"+7\""},
        {"1e3", 0, most, seedRange + "\"1e3\""},
        {"0x10", 0, most, seedRange + "\"0x10\""},
        {"0", 1, 1000000, std::string("expected a whole number from 1 to 1000000, found \"0\"")},
        {"1000001", 1, 1000000, std::string("expected a whole number from 1 to 1000000, found \"1000001\"")},
        {"abc\x1b[2J", 1, 10, std::string("expected a whole number from 1 to 10, found \"abc\\x1B[2J\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::readWholeNumber(c.text, c.lowest, c.highest), c.read) << c.text;
}

}  // namespace
