// Writes the event trace: one JSON line per raise into one reused buffer, flushed line by line so a
// trace read while the game runs (or after it stopped) ends on a whole line.
#include "game/trace/EventTrace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventBase.h"
#include "game/events/FieldVisitor.h"
#include "game/racers/Lane.h"

#include "game/track/Block.h"
#include "game/track/PoolObj.h"
#include "game/track/PoolObjTypeName.h"
#include "game/track/ThemeName.h"

// The spawn list is written by its length once SpawnObj is in the build; until then a list can only
// be written as "?".
#if __has_include("game/track/SpawnObj.h")
#include "game/track/SpawnObj.h"
#define SLIPSTREAM_TRACE_HAS_SPAWNOBJ 1
#endif

namespace {

std::FILE* file = nullptr;  // owned; null while no trace is open
std::string filePath;
std::string line;  // the line being built, reused so a long trace does not keep allocating
std::uint64_t lines = 0;

// What a raise's line says of the moment the raise began; a request's line is written at its end.
struct RaiseStart {
    std::size_t subscribers;
    int frame;
    float time;
    float raceTime;
    int state;
    int depth;
};
// The traced raises in progress, innermost last; its size is the depth of the next raise. Reserved
// when a trace opens, so tracing a raise does not allocate until raises nest that deep.
std::vector<RaiseStart> raisesInProgress;

// The names of states and enumerations as the game spells them; empty for a value outside them,
// which is then written as its number.
std::string_view stateName(RaceState state) {
    switch (state) {
        case RaceState::Offgame:
            return "Offgame";
        case RaceState::Racing:
            return "Racing";
        case RaceState::Pause:
            return "Pause";
        case RaceState::TimeOut:
            return "TimeOut";
        case RaceState::Dead:
            return "Dead";
        case RaceState::DeadEnd:
            return "DeadEnd";
    }
    return {};
}

std::string_view enumName(InputAction value) {
    switch (value) {
        case InputAction::None:
            return "None";
        case InputAction::Left:
            return "Left";
        case InputAction::Right:
            return "Right";
    }
    return {};
}
// The track's own names for its kinds and themes.
std::string_view enumName(PoolObjType value) {
    const std::string_view name = poolObjTypeName(value);
    return name == "Unknown" ? std::string_view() : name;
}
std::string_view enumName(ThemeId value) {
    const std::string_view name = themeName(value);
    return name == "Unknown" ? std::string_view() : name;
}
std::string_view enumName(GameCategory value) {
    switch (value) {
        case GameCategory::Vehicle:
            return "Vehicle";
        case GameCategory::Animal:
            return "Animal";
        case GameCategory::Thing:
            return "Thing";
    }
    return {};
}
std::string_view enumName(GameDirection value) {
    switch (value) {
        case GameDirection::Forward:
            return "Forward";
        case GameDirection::Backward:
            return "Backward";
        case GameDirection::Static:
            return "Static";
    }
    return {};
}
std::string_view enumName(GameStaticType value) {
    switch (value) {
        case GameStaticType::Heavy:
            return "Heavy";
        case GameStaticType::Light:
            return "Light";
    }
    return {};
}
std::string_view enumName(GameShots value) {
    switch (value) {
        case GameShots::On:
            return "On";
        case GameShots::Off:
            return "Off";
    }
    return {};
}
std::string_view enumName(TutorialStep value) {
    switch (value) {
        case TutorialStep::None:
            return "None";
        case TutorialStep::Left:
            return "Left";
        case TutorialStep::Right:
            return "Right";
        case TutorialStep::SlipStream1:
            return "SlipStream1";
        case TutorialStep::SlipStream2:
            return "SlipStream2";
        case TutorialStep::Turbo:
            return "Turbo";
    }
    return {};
}
std::string_view enumName(TutorialState value) {
    switch (value) {
        case TutorialState::None:
            return "None";
        case TutorialState::BlockInput:
            return "BlockInput";
        case TutorialState::WaitInputLeft:
            return "WaitInputLeft";
        case TutorialState::WaitInputRight:
            return "WaitInputRight";
        case TutorialState::WaitInputLeftOrRight:
            return "WaitInputLeftOrRight";
        case TutorialState::FreeInput:
            return "FreeInput";
    }
    return {};
}

void put(std::string_view text) {
    line.append(text);
}

void putInt(long long value) {
    char digits[24];
    line.append(digits, fmt::format_to(digits, "{}", value));
}

// The float's shortest decimal form, always with a point or an exponent so that floats read as
// floats ("2.0", "1.5"); the analytics log writes its clock the same way. JSON has no NaN: null.
void putFloat(float value) {
    if (!std::isfinite(value)) {
        put("null");
        return;
    }
    char digits[32];  // the longest float, "-1.17549435e-38", is 15 characters
    const std::string_view text(digits,
                                static_cast<std::size_t>(fmt::format_to(digits, "{}", value) - digits));
    put(text);
    if (text.find_first_of(".e") == std::string_view::npos) put(".0");
}

// A JSON string. Names come from scenes and code, but a stray byte must not break the line: bytes
// that are not UTF-8 become U+FFFD.
void putString(std::string_view text) {
    line.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '"':
                    put("\\\"");
                    break;
                case '\\':
                    put("\\\\");
                    break;
                case '\n':
                    put("\\n");
                    break;
                case '\r':
                    put("\\r");
                    break;
                case '\t':
                    put("\\t");
                    break;
                default:
                    if (byte < 0x20)
                        fmt::format_to(std::back_inserter(line), "\\u{:04x}", byte);
                    else
                        line.push_back(static_cast<char>(byte));
            }
            ++i;
            continue;
        }
        // Length of the sequence from its lead byte; continuation bytes are 10xxxxxx.
        const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                   : byte >= 0xE0 && byte <= 0xEF ? 3
                                   : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                  : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length == 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            valid =
                !(byte == 0xE0 && second < 0xA0) && !(byte == 0xED && second >= 0xA0);  // overlong, surrogate
        }
        if (valid && length == 4) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            valid = !(byte == 0xF0 && second < 0x90) &&
                    !(byte == 0xF4 && second >= 0x90);  // overlong, > U+10FFFF
        }
        if (!valid) {
            put("\\ufffd");
            ++i;
            continue;
        }
        line.append(text.substr(i, length));
        i += length;
    }
    line.push_back('"');
}

