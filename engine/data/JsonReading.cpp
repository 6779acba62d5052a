// The strict JSON reading the data file loaders share: paths, descriptions, the object reader,
// typed reads, the walk that watches for keys given twice and deep nesting, and the reading of the file.
#include "engine/data/JsonReading.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace engine::json {

// Ends the read by throwing; readDocument() turns the Refusal into a message. Callers count on it
// not returning: ReadInt has no return after its last call.
void refuse(std::string place, std::string reason) {
    throw Refusal{std::move(place), std::move(reason)};
}

// Key "speed" in "cars[2]" gives "cars[2].speed". At the top level the place is empty and the key
// stands alone, without a leading dot.
std::string member(std::string_view place, std::string_view key) {
    return place.empty() ? std::string(key) : std::string(place) + "." + std::string(key);
}

std::string element(std::string_view place, size_t index) {
    return std::string(place) + "[" + std::to_string(index) + "]";
}

std::string shown(std::string_view place) {
    return place.empty() ? "(top level)" : std::string(place);
}

namespace {

// The length of the UTF-8 sequence starting at text[at], or 0 when it is not a whole valid one.
size_t utf8Length(std::string_view text, size_t at) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the range
    // tests would miss them.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // Continuation bytes, C0, C1 and anything above F4 cannot start a sequence, so the length
    // stays 0 for them.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // A sequence cut off by the end of the text is rejected here, which also keeps the loop below
    // within bounds.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

// Makes file content fit to quote in a message: printable ASCII and multi-byte sequences pass as
// they are, other bytes become \xNN, so a newline shows as \x0A. The limit counts output bytes and
// is tested before each piece, so a result can run up to three bytes over it, plus the dots.
std::string printable(std::string_view text, size_t longest) {
    std::string shownText;
    size_t at = 0;
    while (at < text.size() && shownText.size() < longest) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x7F) {
            shownText += static_cast<char>(c);
            ++at;
            continue;
        }
        // Control characters and 0x7F get length 0 here and fall through to the escape, as do
        // broken sequences.
        if (const size_t length = c >= 0x80 ? utf8Length(text, at) : 0; length > 0) {
            shownText.append(text.substr(at, length));
            at += length;
            continue;
        }
        shownText += fmt::format("\\x{:02X}", c);
        ++at;
    }
    // Dots appear only when input is left over; a text that just fits gets none.
    if (at < text.size()) shownText += "...";
    return shownText;
}

// The stream's default format keeps six significant digits and drops trailing zeros: 0.5 stays
// "0.5", where std::to_string would give "0.500000".
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Words the value so that it can follow "found" in a refusal. Texts are cut at about 40 bytes, so
// a huge one cannot swamp the message.
std::string describe(const Json& value, Booleans booleans) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            if (booleans == Booleans::KindOnly) return "a boolean";
            return std::string("a boolean (") + (value.get<bool>() ? "true" : "false") + ")";
        case Json::value_t::string:
            return "a text (\"" + printable(value.get_ref<const std::string&>(), 40) + "\")";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        default:
            return "a value of another kind";  // binary or discarded: the text reader makes neither
    }
}

