/*
 * Turns injected device events into input state that stays readable for a whole frame. The Inject
 * methods write to one shared state, the getters read it, and Advance closes the frame by clearing
 * one-frame values and releasing what was held back. A press and release arriving within one frame
 * are spread over two, so readers that poll once per frame see both. With no real touches, the
 * left mouse button can stand in for a finger.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

bool Input::mouseAsTouch = true;

namespace {
struct TouchRecord {
    Touch touch;
    glm::vec2 framePosition{0.0f};   // where it was when the frame started
    bool beganThisFrame = false;
    bool releasePending = false;   // ended within the frame it began: shown next frame
    TouchPhase pendingPhase = TouchPhase::Ended;
    glm::vec2 pendingPosition{0.0f};
};

// Down/held/up for a button or key, with a release held back when it came in the same frame
// as the press.
struct ButtonState {
    bool held = false, down = false, up = false, releasePending = false;

    void Press() {
        // Repeated presses of a held key are ignored, so down is raised once per press.
        if (held) return;
        held = true;
        down = true;
    }
    void Release() {
        if (!held || releasePending) return;
        // Pressed in this same frame: held and down stay set now, and Advance raises up for the
        // next frame.
        if (down) {
            releasePending = true;
            return;
        }
        held = false;
        up = true;
    }
    // Clears down and up first, so an up set by a held-back release lasts through the coming
    // frame.
    void Advance() {
        down = up = false;
        if (releasePending) {
            releasePending = false;
            held = false;
            up = true;
        }
    }
};

struct InputState {
    std::vector<TouchRecord> touches;
    std::array<ButtonState, Input::MOUSE_BUTTONS> mouse{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    float wheel = 0.0f;
    std::array<ButtonState, size_t(Key::Count)> keys{};
    std::string text;
    std::string composition;
    int compositionCursor = 0;
    bool textInputWanted = false;
    glm::vec4 textInputRect{0.0f};
    int64_t advancedAtFrame = -1;
    bool hookInstalled = false;
};

InputState& S() {
    static InputState state;
    return state;
}

// Skips touches that have ended or are waiting to end, so a finger id reused by a new touch does
// not reach the old record.
TouchRecord* FindLive(int id) {
    for (auto& r : S().touches)
        if (r.touch.fingerId == id && r.touch.phase != TouchPhase::Ended && r.touch.phase != TouchPhase::Canceled &&
            !r.releasePending)
            return &r;
    return nullptr;
}

bool ValidButton(int button) { return button >= 0 && button < Input::MOUSE_BUTTONS; }
bool ValidKey(Key key) { return int(key) >= 0 && key < Key::Count; }
}   // namespace

void Input::EnsureHook() {
    if (S().hookInstalled) return;
    S().hookInstalled = true;
    Engine::AddHook(Engine::Phase::EndOfFrame, [] { Advance(); });
}

void Input::Advance() {
    InputState& s = S();
    s.advancedAtFrame = Time::frameCount;
    // Removal comes before the loop below: a held-back release turns into Ended there and must
    // remain for one frame to be seen.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (auto& r : s.touches) {
        r.beganThisFrame = false;
        if (r.releasePending) {
            r.releasePending = false;
            r.touch.phase = r.pendingPhase;
            // Measured from the last reported position, before that position is overwritten.
            r.touch.deltaPosition = r.pendingPosition - r.touch.position;
            r.touch.position = r.pendingPosition;
        } else {
            r.touch.phase = TouchPhase::Stationary;
            r.touch.deltaPosition = glm::vec2(0.0f);
        }
        // The starting point from which the coming frame's moves are measured.
        r.framePosition = r.touch.position;
    }
    for (auto& b : s.mouse) b.Advance();
    for (auto& k : s.keys) k.Advance();
    s.mouseDelta = glm::vec2(0.0f);
    s.wheel = 0.0f;
    // Committed text lasts one frame; the composition is kept, since it stays open until replaced,
    // committed or switched off.
    s.text.clear();
}

void Input::BeginFrame() {
    EnsureHook();
    // Skipped when the end-of-frame hook has already advanced at this frame count; a second pass
    // would wipe events injected since then.
    if (S().advancedAtFrame != Time::frameCount) Advance();
}

void Input::InjectTouch(int id, TouchPhase phase, glm::vec2 pos) {
    EnsureHook();
    InputState& s = S();
    TouchRecord* r = FindLive(id);
    if (phase == TouchPhase::Began && r) {
        // A finger that never reported lifting comes down again: the old touch is cancelled.
        if (r->beganThisFrame) {
            // The old touch still has to show its Began this frame, so its cancellation waits for
            // Advance. Both records then share the id, and FindLive returns the new one.
            r->releasePending = true;
            r->pendingPhase = TouchPhase::Canceled;
            r->pendingPosition = r->touch.position;
        } else {
            r->touch.phase = TouchPhase::Canceled;
        }
        r = nullptr;
    }
    // A move for an unknown finger also starts a touch, reported as Began, while an end for an
    // unknown finger is dropped.
    if (phase == TouchPhase::Began || !r) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;   // nothing to end
        TouchRecord fresh;
        fresh.touch.fingerId = id;
        fresh.touch.position = pos;
        fresh.touch.phase = TouchPhase::Began;
        fresh.framePosition = pos;
        fresh.beganThisFrame = true;
        s.touches.push_back(fresh);
        return;
    }
    switch (phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            r->touch.position = pos;
            // A touch that began this frame keeps its Began phase and only takes the new position.
            if (!r->beganThisFrame) {
                // Measured from the start of the frame, so several moves add up: from x 100 to 110
                // and then 125 gives 25, not 15.
                r->touch.deltaPosition = pos - r->framePosition;
                r->touch.phase = phase;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // Ending at once would replace Began before a reader saw it, so phase and position
            // wait for Advance.
            if (r->beganThisFrame) {
                r->releasePending = true;
                r->pendingPhase = phase;
                r->pendingPosition = pos;
            } else {
                r->touch.phase = phase;
                r->touch.position = pos;
                r->touch.deltaPosition = pos - r->framePosition;
            }
            break;
        case TouchPhase::Began: break;
    }
}

void Input::InjectMouseMove(glm::vec2 pos) {
    EnsureHook();
    // Adds up over the events of a frame; Advance sets it back to zero.
    S().mouseDelta += pos - S().mousePosition;
    S().mousePosition = pos;
}

void Input::InjectMouseButton(int button, bool down, glm::vec2 pos) {
    // The pointer moves even when the button number is out of range and the click is ignored.
    InjectMouseMove(pos);
    if (!ValidButton(button)) return;
    if (down) S().mouse[size_t(button)].Press();
    else S().mouse[size_t(button)].Release();
}

void Input::InjectWheel(float delta) {
    EnsureHook();
    S().wheel += delta;
}

void Input::InjectKey(Key key, bool down) {
    EnsureHook();
    if (!ValidKey(key)) return;
    if (down) S().keys[size_t(key)].Press();
    else S().keys[size_t(key)].Release();
}

void Input::InjectText(const std::string& utf8) {
    EnsureHook();
    S().text += utf8;
    // Committed text ends the composition it came from.
    S().composition.clear();
    S().compositionCursor = 0;
}

void Input::InjectTextEditing(const std::string& utf8, int cursor) {
    EnsureHook();
    S().composition = utf8;
    S().compositionCursor = cursor;
}

void Input::Reset() {
    // The hook flag survives the reset, so EnsureHook does not add a second hook.
    bool hook = S().hookInstalled;
    S() = InputState{};
    S().hookInstalled = hook;
    mouseAsTouch = true;
}
const Engine::GlobalReset INPUT_RESET{&Input::Reset};

int Input::RealTouchCount() { return int(S().touches.size()); }

const Touch& Input::GetRealTouch(int index) {
    // A static value, so the returned reference stays valid; an index out of range reads as a
    // cancelled touch.
    static const Touch none{0, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Canceled};
    if (index < 0 || index >= RealTouchCount()) return none;
    return S().touches[size_t(index)].touch;
}

int Input::TouchCount() {
    if (!S().touches.empty()) return RealTouchCount();
    const ButtonState& left = S().mouse[0];
    // The release frame still counts as one touch, otherwise a reader looping over the count would
    // miss Ended.
    return mouseAsTouch && (left.held || left.up) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    // Real touches hide the mouse completely, so a device that reports both for one finger does
    // not count twice.
    if (!S().touches.empty()) return GetRealTouch(index);
    if (index != 0 || TouchCount() == 0) return GetRealTouch(-1);
    const ButtonState& left = S().mouse[0];
    Touch t;
    t.fingerId = MOUSE_FINGER_ID;
    t.position = S().mousePosition;
    t.deltaPosition = S().mouseDelta;
    // A quick click gives Began in this frame and Ended in the next, because Release holds up back
    // while down is set.
    if (left.down) t.phase = TouchPhase::Began;
    else if (left.up) t.phase = TouchPhase::Ended;
    else t.phase = S().mouseDelta != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().mouse[size_t(button)].down; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().mouse[size_t(button)].held; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().mouse[size_t(button)].up; }
glm::vec2 Input::MousePosition() { return S().mousePosition; }
glm::vec2 Input::MouseDelta() { return S().mouseDelta; }
float Input::MouseScrollDelta() { return S().wheel; }

bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().keys[size_t(key)].down; }
bool Input::GetKey(Key key) { return ValidKey(key) && S().keys[size_t(key)].held; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().keys[size_t(key)].up; }

const std::string& Input::InputString() { return S().text; }
const std::string& Input::CompositionString() { return S().composition; }
int Input::CompositionCursor() { return S().compositionCursor; }

void Input::SetTextInputActive(bool active, glm::vec4 rect) {
    S().textInputWanted = active;
    S().textInputRect = active ? rect : glm::vec4(0.0f);
    // Switching text input off drops the unfinished composition, so it does not reappear when
    // input is switched on again.
    if (!active) {
        S().composition.clear();
        S().compositionCursor = 0;
    }
}
bool Input::TextInputWanted() { return S().textInputWanted; }
glm::vec4 Input::TextInputRect() { return S().textInputRect; }
