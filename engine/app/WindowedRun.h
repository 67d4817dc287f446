#pragma once
// A windowed program on the main loop, for the tools: the window opens, setupScene builds the
// scene, then frames play in real time (at a fixed step for a screenshot) until the window
// closes, the screenshot or the contact sheet is written, or maxFrames have played.
#include <functional>

#include "engine/app/MainLoop.h"
#include "engine/backend/sdl/SdlApp.h"

// Returns the process exit code: 0, or 1 when the window or the picture could not be made.
int RunWindowed(const WindowedOptions& options, std::function<void()> setupScene);

// The step and the ending a window's options ask for: a fixed step following the quality
// setting for a screenshot, else real time; the screenshot after its frames, the contact sheet,
// or the normal quit after maxFrames.
MainLoop::Step WindowedStep(const WindowedOptions& options);
MainLoop::Ending WindowedEnding(const WindowedOptions& options);
