// The strict JSON reading the data file loaders share: paths, descriptions, the object reader,
// typed reads, the parser's watch for keys given twice and the reading of the file itself.
#include "content/JsonReading.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace content::json {

// Does not return: the throw unwinds to readDocument, which joins place and reason into one
// message. ReadInt relies on this, since it ends on a call to refuse with no return after it.
void refuse(std::string place, std::string reason) {
    throw Refusal{std::move(place), std::move(reason)};
}

// An empty place stands for the top level and adds no dot: key "player" at "" gives "player", and
// key "lift" at "player" gives "player.lift".
std::string member(std::string_view place, std::string_view key) {
    return place.empty() ? std::string(key) : std::string(place) + "." + std::string(key);
}

// Indexes count from 0, so the third entry of "physics.layers" is "physics.layers[2]".
std::string element(std::string_view place, size_t index) {
    return std::string(place) + "[" + std::to_string(index) + "]";
}

// For messages only: the empty path of the top level would otherwise leave a gap between the file
// name and the reason.
std::string shown(std::string_view place) {
    return place.empty() ? "(top level)" : std::string(place);
}

// The stream's default of six significant digits hides float rounding: 0.1f widened to double
// prints as 0.1, not 0.10000000149.
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string describe(const Json& value, Booleans booleans) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            if (booleans == Booleans::KindOnly) return "a boolean";
            return std::string("a boolean (") + (value.get<bool>() ? "true" : "false") + ")";
        case Json::value_t::string:
            return "a text (\"" + value.get<std::string>() + "\")";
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

// Levenshtein distance in a single row: after round i, row[j] is the number of single-character
// edits between the first i characters of a and the first j of b. "mas" against "mass" gives 1,
// one insertion.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value at j - 1, which the row has already overwritten by the
        // time the change cost needs it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string suggestion(std::string_view name, const std::vector<std::string_view>& known) {
    std::string_view closest;
    // A candidate must beat this, so at most three edits count. The comparison is strict, so of
    // two equally close keys the one listed first wins.
    size_t best = 4;  // suggest only near misses
    for (std::string_view candidate : known) {
        const size_t distance = editDistance(name, candidate);
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest.empty() ? "" : " (did you mean \"" + std::string(closest) + "\"?)";
}

// Checks the whole object up front: a node of another kind or a key outside the accepted list is
// refused before any value is read. A new key in a data file therefore has to be added to its
// reader's list as well.
Fields::Fields(const Json& object, std::string objectPlace, std::initializer_list<std::string_view> keys,
               const Wording& wording)
    : node(object), place(std::move(objectPlace)), accepted(keys) {
    if (!node.is_object()) refuse(shown(), "expected an object, found " + describe(node, wording.booleans));
    for (const auto& item : node.items()) {
        if (std::find(accepted.begin(), accepted.end(), item.key()) != accepted.end()) continue;
        std::string reason(wording.unknownKey);
        if (wording.suggestKeys) reason += suggestion(item.key(), accepted);
        refuse(at(item.key()), reason);
    }
}

const Json* Fields::find(std::string_view key) const {
    // A mistake in the reader, not in the data, so it is no Refusal: readDocument does not catch
    // it, and it is not reported as a bad file.
    if (std::find(accepted.begin(), accepted.end(), key) == accepted.end())
        throw std::logic_error("a data file reader asks for an undeclared key " + std::string(key));
    const auto found = node.find(std::string(key));
    // Null means the key is absent. A key written with the value null is present and gives a
    // pointer to that null value.
    return found == node.end() ? nullptr : &*found;
}

// Checks presence only. An explicit null passes here and is left to the typed read to refuse.
const Json& Fields::required(std::string_view key) const {
    const Json* value = find(key);
    if (value == nullptr) refuse(shown(), "missing required key \"" + std::string(key) + "\"");
    return *value;
}

float ReadFloat::operator()(const Json& value, const std::string& place) const {
    if (!value.is_number()) refuse(place, "expected a number, found " + describe(value, booleans));
    const double read = value.get<double>();
    // The range is tested on the double, before narrowing, because converting a double beyond
    // float's range is undefined. fabs applies the same limit to both signs.
    if (!std::isfinite(read) || std::fabs(read) > largest)
        refuse(place, "the number " + value.dump() + " is out of range");
    return static_cast<float>(read);
}

int ReadInt::operator()(const Json& value, const std::string& place) const {
    // Must come before the signed test, which is true for unsigned numbers too. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto read = value.get<uint64_t>();
        if (read > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            refuse(place, "the number " + value.dump() + " is out of range");
        return static_cast<int>(read);
    }
    // In parsed text only whole numbers written with a minus sign get this far, as the parser
    // stores the others as unsigned.
    if (value.is_number_integer()) {
        const auto read = value.get<int64_t>();
        if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<int32_t>::max())
            refuse(place, "the number " + value.dump() + " is out of range");
        return static_cast<int>(read);
    }
    // Reached by fractions and other kinds of value. 3.0 is refused as well, because the parser
    // stores it as a floating-point number.
    refuse(place, "expected a whole number, found " + describe(value));
}

