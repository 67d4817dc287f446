/*
 * Drains SDL's event queue and passes what it finds on to Input, Engine and Screen. Pump hands the
 * pending events to Handle, which translates keys, buttons, touches and window changes and
 * remembers a quit or a resize in flags; the caller learns of them from Pump's result and from
 * TakeResized. Mouse positions are multiplied by ScaleX and ScaleY, while SyncTextInput divides by
 * them to go the other way. Both scales rest on Screen's size, which a resize event updates here.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace {
// SDL's landscape is the device turned a quarter counter-clockwise from portrait.
ScreenOrientation MapOrientation(int orientation) {
    switch (orientation) {
        case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitUpsideDown;
        case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::LandscapeLeft;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeRight;
        default: return ScreenOrientation::Unknown;
    }
}

// Returns false and leaves key unset for a key the engine has no name for, so the caller must test
// the result first. Letters, digits and F1 to F12 are mapped by offset, which needs them to be
// consecutive in Key as they are in SDL: SDLK_c is two past SDLK_a and becomes Key::A plus 2.
bool MapKey(SDL_Keycode code, Key& key) {
    if (code >= SDLK_a && code <= SDLK_z) {
        key = Key(int(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        key = Key(int(Key::Alpha0) + (code - SDLK_0));
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        key = Key(int(Key::F1) + (code - SDLK_F1));
        return true;
    }
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;   // the phone's back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Return; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_DELETE: key = Key::Delete; return true;
        case SDLK_TAB: key = Key::Tab; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_HOME: key = Key::Home; return true;
        case SDLK_END: key = Key::End; return true;
        case SDLK_PAGEUP: key = Key::PageUp; return true;
        case SDLK_PAGEDOWN: key = Key::PageDown; return true;
        case SDLK_LSHIFT: key = Key::LeftShift; return true;
        case SDLK_RSHIFT: key = Key::RightShift; return true;
        case SDLK_LCTRL: key = Key::LeftControl; return true;
        case SDLK_RCTRL: key = Key::RightControl; return true;
        case SDLK_LALT: key = Key::LeftAlt; return true;
        case SDLK_RALT: key = Key::RightAlt; return true;
        default: return false;
    }
}

// Right is 1 and middle is 2 here, the reverse of SDL's order, so the numbers cannot simply be
// shifted. Other buttons give -1, which Handle drops.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}   // namespace

SdlEventPump::SdlEventPump(SDL_Window* window) : _window(window) {
    // Events report only later changes of orientation, so the starting one is read here. A
    // negative index means SDL could not tell the display, and the reported orientation is left as
    // it was.
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0) Screen::reportedOrientation = MapOrientation(int(SDL_GetDisplayOrientation(display)));
}

// Drawable pixels to one window point across: a window 720 points wide with a 1440 pixel drawable
// gives 2, so a mouse at x 100 is injected at 200. The size is asked for on each call, and a zero
// size on either side gives 1 instead of a division by zero.
float SdlEventPump::ScaleX() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    return ww > 0 && Screen::width > 0 ? float(Screen::width) / float(ww) : 1.0f;
}

float SdlEventPump::ScaleY() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    return wh > 0 && Screen::height > 0 ? float(Screen::height) / float(wh) : 1.0f;
}

// A quit does not cut the loop short: the events behind it are still handled. The flag is not
// cleared again, so later calls return false too.
bool SdlEventPump::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    return !_quit;
}

// Reading the flag clears it, so several size changes between two calls are reported as one.
bool SdlEventPump::TakeResized() {
    bool r = _resized;
    _resized = false;
    return r;
}

void SdlEventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: Engine::SendPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: Engine::SendPause(false); break;
        case SDL_DISPLAYEVENT:
            if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION &&
                int(e.display.display) == SDL_GetWindowDisplayIndex(_window))
                Screen::reportedOrientation = MapOrientation(int(e.display.data1));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SendFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SendFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: Engine::SendPause(true); break;
                case SDL_WINDOWEVENT_RESTORED: Engine::SendPause(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    // The event carries the size in window points, so the pixel size is asked for.
                    // An empty size is ignored, and an unchanged one raises no flag, which spares
                    // the caller needless resize work.
                    SDL_GL_GetDrawableSize(_window, &w, &h);
                    if (w > 0 && h > 0 && (w != Screen::width || h != Screen::height)) {
                        Screen::SetSize(w, h);
                        _resized = true;
                    }
                    break;
                }
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;   // touches arrive as touches
            Input::InjectMouseMove({float(e.motion.x) * ScaleX(), float(e.motion.y) * ScaleY()});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = MouseButton(e.button.button);
            if (button >= 0)
                Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                         {float(e.button.x) * ScaleX(), float(e.button.y) * ScaleY()});
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dy = e.wheel.preciseY;
            // SDL marks a flipped direction when the system has reversed the scroll values;
            // negating restores the usual sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            Input::InjectWheel(dy);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // Finger positions come as fractions of the window from 0 to 1, so they are multiplied
            // by the pixel size directly, without ScaleX or ScaleY: 0.5 across 1440 pixels is 720.
            glm::vec2 pos{e.tfinger.x * float(Screen::width), e.tfinger.y * float(Screen::height)};
            // SDL's finger id has 64 bits; keeping the low 31 makes it a non-negative int, the
            // same for the finger's down, move and up.
            Input::InjectTouch(int(e.tfinger.fingerId & 0x7FFFFFFF), phase, pos);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key is injected as one press; its repeats reach text fields as SDL_TEXTINPUT
            // events instead.
            if (e.key.repeat) break;
            Key key;
            if (MapKey(e.key.keysym.sym, key)) Input::InjectKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
        case SDL_TEXTEDITING: Input::InjectTextEditing(e.edit.text, e.edit.start); break;
        default: break;
    }
}

void SdlEventPump::SyncTextInput() {
    bool wanted = Input::TextInputWanted();
    if (wanted) {
        glm::vec4 r = Input::TextInputRect();
        // The field's rectangle is in pixels and SDL wants window points: at a scale of 2, a width
        // of 300 becomes 150. It is sent on each call while input is wanted, so that it follows a
        // moving field, and before input starts.
        SDL_Rect rect{int(r.x / ScaleX()), int(r.y / ScaleY()), int(r.z / ScaleX()), int(r.w / ScaleY())};
        SDL_SetTextInputRect(&rect);
    }
    // Starting and stopping happen only on a change, so this can be called again and again without
    // restarting the input.
    if (wanted == _textInputOn) return;
    _textInputOn = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}
