#pragma once
// Calendar arithmetic on milliseconds since 1970 (proleptic Gregorian, no leap seconds), used
// to turn the device clock into dates in UTC or local time.
#include <cstdint>
#include <string>

struct CivilTime {
    int year = 1970, month = 1, day = 1;   // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    static CivilTime FromMs(int64_t msSinceEpoch);
    int64_t ToMs() const;

    // Days since 1970-01-01 of a date (may be negative).
    static int64_t DaysFromCivil(int year, int month, int day);
    // Date as the number yyyyMMdd.
    int DateNumber() const { return year * 10000 + month * 100 + day; }

    // Parses "2026-12-23T20:30:00+09:00" (offset or "Z" optional). Gives UTC ms and the offset.
    static bool ParseIso8601(const std::string& text, int64_t& utcMs, int& utcOffsetSeconds, bool& hasOffset);
};
