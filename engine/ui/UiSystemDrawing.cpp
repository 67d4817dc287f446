/*
 * Draws the canvases and finds the picture under a point, both from the rectangles, clips and draw
 * order that the last layout stored. Drawing runs a layout first and visits a parent before its
 * children. Hit testing walks the same trees backwards, so the picture painted last is tried
 * first, and it does not refresh the layout itself.
 */
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystemState.h"

using namespace UiInternal;

namespace {
bool InClip(bool clip, glm::ivec4 r, glm::vec2 p) {
    // The right and bottom edges are outside, so two boxes side by side never both contain a
    // point.
    return !clip || (p.x >= float(r.x) && p.x < float(r.x + r.z) && p.y >= float(r.y) && p.y < float(r.y + r.w));
}
}   // namespace

// A canvas inside the tree that draws on its own, or one switched off, ends this branch.
bool UiLayoutAccess::EndsBranch(const RectTransform* rt, const Canvas* root) {
    const Canvas* own = rt->_ownCanvas;
    // The root's own canvas must not end the walk that starts at it.
    if (!own || own == root || own->IsDestroyed()) return false;
    return !own->IsEnabled() || own->overrideSorting;
}

void UiLayoutAccess::DrawNode(SceneObject* o, const Canvas* root, UiPainter& painter) {
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt) {
        if (EndsBranch(rt, root)) return;
        Graphic* g = rt->_graphic;
        if (Live(g) && rt->_laidOut) {
            glm::vec4 tint = g->GetTint();
            float a = g->color.a * tint.a * rt->_alpha;
            // An invisible picture is skipped, but its children are still visited.
            if (a > 0.0f) {
                // The picture's own color counts in the test above but is not part of this scale.
                painter.SetElement(*rt, glm::vec4(tint.r, tint.g, tint.b, tint.a * rt->_alpha));
                g->Populate(painter, *rt);
            }
        }
    }
    for (auto& child : o->Children())
        if (child->ActiveSelf()) DrawNode(child.get(), root, painter);
}

Graphic* UiLayoutAccess::HitNode(SceneObject* o, const Canvas* root, glm::vec2 p) {
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt && EndsBranch(rt, root)) return nullptr;
    const auto& children = o->Children();
    for (size_t i = children.size(); i-- > 0;)
        if (children[i]->ActiveSelf())
            if (Graphic* g = HitNode(children[i].get(), root, p)) return g;
    // Children have had their turn by now, so an object without a usable rectangle still lets them
    // be hit.
    if (!rt || !rt->_laidOut) return nullptr;
    Graphic* g = rt->_graphic;
    if (!Live(g) || !g->raycastTarget || !rt->_blocksRaycasts || !InClip(rt->_clip, rt->_clipRect, p)) return nullptr;
    // A control scaled to zero has no inverse matrix and cannot be hit.
    if (std::abs(glm::determinant(rt->_toScreen)) < 1e-12f) return nullptr;
    glm::vec3 local = glm::inverse(rt->_toScreen) * glm::vec3(p, 1.0f);
    return g->HitLocal(glm::vec2(local), *rt) ? g : nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    UpdateLayout();
    UiPainter painter(out);
    // A nested canvas with its own sorting is skipped inside its parent's walk and drawn at its
    // own place in this list.
    for (Canvas* c : S().drawRoots) UiLayoutAccess::DrawNode(c->gameObject(), c, painter);
}

Graphic* UiSystem::RaycastGraphic(glm::vec2 p) {
    auto& roots = S().drawRoots;
    for (size_t i = roots.size(); i-- > 0;) {
        Canvas* c = roots[i];
        // The canvas may have been switched off since the last layout.
        if (!c->IsActiveAndEnabled()) continue;
        if (Graphic* g = UiLayoutAccess::HitNode(c->gameObject(), c, p)) return g;
    }
    return nullptr;
}

SceneObject* UiSystem::Raycast(glm::vec2 p) {
    Graphic* g = RaycastGraphic(p);
    return g ? g->gameObject() : nullptr;
}

bool UiSystem::IsPointerOverControl(glm::vec2 p) { return RaycastGraphic(p) != nullptr; }
