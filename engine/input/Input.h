#pragma once
// Touches, mouse, keys and typed text. The window backend (or a headless test) injects events;
// game code reads the state of the current frame.
//
// Frame rhythm: the state of a frame is closed at the end of Engine::Tick (Began becomes
// Stationary, ended touches disappear, "down/up this frame" flags clear). Input::BeginFrame()
// does the same when the engine has not already done it, so calling it before each Tick is safe.
// A press and a release that arrive within the same frame are both seen: the release is held
// back to the next frame, so a quick tap is never lost.
//
// Screen positions are in pixels, origin at the top left, y down.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};   // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Escape,   // the back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    static constexpr int MOUSE_FINGER_ID = -1;   // fingerId of the mouse standing in for a touch
    static constexpr int MOUSE_BUTTONS = 3;      // 0 left, 1 right, 2 middle

    // On a desktop with no real touch present, the held left mouse button is reported as the
    // first (only) touch. On by default.
    static bool mouseAsTouch;

    // --- injection (window backend, headless tests) ---
    static void BeginFrame();
    static void InjectTouch(int id, TouchPhase phase, glm::vec2 screenPos);
    static void InjectMouseButton(int button, bool down, glm::vec2 pos);
    static void InjectMouseMove(glm::vec2 pos);
    static void InjectWheel(float delta);
    static void InjectKey(Key key, bool down);
    static void InjectText(const std::string& utf8);
    // The input method's composition in progress (empty when composition ends); cursor in
    // characters from its start.
    static void InjectTextEditing(const std::string& utf8, int cursor);
    // Forgets every touch, button, key and text (tests).
    static void Reset();

    // --- touches ---
    static int TouchCount();            // real touches, or the mouse standing in for one
    static Touch GetTouch(int index);   // 0 <= index < TouchCount()
    static int RealTouchCount();        // touches from a touch screen only
    static const Touch& GetRealTouch(int index);

    // --- mouse ---
    static bool GetMouseButtonDown(int button);   // went down this frame
    static bool GetMouseButton(int button);       // held
    static bool GetMouseButtonUp(int button);     // went up this frame
    static glm::vec2 MousePosition();
    static glm::vec2 MouseDelta();     // movement this frame, pixels
    static float MouseScrollDelta();   // wheel this frame, positive away from the user

    // --- keys ---
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    // --- text ---
    static const std::string& InputString();         // text committed this frame (UTF-8)
    static const std::string& CompositionString();   // input method text being composed
    static int CompositionCursor();
    // A text field asks for text input (the on-screen keyboard / input method) while it has
    // focus; rect (x, y, width, height in screen pixels) is where the candidates may go.
    static void SetTextInputActive(bool active, glm::vec4 rect = glm::vec4(0.0f));
    static bool TextInputWanted();
    static glm::vec4 TextInputRect();

private:
    static void Advance();
    static void EnsureHook();
};
