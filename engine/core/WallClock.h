// The calendar clock: UTC and local date and time as tick counts (100 ns since 1 January of year 1),
// for the few things that follow the calendar (a daily download, a check every few hours). The
// source is injectable so tests pick the date and the hour.
#pragma once

#include <cstdint>

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t utcTicks() const = 0;
    virtual int64_t localTicks() const = 0;

    static constexpr int64_t ticksPerSecond = 10'000'000;
    static constexpr int64_t ticksPerDay = 86'400 * ticksPerSecond;
    static constexpr int64_t ticksAtUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 00:00 UTC

    // The process-wide source: the one given to setCurrent(), else the system's clock.
    static const WallClock& current();
    // Not owned; it must outlive its use. nullptr restores the system clock.
    static void setCurrent(const WallClock* clock);
};

class SystemWallClock final : public WallClock {
public:
    int64_t utcTicks() const override;
    int64_t localTicks() const override;
};

// A clock that shows what it is told; local time is UTC plus a fixed offset.
class FixedWallClock final : public WallClock {
public:
    int64_t utcTicks() const override { return utc; }
    int64_t localTicks() const override { return utc + offset; }
    void set(int64_t utcTicksNow) { utc = utcTicksNow; }
    void advanceSeconds(double seconds) { utc += static_cast<int64_t>(seconds * ticksPerSecond); }
    void setLocalOffsetSeconds(int64_t seconds) { offset = seconds * ticksPerSecond; }

private:
    int64_t utc = ticksAtUnixEpoch;
    int64_t offset = 0;
};

}  // namespace engine
