#pragma once
// The screen canvas as a whole: layout of every canvas, the draw list for the renderer, hit
// testing and the delivery of touch events.
//
// Each frame (an engine hook before the updates) the layout is computed and the touches of the
// frame (Input::GetTouch, the mouse standing in on a desktop) are delivered to controls (see
// PointerHandler.h). BuildDrawList lays out again (controls moved during the updates) and
// writes every active canvas, lowest sortingOrder first, controls in sibling order.
//
// Hit testing looks at pictures with raycastTarget set, topmost first: canvases from the
// highest sortingOrder down, later siblings before earlier ones, children before their parent.
// A picture's alpha does not matter; canvas groups with blocksRaycasts off and clipping masks do.
#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"

class Canvas;
class Graphic;
class SceneObject;

class UiSystem {
public:
    // Pixels a touch must move from where it went down before it counts as a drag.
    static float dragThreshold;

    // The renderer's call after the 3D scene; reuses out's buffers (no allocation once they
    // have grown to the screen's needs).
    static void BuildDrawList(UiDrawList& out);
    // Whether a screen point (pixels, y down) is over a control that catches touches.
    static bool IsPointerOverControl(glm::vec2 screenPos);
    // The topmost picture catching touches at a screen point, or null.
    static Graphic* RaycastGraphic(glm::vec2 screenPos);
    static SceneObject* Raycast(glm::vec2 screenPos);

    static void UpdateLayout();
    static void DispatchPointers();
    // Forgets touches in progress (tests).
    static void Reset();
    // How many layouts have run (a control's results are from the last one).
    static uint64_t LayoutCount();

    // Canvases register themselves.
    static int RegisterCanvas(Canvas* canvas);
    static void UnregisterCanvas(Canvas* canvas);

private:
    static void EnsureHook();
};
