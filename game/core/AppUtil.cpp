/*
 * Presents the first finger or the left mouse button as one kind of touch, and turns clock times
 * into countdowns and texts. GetTouch and GetTouchPosition both ask for a real touch first and
 * fall back to the mouse. The midnight countdowns share one helper and differ only in the clock
 * they pass it, local or UTC.
 */
#include "game/core/AppUtil.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/Camera.h"

glm::vec3 AppUtil::TouchPosition{0.0f, 0.0f, 0.0f};

namespace {
constexpr int64_t DAY_MS = 86'400'000;

// Milliseconds from `nowMs` to 00:00:00 of the following day, both on the same clock.
int64_t UntilNextMidnight(int64_t nowMs) {
    CivilTime now = CivilTime::FromMs(nowMs);
    // At 22:00 this gives 86,400,000 - 79,200,000 = 7,200,000 ms. Exactly at midnight it gives a
    // full day, not zero.
    return (CivilTime::DaysFromCivil(now.year, now.month, now.day) + 1) * DAY_MS - nowMs;
}
}   // namespace

// A touch screen's first finger; on a desktop with no touch present, the left mouse button
// stands in for it (down this frame, held, up this frame).
TouchInfo AppUtil::GetTouch() {
    if (Input::RealTouchCount() > 0) {
        switch (Input::GetRealTouch(0).phase) {
            case TouchPhase::Began: return TouchInfo::Began;
            case TouchPhase::Moved: return TouchInfo::Moved;
            case TouchPhase::Stationary: return TouchInfo::Stationary;
            case TouchPhase::Ended: return TouchInfo::Ended;
            case TouchPhase::Canceled: return TouchInfo::Canceled;
        }
    }
    if (!Input::mouseAsTouch) return TouchInfo::None;
    // The press is tested before the hold, since a button that has just gone down also counts as
    // held. A held mouse reports Stationary even while it moves; Moved comes from real touches
    // alone.
    if (Input::GetMouseButtonDown(0)) return TouchInfo::Began;
    if (Input::GetMouseButton(0)) return TouchInfo::Stationary;
    if (Input::GetMouseButtonUp(0)) return TouchInfo::Ended;
    return TouchInfo::None;
}

glm::vec3 AppUtil::GetTouchPosition() {
    if (Input::RealTouchCount() > 0) {
        glm::vec2 p = Input::GetRealTouch(0).position;
        // Only a real touch updates the shared TouchPosition; the mouse path below returns its
        // position without storing it. z keeps whatever value it had.
        TouchPosition.x = p.x;
        TouchPosition.y = p.y;
        return TouchPosition;
    }
    if (GetTouch() != TouchInfo::None) return glm::vec3(Input::MousePosition(), 0.0f);
    // No touch gives the same answer as a touch in the top left corner, so callers that must tell
    // them apart need GetTouch.
    return glm::vec3(0.0f);
}

glm::vec3 AppUtil::GetTouchWorldPosition(const Camera* camera) {
    if (!camera) return glm::vec3(0.0f);
    return camera->ScreenToWorldPoint(GetTouchPosition());
}

std::chrono::milliseconds AppUtil::GetTomorrowLocal() {
    return std::chrono::milliseconds(UntilNextMidnight(DeviceClock::NowLocalMs()));
}

int AppUtil::GetTomorrowLocalSec() {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(GetTomorrowLocal()).count());
}

std::chrono::milliseconds AppUtil::GetTomorrowUtc() {
    return std::chrono::milliseconds(UntilNextMidnight(DeviceClock::NowUtcMs()));
}

std::string AppUtil::GetTommorowTimeLeft() {
    // Counts to midnight UTC, not local midnight, and drops the part second. 7325 s becomes
    // "02:02:05"; exactly at midnight the text is "24:00:00".
    int64_t sec = GetTomorrowUtc().count() / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(sec / 3600), static_cast<int>(sec / 60 % 60),
                  static_cast<int>(sec % 60));
    return buf;
}

std::string AppUtil::SecToMS(int sec) {
    char buf[32];
    // Minutes are not folded into hours: 3725 s becomes "62:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d", sec / 60, sec % 60);
    return buf;
}

std::string AppUtil::UnixTimeToDate(int unixTime, int locale) {
    static constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Widened to 64 bits before the multiplication, because present-day Unix seconds times 1000
    // overflow a 32-bit int.
    CivilTime t = CivilTime::FromMs(int64_t(unixTime) * 1000 + int64_t(DeviceClock::UtcOffsetSeconds()) * 1000);
    char buf[32];
    // Locale 10 gives the form "Mar 05, 2024", any other "2024/03/05". Months count from 1, hence
    // the - 1 into the table.
    if (locale == 10) std::snprintf(buf, sizeof buf, "%s %02d, %04d", MONTHS[t.month - 1], t.day, t.year);
    else std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.year, t.month, t.day);
    return buf;
}