// The racer index of a Player: the racing one's from GameplayData, any other's from its place in the
// configuration's roster; -1 when it is in neither.
int racerIndex(const Player* player) {
    if (player == GameplayData::Player) return GameplayData::PlayerInd;
    if (const CoreConfig* config = CoreConfig::Instance()) {
        for (std::size_t i = 0; i < config->players.size(); ++i)
            if (config->players[i].Player() == player) return static_cast<int>(i);
    }
    return -1;
}

// Writes the fields of one record as the members of a JSON object.
class ObjectWriter final : public FieldVisitor {
public:
    void field(std::string_view name, int value) override {
        key(name);
        putInt(value);
    }
    void field(std::string_view name, float value) override {
        key(name);
        putFloat(value);
    }
    void field(std::string_view name, bool value) override {
        key(name);
        put(value ? "true" : "false");
    }
    void field(std::string_view name, glm::vec3 value) override {
        key(name);
        line.push_back('[');
        putFloat(value.x);
        line.push_back(',');
        putFloat(value.y);
        line.push_back(',');
        putFloat(value.z);
        line.push_back(']');
    }
    void field(std::string_view name, const engine::GameObject* value) override {
        key(name);
        if (value == nullptr)
            put("null");
        else
            putString(value->name());
    }
    void field(std::string_view name, const engine::Transform* value) override {
        field(name, value == nullptr ? nullptr : &value->gameObject());
    }
    void field(std::string_view name, const Lane* value) override {
        key(name);
        if (value == nullptr)
            put("null");
        else
            putFloat(value->Pos());
    }
    void field(std::string_view name, const Player* value) override {
        key(name);
        if (value == nullptr)
            put("null");
        else
            putInt(racerIndex(value));
    }
    void field(std::string_view name, const PoolObj* value) override { component(name, value); }
    void field(std::string_view name, const Block* value) override { component(name, value); }
    void field(std::string_view name, const std::vector<float>* value) override {
        key(name);
        if (value == nullptr) {
            put("null");
            return;
        }
        line.push_back('[');
        for (std::size_t i = 0; i < value->size(); ++i) {
            if (i != 0) line.push_back(',');
            putFloat((*value)[i]);
        }
        line.push_back(']');
    }
    // The spawn list by its length: the schedule itself is the sheet's business.
    void field(std::string_view name, const std::vector<SpawnObj>* value) override {
#ifdef SLIPSTREAM_TRACE_HAS_SPAWNOBJ
        key(name);
        if (value == nullptr)
            put("null");
        else
            putInt(static_cast<long long>(value->size()));
#else
        unknownObject(name, value);
#endif
    }
    void field(std::string_view name, InputAction value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, PoolObjType value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, ThemeId value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, GameCategory value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, GameDirection value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, GameStaticType value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, GameShots value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, TutorialStep value) override {
        enumeration(name, value);
    }
    void field(std::string_view name, TutorialState value) override {
        enumeration(name, value);
    }

private:
    void key(std::string_view name) {
        if (!first) line.push_back(',');
        first = false;
        putString(name);
        line.push_back(':');
    }

