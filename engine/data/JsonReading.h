// The strict JSON reading every data file loader shares: refusals that name a place and a reason,
// keys given twice, unknown keys (with a "did you mean"), typed reads, the JSON paths of places and
// the limits that keep a hostile file from costing more than a refusal (size, nesting, list lengths).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

using Json = nlohmann::ordered_json;

// The most a data file may ask of the reader. The shipped files are a few KiB, nest 5 levels and
// hold lists of at most a few dozen entries; these leave designers plenty of room.
inline constexpr std::uintmax_t largestFile = 4u << 20;  // bytes
inline constexpr size_t deepestNesting = 64;             // objects and lists inside each other
inline constexpr size_t longestList = 1000;              // entries of one list a loader walks

// Why a file is refused: the JSON path of the offending place and what is wrong there. Thrown
// inside a loader's reader and turned into the file's one message at the top.
struct Refusal {
    std::string place;
    std::string reason;
};

[[noreturn]] void refuse(std::string place, std::string reason);

// The place of a member, "speed.upgrade" (just the key at the top level, whose place is "").
std::string member(std::string_view place, std::string_view key);
// The place of a list element, "players[2]".
std::string element(std::string_view place, size_t index);
// A place as a message shows it: the top level is "(top level)".
std::string shown(std::string_view place);

// Outside text as a message may quote it: control characters, DEL and bytes that are not UTF-8
// written as \xNN, and anything past `longest` bytes cut with "...", so a hostile key or value
// neither floods the log nor sends raw bytes to the terminal.
std::string printable(std::string_view text, size_t longest = 80);

// A number as messages print it: "0.5", "1e+10".
std::string number(double value);

// How a wrong boolean is named: "a boolean (true)", or, in the track and spawn files, "a boolean".
enum class Booleans { WithValue, KindOnly };

// "a text (\"fast\")", "a list", "the number 3": what was found where something else was expected.
std::string describe(const Json& value, Booleans booleans = Booleans::WithValue);

// " (did you mean \"fovDefault\"?)" for a near miss of one of `known` (the first nearest one), else "".
// Names much longer than any known key are no near miss of one and are not compared.
std::string suggestion(std::string_view name, const std::vector<std::string_view>& known);

// The words a loader uses for an object's faults, where the data files have always differed.
struct Wording {
    Booleans booleans = Booleans::WithValue;
    std::string_view unknownKey = "unknown key";
    bool suggestKeys = false;        // add a "did you mean" to an unknown key
    bool ignoreUnknownKeys = false;  // keep unknown keys for unknownKeys() instead of refusing them
};

// One JSON object being read: it knows its place, refuses keys it does not accept and names
// missing required keys. Every key read must be among the accepted ones.
class Fields {
public:
    Fields(const Json& object, std::string objectPlace, std::initializer_list<std::string_view> keys,
           const Wording& wording = {});

    std::string at(std::string_view key) const { return member(place, key); }
    std::string shown() const { return json::shown(place); }

    bool has(std::string_view key) const { return find(key) != nullptr; }
    const Json* find(std::string_view key) const;
    const Json& required(std::string_view key) const;

    // Reads `key` into `target` with `read(value, place)` when present; leaves the default otherwise.
    template <class T, class Read>
    bool optional(std::string_view key, T& target, Read read) const {
        const Json* value = find(key);
        if (value == nullptr) return false;
        target = read(*value, at(key));
        return true;
    }

    template <class T, class Read>
    void require(std::string_view key, T& target, Read read) const {
        target = read(required(key), at(key));
    }

    // The places of the keys not accepted, when the wording ignores them.
    const std::vector<std::string>& unknownKeys() const { return unknown; }

private:
    const Json& node;
    std::string place;
    std::vector<std::string_view> accepted;
    std::vector<std::string> unknown;
};

// Typed reads of one value at `place`, written as readers a loader sets up once with its own rule
// (`constexpr json::ReadFloat readFloat{.largest = 1e9}`) and hands to Fields::optional.