namespace {

// Levenshtein distance in a single row: after pass i, row[j] is the cost of turning the first i
// bytes of a into the first j bytes of b. "sped" against "speed" gives 1. It compares bytes, so
// one accented letter can count as two edits.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] is overwritten, since it is the diagonal value for the next
            // column.
            const size_t above = row[j];
            const size_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            // The three choices are dropping a byte of a, inserting a byte of b, and replacing a
            // byte or keeping an equal one.
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string suggestion(std::string_view name, const std::vector<std::string_view>& known) {
    constexpr size_t nearMiss = 4;  // suggest only names this few edits away
    std::string_view closest;
    size_t best = nearMiss;
    for (std::string_view candidate : known) {
        // The distance is at least the difference in length: skip the quadratic work when it rules a
        // candidate out (a ten-megabyte key costs nothing).
        const size_t apart =
            name.size() > candidate.size() ? name.size() - candidate.size() : candidate.size() - name.size();
        if (apart >= best) continue;
        const size_t distance = editDistance(name, candidate);
        // The comparison is strict: with best starting at 4, a name three edits away is suggested
        // and one four edits away is not. On a tie the earlier name in the list wins.
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    // Empty when nothing is close, so the caller can append the result without a test.
    return closest.empty() ? "" : " (did you mean \"" + std::string(closest) + "\"?)";
}

// Checks the keys up front, so a misspelt key is met before any value is read through this object.
// Depending on the wording, unknown keys are either gathered in `unknown` or the first one refuses
// the document.
Fields::Fields(const Json& object, std::string objectPlace, std::initializer_list<std::string_view> keys,
               const Wording& wording)
    : node(object), place(std::move(objectPlace)), accepted(keys) {
    if (!node.is_object()) refuse(shown(), "expected an object, found " + describe(node, wording.booleans));
    for (const auto& item : node.items()) {
        if (std::find(accepted.begin(), accepted.end(), item.key()) != accepted.end()) continue;
        if (wording.ignoreUnknownKeys) {
            unknown.push_back(at(item.key()));
            continue;
        }
        std::string reason(wording.unknownKey);
        if (wording.suggestKeys) reason += suggestion(item.key(), accepted);
        refuse(at(item.key()), reason);
    }
}

// nullptr means the key is absent; a key whose value is null gives a pointer to that null. Asking
// for a key the constructor was not given is a mistake in the reader, not in the file, so it
// throws a logic_error, which readDocument() does not turn into a message.
const Json* Fields::find(std::string_view key) const {
    if (std::find(accepted.begin(), accepted.end(), key) == accepted.end())
        throw std::logic_error("a data file reader asks for an undeclared key " + std::string(key));
    const auto found = node.find(std::string(key));
    return found == node.end() ? nullptr : &*found;
}

// Only presence is checked: an explicit null passes here and is left for the typed reads to
// refuse.
const Json& Fields::required(std::string_view key) const {
    const Json* value = find(key);
    if (value == nullptr) refuse(shown(), "missing required key \"" + std::string(key) + "\"");
    return *value;
}

float ReadFloat::operator()(const Json& value, const std::string& place) const {
    // Whole numbers count as numbers too, so 3 is read as 3.0.
    if (!value.is_number()) refuse(place, "expected a number, found " + describe(value, booleans));
    const double read = value.get<double>();
    // Tested as a double, before narrowing, because casting a value beyond the float range is
    // undefined.
    if (!std::isfinite(read) || std::fabs(read) > largest)
        refuse(place, "the number " + value.dump() + " is out of range");
    return static_cast<float>(read);
}

int ReadInt::operator()(const Json& value, const std::string& place) const {
    // The library stores non-negative whole numbers as unsigned, and is_number_integer() is true
    // for those as well. Testing unsigned first keeps a value above the int64 range from wrapping
    // negative and slipping through. 2147483648 is refused as out of range; 1.0 is refused below
    // because the library holds it as floating point.
    if (value.is_number_unsigned()) {
        const auto read = value.get<uint64_t>();
        if (read > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            refuse(place, "the number " + value.dump() + " is out of range");
        return static_cast<int>(read);
    }
    if (value.is_number_integer()) {
        const auto read = value.get<int64_t>();
        if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
            refuse(place, "the number " + value.dump() + " is out of range");
        return static_cast<int>(read);
    }
    refuse(place, "expected a whole number, found " + describe(value));
}

std::string ReadText::operator()(const Json& value, const std::string& place) const {
    if (!value.is_string()) refuse(place, "expected a text, found " + describe(value, booleans));
    return value.get<std::string>();
}

bool ReadBoolean::operator()(const Json& value, const std::string& place) const {
    if (!value.is_boolean()) refuse(place, "expected a boolean, found " + describe(value, booleans));
    return value.get<bool>();
}

void requireAbove(double value, double lowest, const std::string& place) {
    // Written as a negation so that NaN is refused too. The bound itself is not allowed: with a
    // lowest of 0, the value 0 is refused.
    if (!(value > lowest)) refuse(place, "must be above " + number(lowest) + ", found " + number(value));
}

// Limits the count only: a value that is not a list passes and is left to whoever reads it.
void requireAtMost(const Json& list, const std::string& place, size_t most) {
    if (list.is_array() && list.size() > most)
        refuse(place, "has " + std::to_string(list.size()) + " entries, more than the " +
                          std::to_string(most) + " allowed");
}

namespace {

// Walks the text for what the tree cannot show: a key given twice in one object (noting the place
// of the first one) and nesting deeper than the limit. It runs before the tree is built, as a pass
// of its own: nlohmann's parser with a callback rescans the enclosing list each time an object in it
// ends, so a list of n objects would cost n * n steps.
class StrictChecks : public nlohmann::json_sax<Json> {
public:
    explicit StrictChecks(DuplicatePlace shownPlace) : style(shownPlace) {}

    bool null() override { return elementDone(); }
    bool boolean(bool) override { return elementDone(); }
    bool number_integer(number_integer_t) override { return elementDone(); }
    bool number_unsigned(number_unsigned_t) override { return elementDone(); }
    bool number_float(number_float_t, const string_t&) override { return elementDone(); }
    bool string(string_t&) override { return elementDone(); }
    bool binary(binary_t&) override { return elementDone(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // Notes only the first repeat and lets the walk go on, so bad text further down still wins and
    // is reported as invalid JSON. The frame's key is set before the test because place() reads
    // it.
    bool key(string_t& name) override {
        Frame& frame = stack.back();
        frame.key = name;
        if (!frame.keys.insert(frame.key).second && !first) first = place();
        return true;
    }
    // Bad text stops the walk; the tree-building parse then reports it in the library's words.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    const std::optional<std::string>& duplicate() const { return first; }

private:
    // One open object or list; the stack of frames is the path from the top level to the value
    // being read.
    struct Frame {
        bool array = false;
        size_t index = 0;  // element being read, for lists
        std::string key;   // key being read, for objects
        std::set<std::string> keys;
    };

    bool open(bool array) {
        // Refused before the level is built: the tree never grows deeper than the limit.
        if (stack.size() >= deepestNesting)
            refuse(printable(place(), 120),
                   "nested deeper than " + std::to_string(deepestNesting) + " levels");
        stack.emplace_back().array = array;
        return true;
    }

    // Popping first makes the enclosing frame the top, so a finished container counts as one
    // element of its list: in [[1, 2], 3], closing the inner list moves the outer index from 0 to
    // 1.
    bool close() {
        stack.pop_back();
        return elementDone();
    }

    bool elementDone() {
        if (!stack.empty() && stack.back().array) ++stack.back().index;
        return true;
    }

    // For the second "a" in {"cars": [{"a": 1, "a": 2}]}, Path gives "cars[0].a", LastKey gives
    // "a", and the remaining style leaves out the index: "cars.a".
    std::string place() const {
        if (stack.empty()) return "";
        if (style == DuplicatePlace::LastKey) return stack.back().key;
        std::string path;
        for (const Frame& frame : stack) {
            if (frame.array) {
                if (style == DuplicatePlace::Path) path += "[" + std::to_string(frame.index) + "]";
            } else {
                if (!path.empty()) path += ".";
                path += frame.key;
            }
        }
        return path;
    }

    DuplicatePlace style;
    std::vector<Frame> stack;
    std::optional<std::string> first;
};

}  // namespace

// Reads the text twice, first for the checks and then for the tree. When the walk stops on bad
// text, any duplicate it noted is passed over and the second parse throws the syntax error.
Json parseStrict(std::string_view text, DuplicatePlace duplicatePlace) {
    StrictChecks checks(duplicatePlace);
    if (Json::sax_parse(text.begin(), text.end(), &checks) && checks.duplicate())
        refuse(printable(*checks.duplicate(), 120), "the key is given twice");
    return Json::parse(text.begin(), text.end());
}

// Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ..."; a message
// without the tag comes back unchanged.
std::string withoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        const size_t end = message.find("] ");
        if (end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

// Returns nothing on success and a one-line message otherwise.
std::optional<std::string> readDocument(std::string_view text, const std::string& fileName,
                                        DuplicatePlace duplicatePlace,
                                        const std::function<void(const Json&)>& read) {
    // Places and reasons may quote the file's own keys and values: cut and escape them.
    const auto message = [&fileName](std::string_view place, std::string_view reason) {
        return fileName + ": " + printable(place, 120) + ": " + printable(reason, 300);
    };
    try {
        Json document;
        try {
            // A repeated key or too deep nesting throws a Refusal, which is not a Json::exception,
            // so it passes the inner handler and is worded by the outer one.
            document = parseStrict(text, duplicatePlace);
        } catch (const Json::exception& error) {
            return fileName + ": not valid JSON: " + printable(withoutExceptionTag(error.what()), 300);
        }
        // Runs only once the whole text has parsed. A refusal ends it midway, so whatever it has
        // filled in by then may be incomplete.
        read(document);
    } catch (const Refusal& refusal) {
        return message(refusal.place, refusal.reason);
    } catch (const Json::exception& error) {
        // A value the typed reads let through and the library still would not convert.
        return message("(top level)", withoutExceptionTag(error.what()));
    }
    return std::nullopt;
}

// Reports failures through `fault` and leaves `text` empty in those cases. status() follows
// symbolic links, so a link to a regular file is accepted.
FileText readFileText(const std::filesystem::path& file) {
    FileText read;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) {
        read.fault = "cannot be read (" + error.message() + ")";
        return read;
    }
    // Only regular files: opening a FIFO would block, and a device may never end.
    if (std::filesystem::is_directory(status)) {
        read.fault = "cannot be read (it is a folder)";
        return read;
    }
    if (!std::filesystem::is_regular_file(status)) {
        read.fault = "cannot be read (it is not a regular file)";
        return read;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A failed size query is not fatal: reading goes ahead without a reservation, and the loop
    // below still enforces the limit.
    if (!error && size > largestFile) {
        read.fault = "cannot be read (" + std::to_string(size) + " bytes, more than the " +
                     std::to_string(largestFile) + " a data file may have)";
        return read;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        read.fault = "cannot be read (" + std::string(std::strerror(errno)) + ")";
        return read;
    }
    // Read in pieces and stop past the limit, so a file that grows while it is read is still caught.
    std::string text;
    text.reserve(error ? 0 : static_cast<size_t>(size));
    char piece[1 << 16];
    // Allowing equality lets a file of exactly the limit go round again and find its end. A larger
    // one overshoots by at most one piece before the loop stops.
    while (in && text.size() <= largestFile) {
        in.read(piece, sizeof piece);
        // The last read usually comes up short and sets the fail state, yet gcount() still tells
        // how many bytes arrived.
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    // Tests bad() rather than fail(), because reaching the end of the file sets fail as well.
    if (in.bad()) {
        read.fault = "cannot be read";
        return read;
    }
    if (text.size() > largestFile) {
        read.fault =
            "cannot be read (more than the " + std::to_string(largestFile) + " bytes a data file may have)";
        return read;
    }
    read.text = std::move(text);
    return read;
}

// Both kinds of failure, reading and parsing, start with the file's path; an empty result means
// `read` ran to its end.
std::optional<std::string> readFile(const std::filesystem::path& file, DuplicatePlace duplicatePlace,
                                    const std::function<void(const Json&)>& read) {
    const FileText fileText = readFileText(file);
    if (!fileText.ok()) return file.string() + ": " + fileText.fault;
    return readDocument(fileText.text, file.string(), duplicatePlace, read);
}

}  // namespace engine::json
