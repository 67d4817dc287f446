/*
 * Checks a clock that can be frozen and shifted by hand, together with the calendar conversion and
 * ISO 8601 parsing around it. The clock is static state shared by the whole test program, so both
 * clock tests set it first and finish with Reset, which puts it back on real time.
 */
#include <gtest/gtest.h>

#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"

TEST(DeviceClock, FrozenClockMovesOnlyWhenTold) {
    DeviceClock::SetNow(1'000'000);
    DeviceClock::SetUtcOffsetSeconds(9 * 3600);
    EXPECT_EQ(DeviceClock::NowUtcMs(), 1'000'000);
    DeviceClock::Advance(500);
    EXPECT_EQ(DeviceClock::NowUtcMs(), 1'000'500);
    EXPECT_EQ(DeviceClock::NowLocalMs(), 1'000'500 + 9 * 3600 * 1000LL);
    DeviceClock::Reset();
    // This value falls in November 2023, so the check fails if the frozen time, minutes after 1970
    // began, is still in place.
    EXPECT_GT(DeviceClock::NowUtcMs(), 1'700'000'000'000LL);
}

TEST(CivilTime, RoundTripsAcrossEraBoundaries) {
    struct Case {
        int y, m, d, h, mi, s;
    };
    // 1969-12-31 23:59:59 is -1000 ms, so splitting off the day has to round down, not towards
    // zero.
    for (Case c : {Case{1970, 1, 1, 0, 0, 0}, Case{1969, 12, 31, 23, 59, 59}, Case{2000, 2, 29, 12, 0, 0},
                   Case{2026, 12, 23, 20, 30, 0}, Case{2038, 1, 19, 3, 14, 8}}) {
        CivilTime t{c.y, c.m, c.d, c.h, c.mi, c.s, 0};
        CivilTime back = CivilTime::FromMs(t.ToMs());
        EXPECT_EQ(back.DateNumber(), t.DateNumber());
        EXPECT_EQ(back.hour * 3600 + back.minute * 60 + back.second, c.h * 3600 + c.mi * 60 + c.s);
    }
    EXPECT_EQ(CivilTime{}.ToMs(), 0);
}

TEST(CivilTime, ParsesIsoTimesWithOffsets) {
    int64_t ms = 0;
    int offset = 0;
    bool hasOffset = false;
    ASSERT_TRUE(CivilTime::ParseIso8601("2026-12-23T20:30:00+09:00", ms, offset, hasOffset));
    EXPECT_TRUE(hasOffset);
    EXPECT_EQ(offset, 9 * 3600);
    // 20:30 at +09:00 is 11:30 UTC: ms holds the UTC instant and the offset comes back separately.
    EXPECT_EQ(CivilTime::FromMs(ms).hour, 11);
    ASSERT_TRUE(CivilTime::ParseIso8601("2026-12-23T20:30:00", ms, offset, hasOffset));
    EXPECT_FALSE(hasOffset);
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-12-23 20:30", "2026-12-23T20:30:00+9"})
        EXPECT_FALSE(CivilTime::ParseIso8601(bad, ms, offset, hasOffset)) << bad;
}

TEST(DeviceClock, TakesOnlyTimesTheRecordsThirtyTwoBitSecondsHold) {
    struct Case {
        const char* iso;
        bool taken;
    } cases[] = {
        {"2038-01-19T03:14:07Z", true},  {"2038-01-19T03:14:08Z", false}, {"2038-01-19T12:14:07+09:00", true},
        {"9999-12-31T23:59:59Z", false}, {"1901-12-13T20:45:52Z", true},  {"1901-12-13T20:45:51Z", false},
        {"1970-01-01T00:00:00Z", true},
    };
    // The limits are 2^31-1 and -2^31 seconds. 12:14:07+09:00 is the same instant as 03:14:07Z, so
    // the range applies after the offset is taken off.
    for (const Case& c : cases) {
        DeviceClock::SetNow(5000);
        EXPECT_EQ(DeviceClock::SetFromIso8601(c.iso, true), c.taken) << c.iso;
        if (!c.taken) {
            EXPECT_EQ(DeviceClock::NowUtcMs(), 5000) << c.iso << " leaves the clock as it was";
        }
    }
    DeviceClock::Reset();
}
