/*
 * Computes each control's rectangle, screen matrix, opacity and clip by walking down from the root
 * canvases. LayoutRoot sets up the screen-sized rectangle, and LayoutNode resolves anchors against
 * the Frame its parent passes and hands a new Frame to its children. Results are stored in the
 * RectTransform, where drawing and hit testing read them. Canvases that draw on their own are
 * collected in drawRoots during the walk, and UpdateLayout sorts them at the end.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystemState.h"

using namespace UiInternal;

namespace {
// glm takes matrices column by column, so the offset is the last column.
glm::mat3 Translate(glm::vec2 t) { return glm::mat3(1, 0, 0, 0, 1, 0, t.x, t.y, 1); }

// The object's rotation and scale seen from the front (x and y of the rotated axes).
glm::mat3 RotateScale(const SceneObject* o) {
    glm::mat3 r = glm::mat3_cast(o->localRotation);
    // Dropping z foreshortens a turned control: 60 degrees around y halves its width.
    glm::vec2 ax = glm::vec2(r[0]) * o->localScale.x;
    glm::vec2 ay = glm::vec2(r[1]) * o->localScale.y;
    return glm::mat3(ax.x, ax.y, 0, ay.x, ay.y, 0, 0, 0, 1);
}

// Takes all four corners because rotation and the y flip can make any of them the extreme. Rounds
// outwards so partly covered pixels stay in: 10.2 to 20.5 becomes x 10, width 11.
glm::ivec4 ScreenBox(const glm::mat3& toScreen, glm::vec4 r) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c :
         {glm::vec2(r.x, r.y), glm::vec2(r.x + r.z, r.y), glm::vec2(r.x, r.y + r.w), glm::vec2(r.x + r.z, r.y + r.w)}) {
        glm::vec3 s = toScreen * glm::vec3(c, 1.0f);
        lo = glm::min(lo, glm::vec2(s)), hi = glm::max(hi, glm::vec2(s));
    }
    int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
    int x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Boxes that do not meet get size 0 rather than a negative one, so nothing passes the clip.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}   // namespace

void UiLayoutAccess::RefreshCache(RectTransform* rt, SceneObject* o) {
    // The version is shared, so creating or destroying any one canvas component makes each object
    // search again at its next layout.
    if (rt->_cacheVersion == UiBehaviour::StructureVersion()) return;
    rt->_cacheVersion = UiBehaviour::StructureVersion();
    rt->_graphic = nullptr;
    rt->_group = nullptr;
    rt->_mask = nullptr;
    rt->_safeArea = nullptr;
    rt->_ownCanvas = nullptr;
    for (auto& c : o->Components()) {
        Component* raw = c.get();
        if (!raw || raw->IsDestroyed()) continue;
        // The first component of each kind wins.
        if (!rt->_graphic) rt->_graphic = dynamic_cast<Graphic*>(raw);
        if (!rt->_group) rt->_group = dynamic_cast<CanvasGroup*>(raw);
        if (!rt->_mask) rt->_mask = dynamic_cast<RectMask*>(raw);
        if (!rt->_safeArea) rt->_safeArea = dynamic_cast<SafeArea*>(raw);
        if (!rt->_ownCanvas) rt->_ownCanvas = dynamic_cast<Canvas*>(raw);
    }
}

// Needs _rect and _toScreen already set, because a mask turns them into its box.
void UiLayoutAccess::ApplyGroupAndMask(RectTransform* rt, const Frame& parent, Frame& f) {
    f.alpha = parent.alpha;
    f.interactable = parent.interactable;
    f.blocksRaycasts = parent.blocksRaycasts;
    if (Live(rt->_group)) {
        const CanvasGroup* g = rt->_group;
        // Resets before the group's own values apply: with a parent at 0.5 and a group at 0.5 the
        // result is 0.25, or 0.5 when parents are ignored.
        if (g->ignoreParentGroups) f.alpha = 1.0f, f.interactable = true, f.blocksRaycasts = true;
        f.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        f.interactable = f.interactable && g->interactable;
        f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
    }
    rt->_alpha = f.alpha;
    rt->_interactable = f.interactable;
    rt->_blocksRaycasts = f.blocksRaycasts;
    // The object itself is clipped only by its ancestors; its own mask narrows the clip for its
    // children.
    rt->_clip = parent.clip;
    rt->_clipRect = parent.clipRect;
    f.clip = parent.clip;
    f.clipRect = parent.clipRect;
    if (Live(rt->_mask)) {
        glm::ivec4 box = ScreenBox(rt->_toScreen, rt->_rect);
        f.clipRect = parent.clip ? Intersect(parent.clipRect, box) : box;
        f.clip = true;
    }
    rt->_childClip = f.clip;
    rt->_childClipRect = f.clipRect;
}

void UiLayoutAccess::LayoutNode(SceneObject* o, const Frame& parent) {
    RectTransform* rt = o->GetComponent<RectTransform>();
    Frame f = parent;
    if (!rt) {
        // A plain object in the tree: its transform applies, its children share the parent's area.
        glm::vec2 t{o->localPosition.x, o->localPosition.y};
        f.toScreen = parent.toScreen * Translate(t) * RotateScale(o);
        // Coordinates now count from the object, so the area moves the other way: a left edge at
        // -100 with t.x 30 becomes -130.
        f.rect = {parent.rect.x - t.x, parent.rect.y - t.y, parent.rect.z, parent.rect.w};
        LayoutChildren(o, f);
        return;
    }
    RefreshCache(rt, o);
    if (Live(rt->_safeArea)) rt->_safeArea->Apply();

    // Moves made through the transform since the last layout are folded into anchoredPosition.
    glm::vec2 local{o->localPosition.x, o->localPosition.y};
    // Compares only under the same parent, since a position under another one means something
    // else. If layout left x at 100 and code moved it to 110, anchoredPosition.x grows by 10.
    if (rt->_mirrored && rt->_mirrorParent == o->GetParent() && local != rt->_mirrorPosition)
        rt->anchoredPosition += local - rt->_mirrorPosition;

    glm::vec2 pmin{parent.rect.x, parent.rect.y}, psize{parent.rect.z, parent.rect.w};
    // For a parent from x -100 and 200 wide, anchors 0.25 and 0.75 give -50 and 50. A sizeDelta of
    // 20 makes the size 120, and with pivot 0.5 and anchoredPosition 5 the pivot lands at 5 and
    // _rect starts at -60 from it.
    glm::vec2 amin = pmin + rt->anchorMin * psize, amax = pmin + rt->anchorMax * psize;
    glm::vec2 size = (amax - amin) + rt->sizeDelta;
    glm::vec2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
    rt->_rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    rt->_parentRect = parent.rect;
    rt->_parentToScreen = parent.toScreen;
    rt->_toScreen = parent.toScreen * Translate(pivotPos) * RotateScale(o);
    o->localPosition.x = pivotPos.x;
    o->localPosition.y = pivotPos.y;
    rt->_mirrored = true;
    // Remembers what was just written to localPosition, so the next layout can tell an outside
    // move from its own.
    rt->_mirrorPosition = pivotPos;
    rt->_mirrorParent = o->GetParent();
    rt->_canvasScale = parent.scale;
    rt->_laidOut = true;

    ApplyGroupAndMask(rt, parent, f);
    Canvas* own = rt->_ownCanvas;
    if (Live(own) && own->overrideSorting) {
        // Drawn separately, yet still laid out within its parent's area and at its parent's scale.
        S().drawRoots.push_back(own);
        own->_scaleFactor = parent.scale;
        own->_size = size;
        f.canvas = own;
    }
    rt->_canvas = f.canvas;
    f.toScreen = rt->_toScreen;
    f.rect = rt->_rect;
    LayoutChildren(o, f);
}

void UiLayoutAccess::LayoutChildren(SceneObject* o, const Frame& f) {
    for (auto& child : o->Children())
        if (child->ActiveSelf()) LayoutNode(child.get(), f);
}

void UiLayoutAccess::LayoutRoot(Canvas* c) {
    SceneObject* o = c->gameObject();
    RectTransform* rt = RectTransform::Of(o);
    RefreshCache(rt, o);
    const CanvasScaler* scaler = nullptr;
    for (auto& comp : o->Components())
        if (auto* s = dynamic_cast<const CanvasScaler*>(comp.get()); s && Live(s)) {
            scaler = s;
            break;
        }
    glm::vec2 screen{float(Screen::width), float(Screen::height)};
    if (screen.x <= 0 || screen.y <= 0)   // no screen (headless): the reference area stands in
        screen = scaler ? scaler->EffectiveReference(glm::vec2(0.0f)) : glm::vec2(720.0f, 1280.0f);
    float scale = scaler ? scaler->ComputeScale(screen) : 1.0f;
    // Written as a negation so that NaN is caught as well as zero and negative scales.
    if (!(scale > 0)) scale = 1.0f;
    // A 1080 x 1920 screen at scale 1.5 gives a canvas of 720 x 1280 units.
    glm::vec2 size = screen / scale;
    c->_scaleFactor = scale;
    c->_size = size;

    glm::mat3 flip(1, 0, 0, 0, -1, 0, 0, screen.y, 1);   // y up (canvas) to y down (screen)
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->_rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    rt->_parentRect = {0.0f, 0.0f, screen.x, screen.y};
    rt->_parentToScreen = flip;
    // Canvas units are scaled about the centre, moved to the middle of the screen, then flipped.
    rt->_toScreen = flip * Translate(screen * 0.5f) * glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1);
    // World positions of controls come out as screen pixels, y up.
    o->localPosition = {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    o->localScale = {scale, scale, 1.0f};
    // The root's position is set anew by each layout, so there is no move to fold in.
    rt->_mirrored = false;
    rt->_canvasScale = scale;
    rt->_canvas = c;
    rt->_laidOut = true;

    Frame parent;
    parent.toScreen = flip;
    parent.scale = scale;
    parent.canvas = c;
    Frame f = parent;
    ApplyGroupAndMask(rt, parent, f);
    f.toScreen = rt->_toScreen;
    f.rect = rt->_rect;
    S().drawRoots.push_back(c);
    LayoutChildren(o, f);
}

void UiSystem::UpdateLayout() {
    UiState& s = S();
    ++s.layoutCount;
    s.drawRoots.clear();
    // Indexing still works if the list grows during a layout, where an iterator could dangle.
    for (size_t i = 0; i < s.canvases.size(); ++i) {
        Canvas* c = s.canvases[i];
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) UiLayoutAccess::LayoutRoot(c);
    }
    // Insertion sort: stable, and no allocation.
    auto& roots = s.drawRoots;
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        // Equal sortingOrder falls back to registration order, so the canvas registered later is
        // drawn on top.
        while (j > 0 && (roots[j - 1]->sortingOrder > c->sortingOrder ||
                         (roots[j - 1]->sortingOrder == c->sortingOrder && roots[j - 1]->_sequence > c->_sequence))) {
            roots[j] = roots[j - 1];
            --j;
        }
        roots[j] = c;
    }
}

uint64_t UiSystem::LayoutCount() { return S().layoutCount; }
