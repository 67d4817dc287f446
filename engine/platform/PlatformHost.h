#pragma once
// The window and its event source, as the main loop sees it: the SDL window in play, or the
// headless twin in tests, scripts and runs with no window. A host feeds Input, Screen and the
// engine's application events itself and installs the render device it draws with.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;
    // Takes the frame's events; false once the player closed the window.
    virtual bool BeginFrame() = 0;
    // Shows the frame the renderer drew.
    virtual void Present() = 0;
    // Seconds on a steady clock; the real-time step and the frame pacing read it.
    virtual double Seconds() const = 0;
    // Waits until Seconds() reads `until` (the headless twin never waits).
    virtual void WaitUntil(double until) = 0;
};
