#pragma once
// The mouse read as axes, the way the desktop build turns the camera: one pixel of mouse travel
// is 0.1 of an axis unit (x to the right, y upwards), one notch of the wheel is 0.1.
#include "engine/input/Input.h"

class MouseAxes {
public:
    static constexpr float PER_PIXEL = 0.1f;
    static constexpr float PER_NOTCH = 0.1f;

    // Horizontal movement this frame, positive to the right.
    static float X() { return Input::MouseDelta().x * PER_PIXEL; }
    // Vertical movement this frame, positive upwards (the screen's y runs down).
    static float Y() { return -Input::MouseDelta().y * PER_PIXEL; }
    // The wheel this frame, positive away from the user.
    static float ScrollWheel() { return Input::MouseScrollDelta() * PER_NOTCH; }
};
