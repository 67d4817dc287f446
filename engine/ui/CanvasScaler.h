#pragma once
// How a root canvas maps canvas units to screen pixels.
//   ConstantPixelSize: scaleFactor pixels per unit.
//   ScaleWithScreenSize: the reference resolution is fitted to the screen.
//     Expand (the game's choice): the scale that makes the whole reference area fit, so the
//       canvas is at least the reference size in both directions (min of the two ratios);
//     Shrink: the larger of the two ratios (the canvas is at most the reference size);
//     MatchWidthOrHeight: between matching the width (0) and the height (1), interpolated in
//       log space by matchWidthOrHeight.
// followOrientation keeps the reference resolution's long side along the screen's long side,
// so 720 × 1280 becomes 1280 × 720 on a landscape screen.
#include "engine/ui/UiBehaviour.h"

class CanvasScaler : public UiBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    bool followOrientation = true;

    // The reference resolution as it applies to a screen of this size.
    glm::vec2 EffectiveReference(glm::vec2 screen) const;
    // Pixels per canvas unit for a screen of this size (never zero).
    float ComputeScale(glm::vec2 screen) const;
};
