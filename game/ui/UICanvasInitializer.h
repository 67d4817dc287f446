#pragma once
// Sets up its canvas's scaler for the game's screens: scale with the screen size, expand to fit,
// reference 720 × 1280 in portrait and 1280 × 720 otherwise; set again whenever the screen turns.
#include "engine/core/Component.h"

class CanvasScaler;

class UICanvasInitializer : public Component {
public:
    void Execute();

    void OnEnable() override;
    void Update() override;

private:
    CanvasScaler* _scaler = nullptr;
    bool _prevPortrait = false;
};
