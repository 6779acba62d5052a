/*
 * Measures the process from outside the game's own clocks, through Linux's /proc and the boot
 * clock, and formats the collected figures as JSON. Failed reads end as zeros, not errors.
 */
#include "frontend/StartupReport.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace frontend {
namespace {

// Field 22 of /proc/self/stat: the start time in clock ticks after boot. The command name (field 2)
// may hold spaces, so the fields are counted from its closing parenthesis.
double processStartAfterBoot() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skipping ") " puts the stream at field 3, so the loop discards fields 3 to 21 and the next
    // read is field 22.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1.0;
    // At 100 ticks a second, 12345 ticks are 123.45 seconds.
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double kibToMib(const std::string& line) {
    // Reading a number skips the blanks and stops before the unit: "VmRSS: 204800 kB" gives 200.
    std::istringstream in(line.substr(line.find(':') + 1));
    double kib = 0.0;
    in >> kib;
    return kib / 1024.0;
}

}  // namespace

double secondsSinceProcessStart() {
    // Read once and kept, a failure included. CLOCK_BOOTTIME also counts from boot, so the
    // difference is the process's age.
    static const double startedAt = processStartAfterBoot();
    timespec now{};
    if (startedAt < 0.0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - startedAt;
}

MemoryUse memoryUse() {
    MemoryUse use;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("VmRSS:")) use.residentMb = kibToMib(line);
        if (line.starts_with("VmHWM:")) use.peakMb = kibToMib(line);
    }
    return use;
}

std::string StartupReport::toJson() const {
    // Doubled braces print as single ones; the arguments must keep the order of the keys.
    return fmt::format(
        R"({{"firstFrameSeconds":{:.3f},"interactiveSeconds":{:.3f},"interactiveGameSeconds":{:.3f},)"
        R"("loadingFloorSeconds":{:.3f},"afterFloorGameSeconds":{:.3f},"afterFloorSeconds":{:.3f},)"
        R"("memoryMb":{{"firstFrame":{:.1f},"interactive":{:.1f},"peak":{:.1f}}}}})",
        firstFrameSeconds, interactiveSeconds, interactiveGameSeconds, loadingFloorSeconds,
        interactiveGameSeconds - loadingFloorSeconds, interactiveSeconds - loadingFloorSeconds,
        atFirstFrame.residentMb, atInteractive.residentMb, atInteractive.peakMb);
}

}  // namespace frontend
