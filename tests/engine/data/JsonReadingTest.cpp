// The strict JSON reading the data file loaders share: how places and values are named, where a
// key given twice is reported, how objects and typed values are refused, and file reading faults.
#include "engine/data/JsonReading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "engine/storage/TempDir.h"

namespace {

namespace json = engine::json;
using json::Json;

// The refusal `read` throws, as "place: reason"; "" when it throws none.
template <class Read>
std::string refusalOf(Read read) {
    // Only json::Refusal is caught, so any other exception escapes and fails the calling test. A
    // refusal gives at least ": ", so the empty string can only mean that nothing was refused.
    try {
        read();
    } catch (const json::Refusal& refusal) {
        return refusal.place + ": " + refusal.reason;
    }
    return "";
}

TEST(JsonReading, PlacesJoinKeysAndIndices) {
    // A dot joins a key to a place that is not empty, while an index follows directly in brackets.
    // At the top there is nothing to join, so no dot appears, and shown() puts words in place of
    // the empty text.
    EXPECT_EQ(json::member("", "about"), "about");
    EXPECT_EQ(json::member("players[2]", "speed"), "players[2].speed");
    EXPECT_EQ(json::element("players", 2), "players[2]");
    EXPECT_EQ(json::element("", 0), "[0]");
    EXPECT_EQ(json::shown(""), "(top level)");
    EXPECT_EQ(json::shown("speed.upgrade"), "speed.upgrade");
}

TEST(JsonReading, DescribeNamesWhatWasFound) {
    struct Case {
        const char* text;
        json::Booleans booleans;
        const char* described;
    };
    // The setting affects booleans alone: 2.5 under KindOnly still shows its value.
    // 18446744073709551615 is the largest unsigned 64-bit number; going through a signed integer
    // or a double would change its digits.
    const Case cases[] = {
        {"null", json::Booleans::WithValue, "null"},
        {"true", json::Booleans::WithValue, "a boolean (true)"},
        {"false", json::Booleans::WithValue, "a boolean (false)"},
        {"true", json::Booleans::KindOnly, "a boolean"},
        {"\"fast\"", json::Booleans::WithValue, "a text (\"fast\")"},
        {"[1, 2]", json::Booleans::WithValue, "a list"},
        {"{}", json::Booleans::WithValue, "an object"},
        {"-3", json::Booleans::WithValue, "the number -3"},
        {"18446744073709551615", json::Booleans::WithValue, "the number 18446744073709551615"},
        {"2.5", json::Booleans::KindOnly, "the number 2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::describe(Json::parse(c.text), c.booleans), c.described) << c.text;
}

TEST(JsonReading, NumbersPrintShort) {
    EXPECT_EQ(json::number(0.5), "0.5");
    // The float nearest to 0.1 is about 0.1000000015, and the short form must not show that tail.
    EXPECT_EQ(json::number(0.1f), "0.1");
    EXPECT_EQ(json::number(1e10), "1e+10");
    EXPECT_EQ(json::number(-3), "-3");
}

TEST(JsonReading, SuggestionNamesTheFirstNearMiss) {
    const std::vector<std::string_view> known{"fovDefault", "fovSpeedUpLand", "speed", "speeds"};
    // The suggestion is a ready tail for a message, with its own leading space and brackets, so it
    // can be appended as it stands. With no near name, or no known names at all, the tail is
    // empty.
    EXPECT_EQ(json::suggestion("fovDefualt", known), " (did you mean \"fovDefault\"?)");
    EXPECT_EQ(json::suggestion("sped", known), " (did you mean \"speed\"?)");  // "speeds" is as near
    EXPECT_EQ(json::suggestion("colour", known), "");                          // four edits or more
    EXPECT_EQ(json::suggestion("x", {}), "");
}

TEST(JsonReading, DuplicateKeysArePlacedInTheLoadersStyles) {
    struct Case {
        const char* text;
        json::DuplicatePlace style;
        const char* place;
    };
    // Two keys are repeated here, d deep inside and e at the top. The second d comes earlier in
    // the text than the second e, so d is the one reported. The two b keys belong to separate
    // objects and do not clash.
    const char* nested = R"({"a": [1, {"b": 0}, {"b": 1, "c": {"d": 1, "d": 2}}], "e": 1, "e": 2})";
    // Path keeps the list indices, KeysOnly drops them, and LastKey leaves just the repeated key.
    // With a list at the top, Path gives "[1].k" where KeysOnly has only "k" left.
    const Case cases[] = {
        {nested, json::DuplicatePlace::Path, "a[2].c.d"},
        {nested, json::DuplicatePlace::KeysOnly, "a.c.d"},
        {nested, json::DuplicatePlace::LastKey, "d"},
        {R"({"x": 1, "x": 1})", json::DuplicatePlace::Path, "x"},
        {R"([{"k": 1}, {"k": 1, "k": 2}])", json::DuplicatePlace::Path, "[1].k"},
        {R"([{"k": 1}, {"k": 1, "k": 2}])", json::DuplicatePlace::KeysOnly, "k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf([&] { json::parseStrict(c.text, c.style); }),
                  std::string(c.place) + ": the key is given twice")
            << c.text;
    // The same key under two different parents is accepted, since a repeat counts only within one
    // object.
    EXPECT_EQ(
        refusalOf([] { json::parseStrict(R"({"a": {"k": 1}, "b": {"k": 1}})", json::DuplicatePlace::Path); }),
        "");
}

TEST(JsonReading, ReadDocumentGivesTheFilesOneMessage) {
    // A refusal raised in the callback comes back as the returned text with the file name in
    // front, so callers of readDocument need no try block for it. std::nullopt means the document
    // was accepted.
    const auto refuseAll = [](const Json&) { json::refuse("speed.upgrade", "the list is empty"); };
    const auto acceptAll = [](const Json&) {};
    EXPECT_EQ(json::readDocument("{}", "a.json", json::DuplicatePlace::Path, acceptAll), std::nullopt);
    EXPECT_EQ(json::readDocument("{}", "a.json", json::DuplicatePlace::Path, refuseAll),
              "a.json: speed.upgrade: the list is empty");
    EXPECT_EQ(json::readDocument(R"({"k": 1, "k": 2})", "a.json", json::DuplicatePlace::Path, acceptAll),
              "a.json: k: the key is given twice");
    // Broken text is reported before any key given twice, without nlohmann's tag.
    const auto broken =
        json::readDocument(R"({"k": 1, "k": )", "a.json", json::DuplicatePlace::Path, acceptAll).value_or("");
    // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
    // the rest of the library's wording free.
    EXPECT_EQ(broken.rfind("a.json: not valid JSON: parse error at line 1", 0), 0u) << broken;
}

TEST(JsonReading, HostileDocumentsAreRefusedWithOneShortMessage) {
    const auto acceptAll = [](const Json&) {};
    // An accepted document becomes "" here, so in this test an empty string stands for success.
    const auto read = [&](const std::string& text) {
        return json::readDocument(text, "a.json", json::DuplicatePlace::Path, acceptAll).value_or("");
    };
    // The object is a level too, so this many lists make a tree one level deeper: 63 lists give
    // 64. The member x after the lists makes an accepted text go on past the nest.
    const auto nested = [](size_t levels) {
        return "{\"about\":" + std::string(levels, '[') + std::string(levels, ']') + ",\"x\":1}";
    };
    // The object and 63 lists make the deepest tree read; one more level is refused, and so is
    // a depth that would overflow the stack when the tree is copied or freed.
    EXPECT_EQ(read(nested(json::deepestNesting - 1)), "");
    EXPECT_NE(read(nested(json::deepestNesting)).find(": nested deeper than 64 levels"), std::string::npos);
    const std::string deep = read(nested(100000));
    EXPECT_EQ(deep.rfind("a.json: about[0][0]", 0), 0u) << deep;
    // Each level adds "[0]" to the place, so 100000 levels written out would take about 300000
    // characters; the message has to be cut well below that.
    EXPECT_LT(deep.size(), 200u) << deep;

    // A number beyond a double is the library's out_of_range, not a parse error: refused the same.
    EXPECT_EQ(read(R"({"n": 1e400})").rfind("a.json: not valid JSON: number overflow", 0), 0u)
        << read(R"({"n": 1e400})");
    // The library's own errors while a loader reads (here a missing member) are refusals too.
    EXPECT_EQ(json::readDocument("{}", "a.json", json::DuplicatePlace::Path,
                                 [](const Json& document) { (void)document.at("missing"); })
                  .value_or("")
                  .rfind("a.json: (top level): key 'missing' not found", 0),
              0u);

    // Raw bytes and huge keys come back cut and escaped.
    const std::string raw = read("{\"k\": \"\x01" + std::string(100000, 'x'));
    // The string is never closed and holds a control byte ahead of 100000 letters. The library's
    // parse errors quote the last token read, so both the length and the absence of that byte have
    // to be checked.
    EXPECT_LT(raw.size(), 400u);
    EXPECT_EQ(raw.find('\x01'), std::string::npos) << raw;
    // 10 << 20 is 10485760 characters in a single key. The text is handed over directly, not read
    // by readFileText, so the file size limit does not stop it first.
    const std::string hugeKey(10u << 20, 'k');
    // A steady clock does not jump when the system time is set, so the span measured is the time
    // really spent.
    const auto start = std::chrono::steady_clock::now();
    const std::string unknown =
        json::readDocument(
            "{\"" + hugeKey + "\": 1}", "a.json", json::DuplicatePlace::Path,
            [](const Json& document) { json::Fields(document, "", {"speed"}, {.suggestKeys = true}); })
            .value_or("");
    // Quadratic work on ten million characters would take hours; the bound only has to tell that
    // from a loaded two-core machine under the sanitizers (5.6 s there once, against a bound of 5).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60))
        << "no quadratic suggestion";
    // The key is cut to 120 characters plus "...", and no suggestion follows even though
    // suggestKeys is on.
    EXPECT_EQ(unknown, "a.json: " + std::string(120, 'k') + "...: unknown key");
}

TEST(JsonReading, PrintableEscapesAndCutsOutsideText) {
    struct Case {
        std::string text;
        size_t longest;
        std::string shown;
    };
    // A doubled backslash in these literals is one in the output, so a tab becomes the four
    // characters \x09. C3 A9 is a complete two-byte character and stays; C3 before "(" lacks its
    // second byte, and F0 9F 9A lacks its fourth. The limit does not count the dots: ten letters
    // at a limit of 4 come back as four letters plus "...", seven characters in all.
    const std::vector<Case> cases{
        {"plain key", 80, "plain key"},          {"tab\there\x7f", 80, "tab\\x09here\\x7F"},
        {"caf\xc3\xa9", 80, "caf\xc3\xa9"},       // whole UTF-8 stays
        {"bad\xc3(", 80, "bad\\xC3("},            // a broken sequence is escaped
        {"\xf0\x9f\x9a", 80, "\\xF0\\x9F\\x9A"},  // so is a cut one
        {std::string(10, 'a'), 4, "aaaa..."},    {"", 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::printable(c.text, c.longest), c.shown) << c.text;
}

TEST(JsonReading, WithoutExceptionTagKeepsTheReason) {
    EXPECT_EQ(json::withoutExceptionTag("[json.exception.parse_error.101] parse error at line 1"),
              "parse error at line 1");
    // Text without a tag comes back unchanged, so the caller need not check for one first.
    EXPECT_EQ(json::withoutExceptionTag("no tag here"), "no tag here");
}

TEST(JsonReading, FieldsRefuseWhatTheObjectMustNotHold) {
    struct Case {
        const char* name;
        const char* text;
        json::Wording wording;
        const char* refusal;
    };
    // The place in a refusal is the one handed to Fields, here "speed", joined with the offending
    // key; a wrong kind of value is reported at "speed" itself. Without settings an unknown key
    // gets the bare phrase: a suggestion has to be asked for, and unknownKey replaces the phrase.
    const Case cases[] = {
        {"not an object", "[1]", {}, "speed: expected an object, found a list"},
        {"boolean kind only",
         "true",
         {.booleans = json::Booleans::KindOnly},
         "speed: expected an object, found a boolean"},
        {"unknown key", R"({"mass": 1, "sped": 2})", {}, "speed.sped: unknown key"},
        {"with suggestion",
         R"({"sped": 2})",
         {.suggestKeys = true},
         "speed.sped: unknown key (did you mean \"speed\"?)"},
        {"own wording",
         R"({"bodies": 2})",
         {.unknownKey = "unknown section"},
         "speed.bodies: unknown section"},
        {"accepted", R"({"mass": 1})", {}, ""},
    };
    for (const Case& c : cases) {
        const Json document = Json::parse(c.text);
        // The constructor does all the checking, so a temporary that is dropped at once is enough
        // to bring out the refusal.
        EXPECT_EQ(refusalOf([&] {
                      json::Fields(document, "speed", {"mass", "speed"}, c.wording);
                  }),
                  c.refusal)
            << c.name;
    }
}

TEST(JsonReading, FieldsReadRequiredAndOptionalKeys) {
    const Json document = Json::parse(R"({"mass": 2.5})");
    const json::Fields top(document, "", {"mass", "drag"});
    EXPECT_TRUE(top.has("mass"));
    EXPECT_FALSE(top.has("drag"));
    EXPECT_EQ(top.at("mass"), "mass");
    // drag is declared but absent: has() and optional() answer false, while required() refuses.
    // The refusal is placed at the object that lacks the key, here the top level, and the key is
    // named in the reason.
    EXPECT_EQ(refusalOf([&] { top.required("drag"); }), "(top level): missing required key \"drag\"");

    // 7 differs from both zero and the file's 2.5, so a write to drag without a key in the file
    // would be noticed. The result of optional() tells whether the key was there.
    float mass = 0.0f, drag = 7.0f;
    EXPECT_TRUE(top.optional("mass", mass, json::readFloat));
    EXPECT_FALSE(top.optional("drag", drag, json::readFloat));
    EXPECT_EQ(mass, 2.5f);
    EXPECT_EQ(drag, 7.0f);  // the default stays
    // Asking for a key the reader never declared is the reader's own fault, not the file's.
    EXPECT_THROW(top.find("colour"), std::logic_error);
}

TEST(JsonReading, TypedReadsRefuseWrongTypesAndRanges) {
    struct Case {
        const char* name;
        // std::function lets plain readers and readers with settings share one table. What they
        // read is dropped, because the table compares only the refusals.
        std::function<void(const Json&)> read;
        const char* text;
        const char* refusal;
    };
    // One limit covers both signs and includes its own value: 1000 passes, and -1000.5 is refused
    // although only a largest value is given.
    constexpr json::ReadFloat upToAThousand{.largest = 1000.0};
    constexpr json::ReadText kindOnlyText{json::Booleans::KindOnly};
    // The whole numbers sit on the edges of a 32-bit int, and 18446744073709551615 is past a
    // signed 64-bit one too, where a plain conversion could turn it into -1 and let it through.
    // 2.0 is refused in spite of its whole value, because the library parses a number with a point
    // as floating point. 1e39 fits a double but not a float, which ends near 3.4e38.
    const Case cases[] = {
        {"float", [](const Json& v) { json::readFloat(v, "x"); }, "-2.5", ""},
        {"float of text", [](const Json& v) { json::readFloat(v, "x"); }, "\"2\"",
         "x: expected a number, found a text (\"2\")"},
        {"float past a float", [](const Json& v) { json::readFloat(v, "x"); }, "1e39",
         "x: the number 1e+39 is out of range"},
        {"float past the limit", [&](const Json& v) { upToAThousand(v, "x"); }, "-1000.5",
         "x: the number -1000.5 is out of range"},
        {"float at the limit", [&](const Json& v) { upToAThousand(v, "x"); }, "1000", ""},
        {"int", [](const Json& v) { json::readInt(v, "n"); }, "-2147483648", ""},
        {"int below int", [](const Json& v) { json::readInt(v, "n"); }, "-2147483649",
         "n: the number -2147483649 is out of range"},
        {"int above int", [](const Json& v) { json::readInt(v, "n"); }, "2147483648",
         "n: the number 2147483648 is out of range"},
        {"int past int64", [](const Json& v) { json::readInt(v, "n"); }, "18446744073709551615",
         "n: the number 18446744073709551615 is out of range"},
        {"int with fraction", [](const Json& v) { json::readInt(v, "n"); }, "2.0",
         "n: expected a whole number, found the number 2.0"},
        {"text", [](const Json& v) { json::readText(v, "t"); }, "\"\"", ""},
        {"text of boolean", [](const Json& v) { json::readText(v, "t"); }, "false",
         "t: expected a text, found a boolean (false)"},
        {"text, kind only", [&](const Json& v) { kindOnlyText(v, "t"); }, "false",
         "t: expected a text, found a boolean"},
        {"boolean of number", [](const Json& v) { json::readBoolean(v, "b"); }, "1",
         "b: expected a boolean, found the number 1"},
    };
    for (const Case& c : cases) {
        const Json value = Json::parse(c.text);
        EXPECT_EQ(refusalOf([&] { c.read(value); }), c.refusal) << c.name;
    }
    // The table never looks at the values returned, so one whole number and one boolean are
    // checked here.
    EXPECT_EQ(json::readInt(Json::parse("42"), "n"), 42);
    EXPECT_EQ(json::readBoolean(Json::parse("true"), "b"), true);
}

TEST(JsonReading, RequireAboveRefusesTheLowestAndBelow) {
    EXPECT_EQ(refusalOf([] { json::requireAbove(0.5, 0.0, "mass"); }), "");
    // The bound itself is refused, so a value that must be positive can be checked against 0. The
    // message names both the bound and the value found.
    EXPECT_EQ(refusalOf([] { json::requireAbove(0.0, 0.0, "mass"); }), "mass: must be above 0, found 0");
    EXPECT_EQ(refusalOf([] { json::requireAbove(2.0f, 2.5f, "max"); }), "max: must be above 2.5, found 2");
}

TEST(JsonReading, ReadFileTextReadsOnlyRegularFilesOfASaneSize) {
    TempDir folder;
    const std::string path = folder.file("data.json");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is read below.
    std::ofstream(path) << R"({"k": 1})";
    EXPECT_EQ(json::readFileText(path).text, R"({"k": 1})");
    EXPECT_TRUE(json::readFileText(path).ok());

    const std::string fifo = folder.file("pipe.json");
    // Mode 0600 lets the owner read and write, so a refusal comes from the kind of file and not
    // from its permissions. ASSERT stops the test here, since the pipe case means nothing without
    // a pipe.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder.file("large.json");
    // One byte past the limit, 4194304 + 1 = 4194305, which is the size the expected message
    // states.
    std::ofstream(large) << std::string(json::largestFile + 1, ' ');
    struct Case {
        std::string file;
        std::string fault;
    };
    const std::vector<Case> cases{
        {folder.file("absent.json"), "cannot be read (No such file or directory)"},
        {folder.path().string(), "cannot be read (it is a folder)"},
        {"/dev/zero", "cannot be read (it is not a regular file)"},  // would never end
        {fifo, "cannot be read (it is not a regular file)"},         // would block without a writer
        {large, "cannot be read (4194305 bytes, more than the 4194304 a data file may have)"},
    };
    for (const Case& c : cases) {
        const json::FileText read = json::readFileText(c.file);
        EXPECT_EQ(read.fault, c.fault) << c.file;
        // A fault comes with empty text, so part of a file cannot be taken for the whole.
        EXPECT_TRUE(read.text.empty()) << c.file;
    }
}

}  // namespace
