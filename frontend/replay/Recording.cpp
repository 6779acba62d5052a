/*
 * Stores a recording as text with one JSON object per line, and reads it back. save() writes the
 * header, the clock, inputs, app events and races in that order. The reader tells lines apart by
 * the key they carry and insists on the header before anything else and a clock start before clock
 * steps. Its helpers throw on bad content, and load() turns the exception into a message with the
 * line number.
 */
#include "frontend/replay/Recording.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace frontend {
namespace {

using json = nlohmann::ordered_json;

// save() indexes this table by the kind's value and readLine casts the found index back, so the
// order must match engine::RawInput::Kind. Renaming an entry makes existing recordings unreadable.
constexpr const char* inputKinds[] = {"touchBegan",    "touchMoved", "touchEnded",
                                      "touchCanceled", "keyDown",    "keyUp"};
// The same rule ties this order to AppEvent::Kind.
constexpr const char* appKinds[] = {"pause", "focus", "screen", "dialog"};

template <size_t N>
int kindIndex(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    // Callers must test for -1 before they cast the result to an enum.
    return -1;
}

// The type tag lets readHeader restore the same variant alternative: the integer 5 under key "k"
// becomes ["k","int",5].
json progressEntry(const std::string& key, const engine::KeyValueStore::Value& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return json::array({key, "int", *i});
    if (const auto* f = std::get_if<float>(&value)) return json::array({key, "float", *f});
    return json::array({key, "text", std::get<std::string>(value)});
}

// Runs of frames whose clock moved by one same step are one line; the first read and any read
// that no step reaches exactly are written as they are.
void writeClock(std::ostream& out, const std::vector<double>& clock) {
    // Clock reads 0, 0.5, 1, 1.5 and 5 become {"at":0.0}, {"steps":3,"by":0.5} and
    // {"steps":1,"by":3.5}.
    size_t i = 0;
    while (i < clock.size()) {
        if (i == 0) {
            out << json{{"at", clock[0]}}.dump() << '\n';
            ++i;
            continue;
        }
        const double step = clock[i] - clock[i - 1];
        // A rounded difference added back can miss the value by its last bit. The reader rebuilds
        // times by this same addition, so a step is used only when the sum is exact.
        if (clock[i - 1] + step != clock[i]) {
            out << json{{"at", clock[i]}}.dump() << '\n';
            ++i;
            continue;
        }
        size_t run = 1;
        // The run is tested by adding, not by comparing differences, for the same reason: every
        // rebuilt time must equal the recorded one.
        while (i + run < clock.size() && clock[i + run - 1] + step == clock[i + run])
            ++run;
        out << json{{"steps", run}, {"by", step}}.dump() << '\n';
        i += run;
    }
}

// at() throws on a missing key, so a header without one of these fields refuses the file rather
// than leaving a default. Fields already filled do not matter then, as load() drops the whole
// recording.
void readHeader(const json& line, Recording& r) {
    r.version = line.at("version").get<std::string>();
    r.dataDigest = line.at("data").get<std::string>();
    r.seed = line.at("seed").get<uint64_t>();
    r.sceneFile = line.at("scene").get<std::string>();
    r.screenWidth = line.at("screen").at(0).get<int>();
    r.screenHeight = line.at("screen").at(1).get<int>();
    const json& setup = line.at("setup");
    r.setup.continues = setup.at("continues").get<int>();
    r.setup.autoPlay = setup.at("autoPlay").get<bool>();
    r.setup.spend = setup.at("spend").get<bool>();
    r.setup.bot = setup.at("bot").get<bool>();
    r.setup.scoreDelay = setup.at("scoreDelay").get<float>();
    r.setup.autoAnswerDialogs = setup.at("autoAnswerDialogs").get<bool>();
    r.setup.pauseKey = setup.at("pauseKey").get<bool>();
    r.setup.windowHud = setup.at("windowHud").get<bool>();
    for (const json& entry : line.at("progress")) {
        const std::string key = entry.at(0).get<std::string>();
        const std::string type = entry.at(1).get<std::string>();
        if (type == "int")
            r.progress[key] = entry.at(2).get<int32_t>();
        else if (type == "float")
            r.progress[key] = entry.at(2).get<float>();
        else if (type == "text")
            r.progress[key] = entry.at(2).get<std::string>();
        else
            throw std::runtime_error("progress key \"" + key + "\" has the unknown type \"" + type + "\"");
    }
}

// The key that names the kind is tested, not "frame", which inputs and app events share.
void readLine(const json& line, Recording& r, bool& sawHeader) {
    if (line.contains("recording")) {
        if (line.at("recording") != "slipstream") throw std::runtime_error("not a slipstream recording");
        readHeader(line, r);
        sawHeader = true;
        return;
    }
    if (!sawHeader) throw std::runtime_error("the first line is not the recording's header");
    if (line.contains("at")) {
        r.clock.push_back(line.at("at").get<double>());
    } else if (line.contains("steps")) {
        // Steps build on the last time read, and back() on an empty vector is undefined.
        if (r.clock.empty()) throw std::runtime_error("clock steps before the clock's start");
        const auto steps = line.at("steps").get<uint32_t>();
        const double by = line.at("by").get<double>();
        // One short line can ask for billions of frames, which the file size limit does not stop,
        // so the total is checked before the loop grows the vector. With 99,999,990 times held, 20
        // more steps are refused.
        if (r.clock.size() + steps > 100'000'000) throw std::runtime_error("too many frames");
        for (uint32_t k = 0; k < steps; ++k)
            r.clock.push_back(r.clock.back() + by);
    } else if (line.contains("input")) {
        const int kind = kindIndex(inputKinds, line.at("input").get<std::string>());
        if (kind < 0) throw std::runtime_error("unknown input kind");
        RecordedInput in;
        in.frame = line.at("frame").get<int>();
        in.event.kind = static_cast<engine::RawInput::Kind>(kind);
        in.event.code = line.at("code").get<int>();
        // Key events are saved without a position, so theirs keeps its default.
        if (line.contains("x")) in.event.position = {line.at("x").get<float>(), line.at("y").get<float>()};
        r.inputs.push_back(in);
    } else if (line.contains("app")) {
        const int kind = kindIndex(appKinds, line.at("app").get<std::string>());
        if (kind < 0) throw std::runtime_error("unknown app event");
        r.appEvents.push_back({line.at("frame").get<int>(), static_cast<AppEvent::Kind>(kind),
                               line.at("a").get<int>(), line.at("b").get<int>()});
    } else if (line.contains("race")) {
        // Dumping the parsed object gives compact text with its keys in file order, the form in
        // which HeadlessRunner compares it with the replayed race's line.
        r.races.push_back(line.at("race").dump());
    } else {
        throw std::runtime_error("a line of no known kind");
    }
}

}  // namespace