    // An enumeration by its name; a value outside the enumeration by its number.
    template <class Enum>
    void enumeration(std::string_view name, Enum value) {
        key(name);
        if (const std::string_view text = enumName(value); !text.empty())
            putString(text);
        else
            putInt(static_cast<long long>(value));
    }

    // Pooled objects and blocks by the name of their scene object.
    void component(std::string_view name, const engine::Component* value) {
        field(name, value == nullptr ? nullptr : &value->gameObject());
    }

    void unknownObject(std::string_view name, const void* value) {
        key(name);
        put(value == nullptr ? "null" : "\"?\"");
    }

    bool first = true;
};

void closeFile() {
    if (file == nullptr) return;
    std::fclose(file);
    file = nullptr;
}

void writeLine(const EventBase& event, const void* args, const RecordReader& reader, const RaiseStart& start);

void raiseBegins(const EventBase& event, const void* args, const RecordReader& reader) {
    raisesInProgress.push_back({.subscribers = event.subscriberCount(),
                                .frame = engine::Time::frameCount(),
                                .time = engine::Time::time(),
                                .raceTime = GameplayData::RaceTime,
                                .state = static_cast<int>(GameplayData::GameplayState),
                                .depth = static_cast<int>(raisesInProgress.size())});
    if (reader.reply == nullptr) writeLine(event, args, reader, raisesInProgress.back());
}

void raiseEnds(const EventBase& event, const void* args, const RecordReader& reader) {
    if (raisesInProgress.empty()) return;
    const RaiseStart start = raisesInProgress.back();
    raisesInProgress.pop_back();
    if (reader.reply != nullptr) writeLine(event, args, reader, start);
}

constexpr RaiseHook traceHook{.begin = &raiseBegins, .end = &raiseEnds};

void writeLine(const EventBase& event, const void* args, const RecordReader& reader,
               const RaiseStart& start) {
    if (file == nullptr) return;  // closed by a subscriber of this raise
    try {
        line.clear();
        put("{\"frame\":");
        putInt(start.frame);
        put(",\"time\":");
        putFloat(start.time);
        put(",\"raceTime\":");
        putFloat(start.raceTime);
        put(",\"state\":");
        if (const std::string_view name = stateName(static_cast<RaceState>(start.state)); !name.empty())
            putString(name);
        else
            putInt(start.state);
        put(",\"depth\":");
        putInt(start.depth);
        put(",\"event\":");
        putString(event.name());
        put(",\"subscribers\":");
        putInt(static_cast<long long>(start.subscribers));
        put(",\"args\":{");
        ObjectWriter fields;
        reader.fields(fields, args);
        line.push_back('}');
        if (reader.reply != nullptr) {
            put(",\"reply\":{");
            ObjectWriter reply;
            reader.reply(reply, args);
            line.push_back('}');
        }
        put("}\n");
        if (std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fflush(file) == 0) {
            ++lines;
            return;
        }
        engine::log().error("EventTrace: writing to {} failed ({}); the trace is closed", filePath,
                            std::strerror(errno));
    } catch (const std::exception& error) {
        engine::log().error("EventTrace: a line for {} could not be written ({}); the trace is closed",
                            event.name(), error.what());
    }
    EventBase::setRaiseHook(nullptr);
    closeFile();
}

}  // namespace

bool EventTrace::open(const std::string& path) {
    close();
    std::FILE* opened = std::fopen(path.c_str(), "wb");
    if (opened == nullptr) {
        engine::log().error("EventTrace: cannot write the trace file {} ({}); no trace is written", path,
                            std::strerror(errno));
        return false;
    }
    file = opened;
    filePath = path;
    lines = 0;
    line.reserve(4096);
    raisesInProgress.reserve(64);
    EventBase::setRaiseHook(&traceHook);
    return true;
}

void EventTrace::close() {
    if (file == nullptr) return;
    EventBase::setRaiseHook(nullptr);
    const bool flushed = std::fflush(file) == 0;
    closeFile();
    if (!flushed)
        engine::log().error("EventTrace: the end of the trace file {} could not be written", filePath);
    engine::log().info("EventTrace: {} lines written to {}", lines, filePath);
}

bool EventTrace::isOpen() {
    return file != nullptr;
}

std::uint64_t EventTrace::lineCount() {
    return lines;
}
