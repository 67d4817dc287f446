#pragma once
// The device clock: UTC milliseconds and the local time zone. Every rule that needs the time
// reads it here, never from the operating system, so tests and tools can set it. It is set on the
// main thread; NowUtcMs may be read from any.
#include <cstdint>
#include <string>

class DeviceClock {
public:
    static int64_t NowUtcMs();
    static int UtcOffsetSeconds();   // local time = UTC + offset
    static int64_t NowLocalMs() { return NowUtcMs() + int64_t(UtcOffsetSeconds()) * 1000; }

    // Freezes the clock at utcMs; it moves only through SetNow or Advance.
    static void SetNow(int64_t utcMs);
    // Sets the clock to utcMs and lets it run on in real time from there.
    static void SetNowRunning(int64_t utcMs);
    // Moves a frozen or running clock forward (or back, with a negative value).
    static void Advance(int64_t ms);
    static bool IsFrozen();

    static void SetUtcOffsetSeconds(int seconds);
    // Sets the clock from "2026-12-23T20:30:00+09:00" (the offset, when given, sets the local time
    // zone), frozen there or running on. False when the text is not such a time, or names one
    // outside FitsUnixSeconds.
    static bool SetFromIso8601(const std::string& text, bool frozen);
    // Whether whole seconds since 1970 at utcMs fit a 32-bit signed integer (1901-12-13T20:45:52Z
    // to 2038-01-19T03:14:07Z), the width the game's records keep times in.
    static bool FitsUnixSeconds(int64_t utcMs);
    // Back to the system clock and the system's time zone.
    static void Reset();
};
