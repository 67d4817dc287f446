#pragma once
// Inside the screen canvas (engine/ui only): the state shared by canvas registration
// (UiSystem.cpp), layout (UiSystemLayout.cpp), drawing and hit testing (UiSystemDrawing.cpp)
// and the delivery of touches (UiSystemTouch.cpp).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Handle.h"

class Canvas;
class Component;
class Graphic;
class RectTransform;
class SceneObject;
class UiPainter;

namespace UiInternal {
struct PointerState {
    int id = 0;
    bool seen = false;
    bool dragging = false;
    bool eligibleForClick = true;
    glm::vec2 pressPosition{0.0f};
    Handle<Component> press, click, drag;
    Handle<SceneObject> pressObject;
};

struct UiState {
    std::vector<Canvas*> canvases;    // registration order
    std::vector<Canvas*> drawRoots;   // this layout's canvases in draw order
    std::vector<PointerState> pointers;
    uint64_t layoutCount = 0;
    int nextSequence = 1;
    bool hookInstalled = false;
};

UiState& S();

// What a parent hands its children during layout.
struct Frame {
    glm::mat3 toScreen{1.0f};
    glm::vec4 rect{0.0f};
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clip = false;
    glm::ivec4 clipRect{0};
    Canvas* canvas = nullptr;
    float scale = 1.0f;
};

template <class T>
bool Live(const T* c) {
    return c && !c->IsDestroyed() && c->IsEnabled();
}
}   // namespace UiInternal

// Layout, drawing and hit testing walk the tree through this friend of the canvas classes.
struct UiLayoutAccess {
    static void RefreshCache(RectTransform* rt, SceneObject* o);
    static void ApplyGroupAndMask(RectTransform* rt, const UiInternal::Frame& parent, UiInternal::Frame& f);
    static void LayoutNode(SceneObject* o, const UiInternal::Frame& parent);
    static void LayoutChildren(SceneObject* o, const UiInternal::Frame& f);
    static void LayoutRoot(Canvas* c);
    static bool EndsBranch(const RectTransform* rt, const Canvas* root);
    static void DrawNode(SceneObject* o, const Canvas* root, UiPainter& painter);
    static Graphic* HitNode(SceneObject* o, const Canvas* root, glm::vec2 p);
};
