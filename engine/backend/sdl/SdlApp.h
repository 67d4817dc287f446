#pragma once
// The windowed main loop: an SDL2 window with an OpenGL ES 3.0 context, events fed to Input and
// the engine, the renderer drawing each frame, and frames paced to Screen::targetFrameRate.
#include <functional>
#include <string>

struct WindowedOptions {
    std::string title;               // empty: the program's name
    int width = 720;                 // the window's size in pixels, portrait by default
    int height = 1280;
    bool fitToDesktop = true;        // shrink (keeping the shape) until it fits the desktop
    // Render screenshotFrames frames at a fixed step, write the frame to this PNG and return.
    std::string screenshotPath;
    int screenshotFrames = 90;
    // Render the contact sheet of every registered model and picture to this PNG and return.
    std::string galleryPath;
    int maxFrames = 0;               // 0: until the window closes or the game quits; then the normal quit
};

// Runs until the window closes (or the screenshot / gallery is written). setupScene runs once the
// window, the renderer and Screen are ready. Returns the process exit code: 0, or 1 when the
// window or the picture could not be made.
int RunWindowed(const WindowedOptions& options, std::function<void()> setupScene);

// Parses --screenshot FILE, --frames N, --gallery FILE, --size WxH and --run-frames N (stop after
// N paced frames, quitting the normal way) into options, advancing i past the value; returns true
// when the argument was one of these. A missing or wrong value sets error (a one-line message
// naming the option) and still returns true; with no error to set, it returns false.
bool ParseWindowedOption(int argc, char** argv, int& i, WindowedOptions& options, std::string* error = nullptr);
