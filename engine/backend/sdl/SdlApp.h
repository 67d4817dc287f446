#pragma once
// The window: an SDL2 window with an OpenGL ES 3.0 context, as the main loop's host.
#include <memory>
#include <string>

#include "engine/platform/PlatformHost.h"

struct WindowedOptions {
    std::string title;   // empty: the program's name
    int width = 720;     // the window's size in pixels, portrait by default
    int height = 1280;
    bool fitToDesktop = true;   // shrink (keeping the shape) until it fits the desktop
    // Play screenshotFrames frames at a fixed step, write the frame to this PNG and return.
    std::string screenshotPath;
    int screenshotFrames = 90;
    // Render the contact sheet of every registered model and picture to this PNG and return.
    std::string galleryPath;
    int maxFrames = 0;   // 0: until the window closes or the game quits; then the normal quit
};

// Opens the window: an OpenGL ES 3.0 context, the GL render device installed in the renderer
// (and the renderer installed), Screen set to the drawable size, events fed to Input and the
// engine each frame. Null, with a line on the terminal, when the window or the renderer cannot
// start. Closing it (the host's end) puts the renderer's recording twin back.
std::unique_ptr<PlatformHost> OpenWindow(const WindowedOptions& options);

// A message box for an error that stops the program before it plays.
void ShowErrorBox(const std::string& title, const std::string& message);

// Parses --screenshot FILE, --frames N, --gallery FILE, --size WxH and --run-frames N (stop after
// N paced frames, quitting the normal way) into options, advancing i past the value; returns true
// when the argument was one of these. A missing or wrong value sets error (a one-line message
// naming the option) and still returns true; with no error to set, it returns false.
bool ParseWindowedOption(int argc, char** argv, int& i, WindowedOptions& options, std::string* error = nullptr);
