#pragma once
// Small shared utilities: the first touch, the time left until the next local or UTC midnight,
// short time texts and the local date of a Unix time. Times come from the device clock.
#include <chrono>
#include <string>

#include <glm/vec3.hpp>

class Camera;

// Phase of the first touch.
enum class TouchInfo { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4, None = 99 };

class AppUtil {
public:
    static glm::vec3 TouchPosition;   // last screen position read from a touch (z stays 0)

    // Phase of the first touch; on a desktop with no touch present the left mouse button stands
    // in for the finger (went down this frame: Began, held: Stationary, went up: Ended).
    static TouchInfo GetTouch();
    // Screen position of the first touch (pixels from the top left, y down), also kept in
    // TouchPosition; the mouse position while the mouse stands in; else (0, 0, 0).
    static glm::vec3 GetTouchPosition();
    // GetTouchPosition() turned into a world point by the camera (its z, 0, is the distance in
    // front of the camera); the zero vector without a camera.
    static glm::vec3 GetTouchWorldPosition(const Camera* camera);

    // Time from now until the next local / UTC midnight.
    static std::chrono::milliseconds GetTomorrowLocal();
    static int GetTomorrowLocalSec();   // whole seconds of GetTomorrowLocal()
    static std::chrono::milliseconds GetTomorrowUtc();
    // GetTomorrowUtc() as "hh:mm:ss" (fraction of a second dropped; 24:00:00 exactly at midnight).
    static std::string GetTommorowTimeLeft();

    // Whole minutes (not wrapped at an hour, at least two digits) ":" seconds: 3700 -> "61:40".
    static std::string SecToMS(int sec);
    // Local date of a Unix time: "Jan 01, 1970" for locale 10 (English), else "1970/01/01".
    static std::string UnixTimeToDate(int unixTime, int locale);
};
