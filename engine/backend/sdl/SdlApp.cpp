#include "engine/backend/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/ui/Gallery.h"

namespace {
void FitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    float scale = std::min({1.0f, 0.92f * float(usable.w) / float(w), 0.92f * float(usable.h) / float(h)});
    w = std::max(1, int(float(w) * scale));
    h = std::max(1, int(float(h) * scale));
}

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderDevice> device;
    ~SdlSession() {
        Renderer::Uninstall();
        if (Renderer::Device() == device.get()) Renderer::SetDevice(nullptr);
        device.reset();   // while its context is still current
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};
}  // namespace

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
    if (i + 1 >= argc) return bad(nullptr);
    const char* value = argv[i + 1];
    const char* end = value + std::strlen(value);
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
        const char* x = std::find(value, end, 'x');
        int w = 0, h = 0;
        if (x == end || !number(value, x, MAX_SIDE, w) || !number(x + 1, end, MAX_SIDE, h)) return bad(value);
        options.width = w, options.height = h;
        options.fitToDesktop = false;
    }
    ++i;
    return true;
}

int RunWindowed(const WindowedOptions& options, std::function<void()> setupScene) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // the mouse stays a mouse; Input decides
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // and touches stay touches
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: no video: %s\n", Log::ProgramName().c_str(), SDL_GetError());
        return 1;
    }
    SdlSession session;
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
    session.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!session.window) {
        std::fprintf(stderr, "%s: no window: %s\n", Log::ProgramName().c_str(), SDL_GetError());
        return 1;
    }
    session.context = SDL_GL_CreateContext(session.window);
    if (!session.context) {
        std::fprintf(stderr, "%s: no OpenGL ES 3.0 context: %s\n", Log::ProgramName().c_str(), SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(session.window, session.context);
    SDL_GL_SetSwapInterval(0);   // frames are paced here, to the game's chosen rate

    session.device = std::make_unique<GlRenderDevice>();
    std::string error;
    if (!session.device->Init(&error)) {
        std::fprintf(stderr, "%s: the renderer cannot start: %s\n", Log::ProgramName().c_str(), error.c_str());
        return 1;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(session.window, &dw, &dh);
    Screen::SetSize(dw, dh);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(session.window), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Screen::dpi = dpi * float(dw) / float(std::max(1, w));
    session.device->SetPresentSize(dw, dh);
    Renderer::SetDevice(session.device.get());
    Renderer::Install();
    SDL_StopTextInput();   // on only while a text field asks for it

    if (setupScene) setupScene();

    SdlEventPump pump(session.window);
    const bool screenshot = !options.screenshotPath.empty();
    const bool gallery = !options.galleryPath.empty();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    int frames = 0;
    int exitCode = 0;
    for (;;) {
        const uint64_t start = SDL_GetPerformanceCounter();
        Input::BeginFrame();
        if (!pump.Pump()) {
            Engine::SendQuit();
            break;
        }
        if (pump.TakeResized()) session.device->SetPresentSize(Screen::width, Screen::height);
        pump.SyncTextInput();

        const float step = 1.0f / float(Screen::targetFrameRate > 0 ? Screen::targetFrameRate : 60);
        float dt = step;
        if (!screenshot && frames > 0) dt = std::clamp(float(double(start - last) / double(frequency)), 0.0f, 0.1f);
        last = start;
        Engine::Tick(dt);
        SDL_GL_SwapWindow(session.window);
        ++frames;

        if (gallery && frames >= 2) {
            exitCode = Gallery::Render(options.galleryPath) ? 0 : 1;
            if (exitCode) std::fprintf(stderr, "%s: could not write %s\n", Log::ProgramName().c_str(), options.galleryPath.c_str());
            break;
        }
        if (screenshot && frames >= options.screenshotFrames) {
            exitCode = Renderer::SaveScreenshot(options.screenshotPath) ? 0 : 1;
            if (exitCode) std::fprintf(stderr, "%s: could not write %s\n", Log::ProgramName().c_str(), options.screenshotPath.c_str());
            Engine::SendQuit();   // the picture is taken after the play asked for; it ends as any play does
            break;
        }
        if (Engine::QuitRequested()) {
            Engine::SendQuit();
            break;
        }
        if (options.maxFrames > 0 && frames >= options.maxFrames) {
            Engine::SendQuit();   // the play asked for is over: it ends the normal way, saving
            break;
        }

        if (!screenshot && !gallery && Screen::targetFrameRate > 0) {
            const double budget = 1.0 / double(Screen::targetFrameRate);
            double spent = double(SDL_GetPerformanceCounter() - start) / double(frequency);
            if (spent + 0.002 < budget) SDL_Delay(uint32_t((budget - spent - 0.001) * 1000.0));
            while (double(SDL_GetPerformanceCounter() - start) / double(frequency) < budget) {
            }
        }
    }
    return exitCode;
}
