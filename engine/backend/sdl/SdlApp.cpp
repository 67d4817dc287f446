/*
 * Opens a window with an OpenGL ES 3.0 context and ties it to the renderer, input, clipboard and
 * screen size; it also reads the command-line options that shape that window. OpenWindow builds a
 * host and lets Open do the steps in order, each recorded in a member once it works, so the
 * destructor can undo a start that stopped half-way. After that a frame begins with BeginFrame,
 * which feeds events to the engine, and is shown by Present. The swap doesn't wait for the
 * display, so WaitUntil sets the pace.
 */
#include "engine/backend/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/backend/gl/GlRenderDevice.h"
#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/PlatformHost.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace {
// Only shrinks, by one factor for both sides so the shape is kept: 720x1280 on a usable 1920x1040
// scales by 0.7475 to 538x956. If the desktop's size can't be read, the size stays as asked.
void FitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    float scale = std::min({1.0f, 0.92f * float(usable.w) / float(w), 0.92f * float(usable.h) / float(h)});
    w = std::max(1, int(float(w) * scale));
    h = std::max(1, int(float(h) * scale));
}

// The SDL window with its OpenGL ES 3.0 context. The GL device it makes is owned by the
// renderer; closing the window puts the renderer's recording twin back first, while the
// context is still current.
class SdlHost : public PlatformHost {
public:
    ~SdlHost() override {
        // The pump was made with the window, so it goes before the window does.
        _pump.reset();
        Clipboard::SetWriter(nullptr);
        if (_device) {
            Renderer::Uninstall();
            // Replaced only if it is still the renderer's device; another one may have been set
            // since.
            if (&Renderer::Device() == _device) Renderer::SetDevice(nullptr);
        }
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open(const WindowedOptions& options);

    bool BeginFrame() override {
        Input::BeginFrame();
        // On false the frame stops here, with no resize or text input handled.
        if (!_pump->Pump()) return false;
        // The renderer owns the device and may have dropped it for another, so the pointer is
        // compared before it is used.
        if (_pump->TakeResized() && &Renderer::Device() == _device) _device->SetPresentSize(Screen::width, Screen::height);
        _pump->SyncTextInput();
        return true;
    }
    void Present() override { SDL_GL_SwapWindow(_window); }
    double Seconds() const override { return double(SDL_GetPerformanceCounter()) / double(_frequency); }
    void WaitUntil(double until) override {
        const double left = until - Seconds();
        // A sleep can overrun, so it stops about 1 ms early and the loop below spins out the rest:
        // with 10.5 ms left it sleeps 9. With 2 ms or less it only spins.
        if (left > 0.002) SDL_Delay(uint32_t((left - 0.001) * 1000.0));
        while (Seconds() < until) {
        }
    }

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    GlRenderDevice* _device = nullptr;   // owned by the renderer
    std::unique_ptr<SdlEventPump> _pump;
    uint64_t _frequency = SDL_GetPerformanceFrequency();
};
}   // namespace