std::string ReadText::operator()(const Json& value, const std::string& place) const {
    if (!value.is_string()) refuse(place, "expected a text, found " + describe(value, booleans));
    return value.get<std::string>();
}

bool ReadBoolean::operator()(const Json& value, const std::string& place) const {
    // Nothing is converted: 0, 1 and the text "true" are all refused.
    if (!value.is_boolean()) refuse(place, "expected a boolean, found " + describe(value, booleans));
    return value.get<bool>();
}

void requireAbove(double value, double lowest, const std::string& place) {
    // The bound itself is refused, so 0 fails against a lowest of 0. Writing the test as a
    // negation also refuses NaN, for which each comparison is false.
    if (!(value > lowest)) refuse(place, "must be above " + number(lowest) + ", found " + number(value));
}

namespace {

// Watches the parser for a key given twice in one object and notes the place of the first one.
class DuplicateKeys {
public:
    explicit DuplicateKeys(DuplicatePlace shownPlace) : style(shownPlace) {}

    // Called by the parser for each event, in document order. It only observes: the constant true
    // tells the parser to keep every value.
    bool seen(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
                // One frame per open object or list, so equal keys in different objects do not
                // clash.
                stack.emplace_back().array = false;
                break;
            case Event::array_start:
                stack.emplace_back().array = true;
                break;
            case Event::key: {
                Frame& frame = stack.back();
                frame.key = parsed.get<std::string>();
                // insert reports false for a key this object already had. The key is stored in the
                // frame first, so place() ends with the repeated key, and later repeats leave the
                // first one found in place.
                if (!frame.keys.insert(frame.key).second && !first) first = place();
                break;
            }
            case Event::object_end:
            case Event::array_end:
                // The closed container is itself an element of whatever encloses it, so its frame
                // goes before the parent's index is advanced.
                stack.pop_back();
                elementDone();
                break;
            case Event::value:
                elementDone();
                break;
        }
        return true;
    }

    const std::optional<std::string>& duplicate() const { return first; }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;  // element being read, for lists
        std::string key;   // key being read, for objects
        std::set<std::string> keys;
    };

    void elementDone() {
        // The stack is empty once the top-level value is done, and objects keep no index, so only
        // a surrounding list counts.
        if (!stack.empty() && stack.back().array) ++stack.back().index;
    }

    // For {"a": [{"b": 1}, {"b": 1, "b": 2}]} the first inner object has closed, so the list's
    // index is 1: Path gives "a[1].b", LastKey gives "b", and any other style gives "a.b".
    std::string place() const {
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

Json parseStrict(std::string_view text, DuplicatePlace duplicatePlace) {
    DuplicateKeys duplicates(duplicatePlace);
    Json document =
        Json::parse(text.begin(), text.end(), [&duplicates](int, Json::parse_event_t event, Json& parsed) {
            return duplicates.seen(event, parsed);
        });
    // Looked at only after the parse has succeeded, so a syntax error is reported ahead of a
    // repeated key. Without this check the library would silently keep one of the values.
    if (duplicates.duplicate()) refuse(*duplicates.duplicate(), "the key is given twice");
    return document;
}

std::string withoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        const size_t end = message.find("] ");
        if (end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

// Returns nothing on success, otherwise one message that starts with the file name.
std::optional<std::string> readDocument(std::string_view text, const std::string& fileName,
                                        DuplicatePlace duplicatePlace,
                                        const std::function<void(const Json&)>& read) {
    try {
        Json document;
        // Only the parse is covered by this inner try. The read callback must check a value's kind
        // before converting it, because a library exception thrown there passes both handlers. A
        // repeated key is a Refusal and goes to the outer one.
        try {
            document = parseStrict(text, duplicatePlace);
        } catch (const Json::exception& error) {
            return fileName + ": not valid JSON: " + withoutExceptionTag(error.what());
        }
        read(document);
    } catch (const Refusal& refusal) {
        return fileName + ": " + refusal.place + ": " + refusal.reason;
    }
    return std::nullopt;
}

FileText readFileText(const std::filesystem::path& file, FileFaults faults) {
    const bool explained = faults == FileFaults::Explained;
    FileText read;
    std::error_code ignored;
    // Tested before opening, since some platforms open a folder as a stream and fail only on
    // reading. The error_code overload keeps the test from throwing.
    if (explained && std::filesystem::is_directory(file, ignored)) {
        read.fault = "cannot be read (it is a folder)";
        return read;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        read.fault =
            explained ? "cannot be read (" + std::string(std::strerror(errno)) + ")" : "cannot be read";
        return read;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (explained && in.bad()) {
        read.fault = "cannot be read";
        return read;
    }
    read.text = text.str();
    return read;
}

}  // namespace content::json