bool Recording::save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::log().error("Could not write the recording {}", file.string());
        return false;
    }
    json header{{"recording", "slipstream"},
                {"version", version},
                {"data", dataDigest},
                {"seed", seed},
                {"scene", sceneFile},
                {"screen", {screenWidth, screenHeight}},
                {"setup",
                 {{"continues", setup.continues},
                  {"autoPlay", setup.autoPlay},
                  {"spend", setup.spend},
                  {"bot", setup.bot},
                  {"scoreDelay", setup.scoreDelay},
                  {"autoAnswerDialogs", setup.autoAnswerDialogs},
                  {"pauseKey", setup.pauseKey},
                  {"windowHud", setup.windowHud}}}};
    json entries = json::array();
    for (const auto& [key, value] : progress)
        entries.push_back(progressEntry(key, value));
    header["progress"] = entries;
    out << header.dump() << '\n';
    writeClock(out, clock);
    for (const RecordedInput& in : inputs) {
        json line{{"frame", in.frame},
                  {"input", inputKinds[static_cast<int>(in.event.kind)]},
                  {"code", in.event.code}};
        // Only touches have a position worth keeping; readLine accepts a line without x and y.
        if (in.event.kind != engine::RawInput::Kind::KeyDown &&
            in.event.kind != engine::RawInput::Kind::KeyUp) {
            line["x"] = in.event.position.x;
            line["y"] = in.event.position.y;
        }
        out << line.dump() << '\n';
    }
    for (const AppEvent& e : appEvents)
        out << json{{"frame", e.frame}, {"app", appKinds[static_cast<int>(e.kind)]}, {"a", e.a}, {"b", e.b}}
                   .dump()
            << '\n';
    // Each race is JSON text already, so it goes in as it is; passed through the JSON type as a
    // string it would be quoted and escaped.
    for (const std::string& race : races)
        out << "{\"race\":" << race << "}\n";
    // Output is buffered, so a full disk may show only at the flush. The stream's error state
    // stays set, so this one test also catches failures of earlier writes.
    out.flush();
    if (!out) {
        engine::log().error("Could not write the recording {} (disk full?)", file.string());
        return false;
    }
    return true;
}

bool Recording::canWrite(const std::filesystem::path& file) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    // Append mode tries the path without emptying a recording that is already there. The temporary
    // stream closes at the end of the condition, so a file made just by this test can then be
    // removed.
    if (std::ofstream(file, std::ios::binary | std::ios::app)) {
        if (!existed) std::filesystem::remove(file, ec);
        return true;
    }
    engine::log().error("--record {}: the file cannot be written", file.string());
    return false;
}

std::variant<Recording, std::string> Recording::load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::string("is not a readable file");
    if (std::filesystem::file_size(file, ec) > mostRecordingBytes)
        return std::string("is too big for a recording");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::string("cannot be read");
    Recording r;
    bool sawHeader = false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Empty lines are counted before they are skipped, so the number in a message matches the
        // line in a text editor.
        ++number;
        if (text.empty()) continue;
        try {
            readLine(json::parse(text), r, sawHeader);
        } catch (const std::exception& e) {
            // The first bad line ends the load; no partial recording is returned.
            return "line " + std::to_string(number) + ": " + e.what();
        }
    }
    if (!sawHeader) return std::string("is empty or has no recording header");
    // A header alone is refused, since without clock reads there is nothing to play.
    if (r.clock.empty()) return std::string("holds no frames");
    return r;
}

}  // namespace frontend
