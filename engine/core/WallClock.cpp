/*
 * Gives calendar time in 100 ns ticks, from the injected source when there is one and from the
 * system otherwise.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
const WallClock* injected = nullptr;
}

const WallClock& WallClock::current() {
    static const SystemWallClock system;
    return injected != nullptr ? *injected : system;
}

void WallClock::setCurrent(const WallClock* clock) {
    injected = clock;
}

int64_t SystemWallClock::utcTicks() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Nanoseconds over 100 are ticks; the constant moves the origin from 1970 to year 1.
    return sinceEpoch / 100 + ticksAtUnixEpoch;
}

int64_t SystemWallClock::localTicks() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is seconds east of UTC, daylight saving included: 7200 adds two hours.
    return utcTicks() + static_cast<int64_t>(local.tm_gmtoff) * ticksPerSecond;
}

}  // namespace engine
