/*
 * Turns a screen size into pixels per canvas unit, first swapping the reference's sides when its
 * orientation differs from the screen's.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

glm::vec2 CanvasScaler::EffectiveReference(glm::vec2 screen) const {
    glm::vec2 ref = referenceResolution;
    if (followOrientation && screen.x > 0 && screen.y > 0) {
        // A square counts as portrait here and in the next line.
        bool screenPortrait = screen.y >= screen.x;
        bool refPortrait = ref.y >= ref.x;
        if (screenPortrait != refPortrait) std::swap(ref.x, ref.y);
    }
    return ref;
}

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    glm::vec2 ref = EffectiveReference(screen);
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.0f;
    float sx = screen.x / ref.x, sy = screen.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // With sx = 1, sy = 4 and t = 0.5 this gives 2, where a linear blend would give 2.5.
            return std::pow(2.0f, std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
        }
    }
    return 1.0f;
}