// Returns false for an option that isn't one of these, leaving i and error alone so the caller can
// try it elsewhere. A bad value returns true with the message in *error and i unmoved, so the
// caller must check the message too; without an error pointer it returns false. On success i ends
// on the value, ready for the caller's loop to step past it.
bool ParseWindowedOption(int argc, char** argv, int& i, WindowedOptions& options, std::string* error) {
    const std::string arg = argv[i];
    constexpr int MAX_FRAMES = 1'000'000;
    constexpr int MAX_SIDE = 16384;
    const char* needs = arg == "--screenshot" || arg == "--gallery"  ? "a file"
                        : arg == "--run-frames" || arg == "--frames" ? "a number of frames from 1 to 1000000"
                        : arg == "--size"                            ? "a size such as 720x1280"
                                                                     : nullptr;
    if (!needs) return false;
    auto bad = [&](const char* value) {
        if (!error) return false;
        *error = arg + " needs " + needs + (value ? std::string(", not \"") + value + "\"" : std::string());
        return true;
    };
    // "--screenshot --headless" names no file: the next option is not a value.
    if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) return bad(nullptr);
    const char* value = argv[i + 1];
    const char* end = value + std::strlen(value);
    // The whole text must be the number: "12a", "+5" and an empty text fail, as does 0.
    auto number = [&](const char* from, const char* to, int max, int& out) {
        auto [stop, ec] = std::from_chars(from, to, out);
        return ec == std::errc() && stop == to && out >= 1 && out <= max;
    };
    if (arg == "--screenshot" || arg == "--gallery") {
        if (!*value) return bad(value);
        (arg == "--screenshot" ? options.screenshotPath : options.galleryPath) = value;
    } else if (arg == "--run-frames" || arg == "--frames") {
        int frames = 0;
        if (!number(value, end, MAX_FRAMES, frames)) return bad(value);
        (arg == "--run-frames" ? options.maxFrames : options.screenshotFrames) = frames;
    } else {
        // Splits at the first x, so "720x1280x2" fails on its second part. Both sides are checked
        // before either is stored.
        const char* x = std::find(value, end, 'x');
        int w = 0, h = 0;
        if (x == end || !number(value, x, MAX_SIDE, w) || !number(x + 1, end, MAX_SIDE, h)) return bad(value);
        options.width = w, options.height = h;
        // A size given by hand is used as it is, even if larger than the desktop.
        options.fitToDesktop = false;
    }
    ++i;
    return true;
}

// Run once per host; BeginFrame and Present rely on it having returned true.
bool SdlHost::Open(const WindowedOptions& options) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // the mouse stays a mouse; Input decides
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // and touches stay touches
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: no video: %s\n", Log::ProgramName().c_str(), SDL_GetError());
        return false;
    }
    _sdl = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);   // the renderer draws offscreen with its own depth

    int w = options.width, h = options.height;
    if (options.fitToDesktop) FitToDesktop(w, h);
    const std::string& title = options.title.empty() ? Log::ProgramName() : options.title;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        std::fprintf(stderr, "%s: no window: %s\n", Log::ProgramName().c_str(), SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        std::fprintf(stderr, "%s: no OpenGL ES 3.0 context: %s\n", Log::ProgramName().c_str(), SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(0);   // frames are paced here, to the game's chosen rate

    // Held locally until it works: if Init fails, the device is freed on return, before the host's
    // destructor deletes the context.
    auto device = std::make_unique<GlRenderDevice>();
    std::string error;
    if (!device->Init(&error)) {
        std::fprintf(stderr, "%s: the renderer cannot start: %s\n", Log::ProgramName().c_str(), error.c_str());
        return false;
    }
    int dw = 0, dh = 0;
    // On a high-density display the drawable has more pixels than the window has units, and the
    // renderer needs pixels.
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    Screen::SetSize(dw, dh);
    float dpi = 0.0f;
    // Scaled to match those pixels: a 720-wide window with a 1440-pixel drawable turns 110 into
    // 220. If the query fails, Screen::dpi keeps its earlier value.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Screen::dpi = dpi * float(dw) / float(std::max(1, w));
    device->SetPresentSize(dw, dh);
    // Taken before the move, which leaves the unique_ptr empty.
    _device = device.get();
    Renderer::SetDevice(std::move(device));
    Renderer::Install();
    SDL_StopTextInput();   // on only while a text field asks for it

    _pump = std::make_unique<SdlEventPump>(_window);
    // SDL returns 0 for success, turned here into true. The destructor takes the writer out before
    // SDL shuts down.
    Clipboard::SetWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    return true;
}

// Null when any step failed; the reason is already on stderr, and the host's destructor has undone
// the steps that worked.
std::unique_ptr<PlatformHost> OpenWindow(const WindowedOptions& options) {
    auto host = std::make_unique<SdlHost>();
    if (!host->Open(options)) return nullptr;
    return host;
}

// Has no parent window, so it can be shown even when none could be opened.
void ShowErrorBox(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}
