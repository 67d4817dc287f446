/*
 * Converts between milliseconds since 1970 in UTC and calendar fields, and reads ISO 8601
 * date-times. Both directions count years from March, which puts the leap day last, and work in
 * eras of 400 years, or 146097 days. ParseIso8601 fills the fields, runs them through ToMs and
 * then takes off the offset.
 */
#include "engine/platform/CivilTime.h"

#include <cstdio>

namespace {
// Rounds down where / rounds towards zero: -1 ms falls on day -1, not 0, so the time of day stays
// positive before 1970.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}   // namespace

// Howard Hinnant's days-from-civil algorithm.
int64_t CivilTime::DaysFromCivil(int year, int month, int day) {
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t mp = (month + 9) % 12;
    // Days before the month, counted from March: April (mp 1) gives 31, May (mp 2) gives 61.
    int64_t doy = (153 * mp + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970, which thus comes out
    // as 0.
    return era * 146097 + doe - 719468;
}

CivilTime CivilTime::FromMs(int64_t ms) {
    int64_t days = FloorDiv(ms, 86400000);
    int64_t msOfDay = ms - days * 86400000;
    int64_t z = days + 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing; the last term keeps the final day of an era in year
    // 399.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(msOfDay / 3600000);
    t.minute = static_cast<int>(msOfDay / 60000 % 60);
    t.second = static_cast<int>(msOfDay / 1000 % 60);
    t.millisecond = static_cast<int>(msOfDay % 1000);
    return t;
}

int64_t CivilTime::ToMs() const {
    return DaysFromCivil(year, month, day) * 86400000 + int64_t(hour) * 3600000 + int64_t(minute) * 60000 +
           int64_t(second) * 1000 + millisecond;
}

bool CivilTime::ParseIso8601(const std::string& text, int64_t& utcMs, int& utcOffsetSeconds, bool& hasOffset) {
    CivilTime t;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &consumed) != 6)
        return false;
    // Second 60 admits leap seconds; ToMs carries it into the next minute.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
        return false;
    std::string rest = text.substr(static_cast<size_t>(consumed));
    hasOffset = false;
    utcOffsetSeconds = 0;
    if (rest == "Z") {
        hasOffset = true;
    } else if (!rest.empty()) {
        int oh = 0, om = 0, n = 0;
        char sign = rest[0];
        // n counts from after the sign, so "+02:00" gives 5 and must make up the whole length of
        // 6. Fractions of a second are refused here too.
        if ((sign != '+' && sign != '-') || std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &oh, &om, &n) != 2 ||
            static_cast<size_t>(n + 1) != rest.size())
            return false;
        hasOffset = true;
        utcOffsetSeconds = (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    }
    // 12:00+02:00 becomes 10:00 UTC. Without an offset the time is taken as UTC and hasOffset
    // stays false.
    utcMs = t.ToMs() - int64_t(utcOffsetSeconds) * 1000;
    return true;
}
