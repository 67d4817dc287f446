#pragma once
// Keeps a control's anchors on the device's safe area (Screen::safeArea, the part of the screen
// free of notches and rounded corners). The anchors change only when the safe area or the
// screen size changes; with no screen (0 × 0) or no safe area the control spans the whole
// parent. Put it on a full-screen child of a root canvas with zero offsets.
#include "engine/ui/UiBehaviour.h"

class SafeArea : public UiBehaviour {
public:
    void Awake() override;
    // Applies the current safe area when it changed since the last call; true when it did.
    bool Apply();

private:
    glm::vec4 _lastSafeArea{0.0f};
    glm::ivec2 _lastScreen{0};
    bool _applied = false;
};
