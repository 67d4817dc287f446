#pragma once
// The window's twin for runs with no window: no events (tests and scripts inject input through
// Input), nothing to present, no waiting. Given a size, it sets the screen to it, as a window
// of that size would.
#include "engine/platform/PlatformHost.h"

class HeadlessHost : public PlatformHost {
public:
    HeadlessHost() = default;
    HeadlessHost(int width, int height);

    bool BeginFrame() override { return true; }
    void Present() override {}
    double Seconds() const override;
    void WaitUntil(double) override {}
};
