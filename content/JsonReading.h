// The strict JSON reading every data file loader shares: refusals that name a place and a reason,
// keys given twice, unknown keys (with a "did you mean"), typed reads and the JSON paths of places.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content::json {

using Json = nlohmann::ordered_json;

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

// A number as messages print it: "0.5", "1e+10".
std::string number(double value);

// How a wrong boolean is named: "a boolean (true)", or, in the track and spawn files, "a boolean".
enum class Booleans { WithValue, KindOnly };

// "a text (\"fast\")", "a list", "the number 3": what was found where something else was expected.
std::string describe(const Json& value, Booleans booleans = Booleans::WithValue);

// " (did you mean \"fovDefault\"?)" for a near miss of one of `known` (the first nearest one), else "".
std::string suggestion(std::string_view name, const std::vector<std::string_view>& known);

// The words a loader uses for an object's faults, where the data files have always differed.
struct Wording {
    Booleans booleans = Booleans::WithValue;
    std::string_view unknownKey = "unknown key";
    bool suggestKeys = false;  // add a "did you mean" to an unknown key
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

private:
    const Json& node;
    std::string place;
    std::vector<std::string_view> accepted;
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

// Where the message for a key given twice points.
enum class DuplicatePlace {
    Path,      // the whole path, "players[0].model"
    KeysOnly,  // the object keys of the path without list indices, "body.mass"
    LastKey,   // the key alone, "mass"
};

// Parses JSON text, refusing the first key given twice in one object (JSON readers otherwise keep
// one of the values silently) with a Refusal "the key is given twice". Text that is not JSON
// throws the reader's Json::exception.
Json parseStrict(std::string_view text, DuplicatePlace duplicatePlace);

// nlohmann's messages start with "[json.exception.parse_error.101] "; messages need the rest.
std::string withoutExceptionTag(const std::string& message);

// The whole path from text to a read file: parses `text` strictly and hands the document to
// `read`. Returns the file's one refusal message, "<fileName>: <place>: <reason>" (or
// "<fileName>: not valid JSON: <why>"), or nothing when `read` went through.
std::optional<std::string> readDocument(std::string_view text, const std::string& fileName,
                                        DuplicatePlace duplicatePlace,
                                        const std::function<void(const Json&)>& read);

// How much a file that cannot be read explains.
enum class FileFaults {
    Explained,  // "cannot be read (it is a folder)", "cannot be read (No such file or directory)"
    Plain,      // "cannot be read", and a folder reads as empty text
};

// A data file's whole text, or why it could not be read.
struct FileText {
    std::string text;
    std::string fault;  // "cannot be read ..."; empty when the text was read

    bool ok() const { return fault.empty(); }
};

FileText readFileText(const std::filesystem::path& file, FileFaults faults = FileFaults::Explained);

}  // namespace content::json