// A number a float holds: "expected a number", "the number 1e+40 is out of range".
struct ReadFloat {
    double largest = std::numeric_limits<float>::max();  // the largest magnitude accepted
    Booleans booleans = Booleans::WithValue;
    float operator()(const Json& value, const std::string& place) const;
};

// A whole number an int holds, written without a fraction.
struct ReadInt {
    int operator()(const Json& value, const std::string& place) const;
};

struct ReadText {
    Booleans booleans = Booleans::WithValue;
    std::string operator()(const Json& value, const std::string& place) const;
};

struct ReadBoolean {
    Booleans booleans = Booleans::WithValue;
    bool operator()(const Json& value, const std::string& place) const;
};

inline constexpr ReadFloat readFloat{};
inline constexpr ReadInt readInt{};
inline constexpr ReadText readText{};
inline constexpr ReadBoolean readBoolean{};

// "must be above 0, found -1" unless `value` lies above `lowest`.
void requireAbove(double value, double lowest, const std::string& place);

// "has 5000 entries, more than the 1000 allowed" for a list longer than `most`.
void requireAtMost(const Json& list, const std::string& place, size_t most = longestList);

// Where the message for a key given twice points.
enum class DuplicatePlace {
    Path,      // the whole path, "players[0].model"
    KeysOnly,  // the object keys of the path without list indices, "body.mass"
    LastKey,   // the key alone, "mass"
};

// Parses JSON text, refusing the first key given twice in one object (JSON readers otherwise keep
// one of the values silently) with a Refusal "the key is given twice", and objects or lists nested
// deeper than deepestNesting before they are built (a deep tree would overflow the stack when
// copied or freed). Text that is not JSON throws the reader's Json::exception.
Json parseStrict(std::string_view text, DuplicatePlace duplicatePlace);

// nlohmann's messages start with "[json.exception.parse_error.101] "; messages need the rest.
std::string withoutExceptionTag(const std::string& message);

// The whole path from text to a read file: parses `text` strictly and hands the document to
// `read`. Returns the file's one refusal message, "<fileName>: <place>: <reason>" (or
// "<fileName>: not valid JSON: <why>"), or nothing when `read` went through. Every exception of
// the JSON library, in parsing or in reading, becomes such a message.
std::optional<std::string> readDocument(std::string_view text, const std::string& fileName,
                                        DuplicatePlace duplicatePlace,
                                        const std::function<void(const Json&)>& read);

// A data file's whole text, or why it could not be read.
struct FileText {
    std::string text;
    std::string fault;  // "cannot be read (it is a folder)", ...; empty when the text was read

    bool ok() const { return fault.empty(); }
};

// Reads a regular file of at most largestFile bytes. Anything else (a folder, a device such as
// /dev/zero, a FIFO that would block, a file too large) is refused without reading it.
FileText readFileText(const std::filesystem::path& file);

// The one way a data file is read: its text, then the strict parse, then `read`. The path as
// given names the file in the message, "<file>: cannot be read (...)" or readDocument's.
std::optional<std::string> readFile(const std::filesystem::path& file, DuplicatePlace duplicatePlace,
                                    const std::function<void(const Json&)>& read);

// The loaders' Result records ({value, error}) filled by one call: `fill(document, result)` stores
// the value once the whole document has been read.
template <class Result, class Fill>
Result parseResult(std::string_view text, const std::string& fileName, DuplicatePlace duplicatePlace,
                   Fill fill) {
    Result result;
    if (auto error = readDocument(text, fileName, duplicatePlace,
                                  [&](const Json& document) { fill(document, result); }))
        result.error = std::move(*error);
    return result;
}

// A file's text handed to a loader's `parse(text, fileName)`; a file that cannot be read gives a
// Result whose error is "<file>: cannot be read (...)".
template <class Result, class Parse>
Result loadResult(const std::filesystem::path& file, Parse parse) {
    FileText fileText = readFileText(file);
    if (!fileText.ok()) {
        Result result;
        result.error = file.string() + ": " + fileText.fault;
        return result;
    }
    return parse(fileText.text, file.string());
}

}  // namespace engine::json
