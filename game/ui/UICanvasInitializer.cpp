#include "game/ui/UICanvasInitializer.h"

#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace {
// With no screen (headless) the game's own orientation, portrait, stands. Upside-down portrait
// gets the landscape reference.
bool IsPortrait() { return Screen::width <= 0 || Screen::height <= 0 || Screen::IsPortrait(); }
}   // namespace

void UICanvasInitializer::Execute() {
    if (!_scaler) _scaler = GetComponent<CanvasScaler>();
    if (!_scaler) return;
    _scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    _scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    _scaler->followOrientation = false;   // the resolution below already follows the screen
    _scaler->referenceResolution = IsPortrait() ? glm::vec2(720.0f, 1280.0f) : glm::vec2(1280.0f, 720.0f);
}

void UICanvasInitializer::OnEnable() { Execute(); }

void UICanvasInitializer::Update() {
    bool portrait = IsPortrait();
    if (portrait != _prevPortrait) {
        _prevPortrait = portrait;
        Execute();
    }
}
