// Appends analytics lines; a failed write is logged once per run of failures and never disturbs the game.
// A line is written into one reused buffer and appended with plain file calls, and the file's path is
// kept until the data folder changes, so logging a screen (every browse on the selection screen)
// allocates nothing once the buffer has its size.
#include "game/platform/AnalyticsLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

float (*AnalyticsLog::raceTimeSource)() = nullptr;
std::uintmax_t AnalyticsLog::rotateAt = 1u << 20;  // about 600 races of lines

namespace {

bool failureLogged = false;

struct Sink {
    unsigned generation = 0;
    bool known = false;
    std::string file, previous;  // the paths of the current data folder
    std::string line;            // the line being written, its capacity kept
};

Sink& sink() {
    static Sink s;
    return s;
}

void renewPaths(Sink& s) {
    s.file = AnalyticsLog::path().string();
    s.previous = AnalyticsLog::previousPath().string();
    s.generation = engine::AppPaths::dataDirGeneration();
    s.known = true;
}

// RFC 3629 UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned b = p[i];
            if (b < (i == 1 ? low : 0x80u) || b > (i == 1 ? high : 0xBFu)) return false;
        }
        p += more + 1;
    }
    return true;
}

void appendString(std::string& out, const std::string& text) {
    if (!validUtf8(text)) {
        // Invalid UTF-8 (rare: a label from outside) becomes U+FFFD as the JSON library writes it.
        out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (const char ch : text) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(ch));
                else
                    out += ch;
        }
    }
    out += '"';
}

void appendKey(std::string& out, const char* key) {
    out += out.size() > 1 ? ",\"" : "\"";
    out += key;
    out += "\":";
}

// A clock as the event trace writes it, the float's shortest decimal ("0.1", not 0.10000000149...),
// so a line of the analytics log and one of the trace made at the same moment show the same values;
// written as the JSON library writes a number ("2.0", "1e+20"), inf and nan as null.
void appendClock(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto shortest = std::to_chars(text, text + sizeof text, value);
    double parsed = static_cast<double>(value);
    std::from_chars(text, shortest.ptr, parsed);
    char written[64];
    char* end = nlohmann::detail::to_chars(written, written + sizeof written, parsed);
    out.append(written, end);
}

void write(Sink& s, std::uintmax_t rotateAt) {
    if (!s.known || s.generation != engine::AppPaths::dataDirGeneration()) renewPaths(s);
    int fd = ::open(s.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        renewPaths(s);  // the folder may have gone: asking for it makes it again
        fd = ::open(s.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 &&
        static_cast<std::uintmax_t>(info.st_size) + s.line.size() > rotateAt) {
        ::close(fd);
        if (std::rename(s.file.c_str(), s.previous.c_str()) != 0)
            engine::log().warn("Analytics: cannot move {} aside ({}); it grows on", s.file,
                               std::strerror(errno));
        fd = ::open(s.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    bool written = fd >= 0;
    for (size_t done = 0; written && done < s.line.size();) {
        const ssize_t n = ::write(fd, s.line.data() + done, s.line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (written) {
        failureLogged = false;
        return;
    }
    if (!failureLogged)
        engine::log().warn("Analytics: cannot append to {}; analytics lines are dropped until it works again",
                           s.file);
    failureLogged = true;
}

// The fields every line ends with, then the line goes to the file.
void finish(Sink& s, const std::vector<std::string>* extraCustomDimensions) {
    std::string& out = s.line;
    if (extraCustomDimensions != nullptr) {
        appendKey(out, "dimensions");
        out += '[';
        for (size_t i = 0; i < extraCustomDimensions->size(); ++i) {
            if (i > 0) out += ',';
            appendString(out, (*extraCustomDimensions)[i]);
        }
        out += ']';
    }
    appendKey(out, "time");
    appendClock(out, engine::Time::time());
    appendKey(out, "frame");
    fmt::format_to(std::back_inserter(out), "{}", engine::Time::frameCount());
    if (AnalyticsLog::raceTimeSource != nullptr) {
        appendKey(out, "raceTime");
        appendClock(out, AnalyticsLog::raceTimeSource());
    }
    out += "}\n";
    write(s, AnalyticsLog::rotateAt);
}

Sink& begin(const char* kind) {
    Sink& s = sink();
    if (s.line.capacity() < 512) s.line.reserve(512);
    s.line.assign("{");
    appendKey(s.line, "kind");
    s.line += '"';
    s.line += kind;
    s.line += '"';
    return s;
}

}  // namespace

std::filesystem::path AnalyticsLog::path() {
    return engine::AppPaths::dataDir() / "analytics.jsonl";
}

std::filesystem::path AnalyticsLog::previousPath() {
    return engine::AppPaths::dataDir() / "analytics.1.jsonl";
}

void AnalyticsLog::logScreen(const std::string& title,
                             const std::vector<std::string>* extraCustomDimensions) {
    Sink& s = begin("screen");
    appendKey(s.line, "screen");
    appendString(s.line, title);
    s.line += R"(,"category":"","action":"","label":"")";
    finish(s, extraCustomDimensions);
}

void AnalyticsLog::logEvent(const std::string& category, const std::string& action, const std::string& label,
                            std::optional<int> value, const std::vector<std::string>* extraCustomDimensions) {
    Sink& s = begin("event");
    appendKey(s.line, "category");
    appendString(s.line, category);
    appendKey(s.line, "action");
    appendString(s.line, action);
    appendKey(s.line, "label");
    appendString(s.line, label);
    if (value) {
        appendKey(s.line, "value");
        fmt::format_to(std::back_inserter(s.line), "{}", *value);
    }
    finish(s, extraCustomDimensions);
}
