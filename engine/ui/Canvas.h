#pragma once
// A screen canvas: the root of a tree of controls drawn over the 3D scene. Canvases draw in
// order of sortingOrder (lower first; equal orders keep their creation order); within a
// canvas, controls draw in sibling order (later siblings on top). A canvas inside another one
// draws as part of its parent unless overrideSorting is set, in which case it draws by its own
// sortingOrder.
//
// The root canvas covers the whole screen. Its size in canvas units comes from the
// CanvasScaler on the same object (screen pixels when it has none). With no screen (headless,
// 0 × 0) the scaler's reference resolution stands in for the screen.
#include <string>

#include "engine/ui/UiBehaviour.h"

class CanvasScaler;

class Canvas : public UiBehaviour {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;   // for a canvas inside another canvas

    // A root object with a canvas and a scaler set up the way the game's screens expect:
    // reference 720 × 1280 (portrait) / 1280 × 720 (landscape), expanding to fit the screen.
    static Canvas* Create(const std::string& name, int sortingOrder = 0, SceneObject* parent = nullptr);

    bool IsRootCanvas() const;
    // Screen pixels per canvas unit, as of the last layout.
    float ScaleFactor() const { return _scaleFactor; }
    // Canvas size in canvas units, as of the last layout.
    glm::vec2 Size() const { return _size; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    friend struct UiLayoutAccess;
    float _scaleFactor = 1.0f;
    glm::vec2 _size{0.0f};
    int _sequence = 0;
};
