// The single-string serialization files: byte layout of the published format, the length prefix at
// its boundaries, and every malformed input refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/remoteconfig/NrbfString.h"

using Quindar::NrbfString;

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The header every such file starts with: record 0, root id 1, header id -1, version 1.0.
const std::vector<uint8_t> header = bytes(
    {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

// Builds the expected file by hand, without calling serialize, so the tests compare two
// independent results. After the 17 header bytes come the record type 6 and the object id 1 in
// four little-endian bytes, so the length prefix starts at offset 22. The tests below patch and
// cut files at fixed offsets and depend on this layout.
std::vector<uint8_t> file(const std::vector<uint8_t>& lengthPrefix, const std::string& text,
                          bool end = true) {
    std::vector<uint8_t> out = header;
    for (int b : {0x06, 0x01, 0x00, 0x00, 0x00})
        out.push_back(static_cast<uint8_t>(b));
    out.insert(out.end(), lengthPrefix.begin(), lengthPrefix.end());
    out.insert(out.end(), text.begin(), text.end());
    if (end) out.push_back(0x0B);
    return out;
}

}  // namespace

TEST(NrbfString, WritesTheHeaderTheStringRecordAndTheEndByteForByte) {
    EXPECT_EQ(NrbfString::serialize("hi").bytes, file({0x02}, "hi"));
    // Offsets 9, 17 and 22 in the malformed cases are counted from this size, so a changed header
    // would make them patch the wrong bytes.
    EXPECT_EQ(header.size(), 17u);
}

TEST(NrbfString, LengthPrefixAtTheSevenBitBoundaries) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // The prefix holds seven bits per byte, lowest group first, and a set high bit says that
    // another byte follows. So 127 fits in 0x7F, while 128 becomes 0x80 (low bits 0, more to come)
    // and 0x01 (1 x 128). 2097152 is 1 shifted left by 21, the first length to need a fourth byte.
    const Case cases[] = {
        {0, bytes({0x00})},
        {127, bytes({0x7F})},
        {128, bytes({0x80, 0x01})},
        {16383, bytes({0xFF, 0x7F})},
        {16384, bytes({0x80, 0x80, 0x01})},
        {2097152, bytes({0x80, 0x80, 0x80, 0x01})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const auto written = NrbfString::serialize(text);
        EXPECT_EQ(written.bytes, file(c.prefix, text)) << c.length;
        const auto read = NrbfString::deserialize(written.bytes);
        // A fatal check, because the next line dereferences the optional, which is undefined when
        // it is empty.
        ASSERT_TRUE(read.text.has_value()) << c.length << ": " << read.reason;
        EXPECT_EQ(*read.text, text);
    }
}

TEST(NrbfString, MultiByteUtf8CountsBytesNotCharacters) {
    const std::string text = "Café ✓ 🏁";  // 2-, 3- and 4-byte sequences: 14 bytes
    const auto written = NrbfString::serialize(text);
    // The text has 8 characters, so a prefix counted in characters would be 0x08 instead of 0x0E.
    EXPECT_EQ(written.bytes, file({0x0E}, text));
    EXPECT_EQ(NrbfString::deserialize(written.bytes).text, text);
}

TEST(NrbfString, ReadsAFileWrittenByAnotherToolWithANonMinimalLengthAndTrailingBytes) {
    // The same length in two groups (0x82 0x00) and stale bytes of a longer earlier file after the end.
    std::vector<uint8_t> data = file({0x82, 0x00}, "ok");
    data.insert(data.end(), {'j', 'u', 'n', 'k'});
    // 0x82 gives 2 and asks for another group, and 0x00 adds nothing, so the length is still 2.
    // The reader must stop at the end record and not treat what follows as an error.
    EXPECT_EQ(NrbfString::deserialize(data).text, "ok");
}

TEST(NrbfString, RefusesMalformedInputWithItsReason) {
    std::vector<uint8_t> wrongVersion = file({0x02}, "hi");
    // Offset 9 is the low byte of the major version, after the record type and two four-byte ids.
    wrongVersion[9] = 0x02;
    std::vector<uint8_t> wrongRoot = file({0x02}, "hi");
    // Offset 1 is the low byte of the root id. The string record keeps object id 1, so the two no
    // longer agree.
    wrongRoot[1] = 0x05;
    std::vector<uint8_t> wrongEnd = file({0x02}, "hi");
    wrongEnd.back() = 0x0C;
    std::vector<uint8_t> wrongRecord = file({0x02}, "hi");
    // Offset 17 is the first byte after the header, the type of the root record.
    wrongRecord[17] = 0x05;
    const std::vector<uint8_t> good = file({0x02}, "hi");
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* reason;
    };
    // The exact reason is compared, so a case fails if another check catches the input first. The
    // cut at 22 bytes keeps the string's id but no length byte. Five 0xFF-style groups ending in
    // 0x0F add up to 4294967295, above the int limit. For "short", the 6 bytes left are its 5
    // letters and the end record.
    const Case cases[] = {
        {"empty", {}, "the data is empty"},
        {"not a header", bytes({0x06, 0x01}),
         "the first record is of type 6, not a serialization header (0)"},
        {"cut in the header", std::vector<uint8_t>(header.begin(), header.begin() + 9),
         "the data ends inside the serialization header"},
        {"version 2.0", wrongVersion, "the format version is 2.0, not 1.0"},
        {"only a header", header, "the data ends after the serialization header"},
        {"a class record", wrongRecord, "the root record is of type 5, not a string (6)"},
        {"root names another object", wrongRoot, "the root id 5 does not name the string (object id 1)"},
        {"cut in the length", std::vector<uint8_t>(good.begin(), good.begin() + 22),
         "the data ends inside the string length"},
        {"six length bytes", file({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, ""),
         "the string length prefix is longer than 5 bytes"},
        {"length above int", file({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, ""),
         "the string length is above 2147483647"},
        {"length past the end", file({0x7F}, "short"),
         "the string length 127 runs past the end of the data (6 bytes left)"},
        {"invalid UTF-8", file({0x02}, "\xC3\x28"), "the string is not valid UTF-8"},
        {"overlong UTF-8", file({0x02}, "\xC0\xAF"), "the string is not valid UTF-8"},
        {"no end record", file({0x02}, "hi", false), "the data ends before the message end record"},
        {"wrong end record", wrongEnd, "the record after the string is of type 12, not a message end (11)"},
    };
    for (const Case& c : cases) {
        const auto read = NrbfString::deserialize(c.data);
        EXPECT_FALSE(read.text.has_value()) << c.what;
        EXPECT_EQ(read.reason, c.reason) << c.what;
    }
}

TEST(NrbfString, RefusesToWriteTextThatIsNotUtf8) {
    const auto written = NrbfString::serialize("\xFF\xFE");
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. A refusal is told by empty bytes
    // together with a reason.
    EXPECT_TRUE(written.bytes.empty());
    EXPECT_EQ(written.reason, "the text is not valid UTF-8");
}
