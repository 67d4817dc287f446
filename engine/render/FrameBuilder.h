#pragma once
// Builds a RenderFrame from the scene: walks every renderer once, keeps the static batches
// current, culls against each camera and the sun's shadow box, sorts the see-through draws and
// lays out the particle quads. No graphics calls; runs the same with and without a window.
#include "engine/render/RenderFrame.h"

struct UiDrawList;

class FrameBuilder {
public:
    // screen: the canvas drawn with this frame; a camera that renders only when shown films when
    // it draws its texture (with no canvas given, never).
    static void Build(RenderFrame& frame, const UiDrawList* screen = nullptr);
};
