/*
 * Checks AppUtil's countdowns to midnight, its time and date texts and its touch defaults, plus
 * the whole seconds of UnixTime. The fixture pins the device clock and its UTC offset, which are
 * global, and resets them after each test. Tests that don't touch the clock use plain TEST under
 * another suite name, because GoogleTest rejects a suite that mixes TEST and TEST_F.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "game/core/AppUtil.h"
#include "game/core/UnixTime.h"

namespace {
class AppUtilTest : public ::testing::Test {
protected:
    void TearDown() override { DeviceClock::Reset(); }
    // Sets the clock from an ISO text such as "2026-12-23T23:59:59+09:00".
    static void SetClock(const std::string& iso, int extraMs = 0) {
        int64_t ms = 0;
        int offset = 0;
        bool hasOffset = false;
        // A failed ASSERT leaves only this helper; the calling test runs on with the clock as it
        // was.
        ASSERT_TRUE(CivilTime::ParseIso8601(iso, ms, offset, hasOffset)) << iso;
        DeviceClock::SetNow(ms + extraMs);
        DeviceClock::SetUtcOffsetSeconds(offset);
    }
};
}   // namespace

TEST_F(AppUtilTest, TimeUntilMidnight) {
    struct Case {
        const char* now;
        int extraMs;
        int64_t localMs, utcMs;
        int localSec;
        const char* utcLeft;
    };
    // The first case is 14:59:59.500 in UTC: half a second to local midnight, 9 h and half a
    // second to UTC midnight. Seconds are cut, not rounded, so 500 ms gives 0. Exactly at midnight
    // a whole day is left, not zero.
    const Case cases[] = {
        {"2026-12-23T23:59:59+09:00", 500, 500, 32'400'500, 0, "09:00:00"},
        {"2026-12-23T20:30:00+09:00", 0, 12'600'000, 45'000'000, 12600, "12:30:00"},
        {"2026-02-28T10:00:00-11:00", 0, 50'400'000, 10'800'000, 50400, "03:00:00"},
        {"2028-02-28T23:00:00+14:00", 0, 3'600'000, 54'000'000, 3600, "15:00:00"},
        {"2026-12-31T23:30:00+01:00", 0, 1'800'000, 5'400'000, 1800, "01:30:00"},
        {"2026-12-31T00:00:00Z", 0, 86'400'000, 86'400'000, 86400, "24:00:00"},
        {"2026-06-15T07:05:08-00:00", 999, 60'891'001, 60'891'001, 60891, "16:54:51"},
    };
    for (const Case& c : cases) {
        SetClock(c.now, c.extraMs);
        EXPECT_EQ(AppUtil::GetTomorrowLocal().count(), c.localMs) << c.now;
        EXPECT_EQ(AppUtil::GetTomorrowLocalSec(), c.localSec) << c.now;
        EXPECT_EQ(AppUtil::GetTomorrowUtc().count(), c.utcMs) << c.now;
        EXPECT_EQ(AppUtil::GetTommorowTimeLeft(), c.utcLeft) << c.now;
    }
}

TEST(AppUtil, SecToMSCountsWholeMinutes) {
    struct Case {
        int sec;
        const char* text;
    };
    // Minutes never roll over into hours: 3700 = 61 × 60 + 40.
    for (Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{65, "01:05"}, Case{600, "10:00"}, Case{3700, "61:40"},
                   Case{6000, "100:00"}})
        EXPECT_EQ(AppUtil::SecToMS(c.sec), c.text) << c.sec;
}

TEST_F(AppUtilTest, UnixTimeToDateUsesLocalDate) {
    struct Case {
        int offset, unixTime, locale;
        const char* text;
    };
    // Second 0 at five hours behind UTC is still 19:00 on the day before. 1'798'038'000 is 15:00
    // UTC on the 23rd, which is midnight of the 24th at +9 h.
    const Case cases[] = {
        {9 * 3600, 0, 22, "1970/01/01"},
        {-5 * 3600, 0, 22, "1969/12/31"},
        {0, 0, 10, "Jan 01, 1970"},
        {-5 * 3600, 0, 10, "Dec 31, 1969"},
        {9 * 3600, 1'798'038'000, 41, "2026/12/24"},
        {0, 1'780'000'000, 10, "May 28, 2026"},
        {0, 2'147'483'647, 10, "Jan 19, 2038"},
    };
    for (const Case& c : cases) {
        DeviceClock::SetUtcOffsetSeconds(c.offset);
        EXPECT_EQ(AppUtil::UnixTimeToDate(c.unixTime, c.locale), c.text) << c.unixTime << " " << c.offset;
    }
}

TEST_F(AppUtilTest, UnixSecondsDropTheMilliseconds) {
    DeviceClock::SetNow(1'798'038'000'999);
    EXPECT_EQ(UnixTime::Now(), 1'798'038'000);
}

TEST(AppUtil, NoTouchBeforeTheScreenExists) {
    // A position set beforehand shows that the query returns zero without overwriting the stored
    // value. The field is static, so it is zeroed again at the end.
    AppUtil::TouchPosition = glm::vec3(3.0f, 4.0f, 0.0f);
    EXPECT_EQ(AppUtil::GetTouch(), TouchInfo::None);
    EXPECT_EQ(AppUtil::GetTouchPosition(), glm::vec3(0.0f));
    EXPECT_EQ(AppUtil::TouchPosition, glm::vec3(3.0f, 4.0f, 0.0f));
    AppUtil::TouchPosition = glm::vec3(0.0f);
}
