#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiPainter.h"

float UiSystem::dragThreshold = 10.0f;

namespace {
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
    std::vector<Canvas*> canvases;      // registration order
    std::vector<Canvas*> drawRoots;     // this layout's canvases in draw order
    std::vector<PointerState> pointers;
    uint64_t layoutCount = 0;
    int nextSequence = 1;
    bool hookInstalled = false;
};

UiState& S() {
    static UiState state;
    return state;
}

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

glm::mat3 Translate(glm::vec2 t) { return glm::mat3(1, 0, 0, 0, 1, 0, t.x, t.y, 1); }

// The object's rotation and scale seen from the front (x and y of the rotated axes).
glm::mat3 RotateScale(const SceneObject* o) {
    glm::mat3 r = glm::mat3_cast(o->localRotation);
    glm::vec2 ax = glm::vec2(r[0]) * o->localScale.x;
    glm::vec2 ay = glm::vec2(r[1]) * o->localScale.y;
    return glm::mat3(ax.x, ax.y, 0, ay.x, ay.y, 0, 0, 0, 1);
}

glm::ivec4 ScreenBox(const glm::mat3& toScreen, glm::vec4 r) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.z, r.y), glm::vec2(r.x, r.y + r.w),
                        glm::vec2(r.x + r.z, r.y + r.w)}) {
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
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool InClip(bool clip, glm::ivec4 r, glm::vec2 p) {
    return !clip || (p.x >= float(r.x) && p.x < float(r.x + r.z) && p.y >= float(r.y) && p.y < float(r.y + r.w));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

struct UiLayoutAccess {
    static void RefreshCache(RectTransform* rt, SceneObject* o);
    static void ApplyGroupAndMask(RectTransform* rt, const Frame& parent, Frame& f);
    static void LayoutNode(SceneObject* o, const Frame& parent);
    static void LayoutChildren(SceneObject* o, const Frame& f);
    static void LayoutRoot(Canvas* c);
    static bool EndsBranch(const RectTransform* rt, const Canvas* root);
    static void DrawNode(SceneObject* o, const Canvas* root, UiPainter& painter);
    static Graphic* HitNode(SceneObject* o, const Canvas* root, glm::vec2 p);
};

void UiLayoutAccess::RefreshCache(RectTransform* rt, SceneObject* o) {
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
        if (!rt->_graphic) rt->_graphic = dynamic_cast<Graphic*>(raw);
        if (!rt->_group) rt->_group = dynamic_cast<CanvasGroup*>(raw);
        if (!rt->_mask) rt->_mask = dynamic_cast<RectMask*>(raw);
        if (!rt->_safeArea) rt->_safeArea = dynamic_cast<SafeArea*>(raw);
        if (!rt->_ownCanvas) rt->_ownCanvas = dynamic_cast<Canvas*>(raw);
    }
}

void UiLayoutAccess::ApplyGroupAndMask(RectTransform* rt, const Frame& parent, Frame& f) {
    f.alpha = parent.alpha;
    f.interactable = parent.interactable;
    f.blocksRaycasts = parent.blocksRaycasts;
    if (Live(rt->_group)) {
        const CanvasGroup* g = rt->_group;
        if (g->ignoreParentGroups) f.alpha = 1.0f, f.interactable = true, f.blocksRaycasts = true;
        f.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        f.interactable = f.interactable && g->interactable;
        f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
    }
    rt->_alpha = f.alpha;
    rt->_interactable = f.interactable;
    rt->_blocksRaycasts = f.blocksRaycasts;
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
        f.rect = {parent.rect.x - t.x, parent.rect.y - t.y, parent.rect.z, parent.rect.w};
        LayoutChildren(o, f);
        return;
    }
    RefreshCache(rt, o);
    if (Live(rt->_safeArea)) rt->_safeArea->Apply();

    // Moves made through the transform since the last layout are folded into anchoredPosition.
    glm::vec2 local{o->localPosition.x, o->localPosition.y};
    if (rt->_mirrored && rt->_mirrorParent == o->GetParent() && local != rt->_mirrorPosition)
        rt->anchoredPosition += local - rt->_mirrorPosition;

    glm::vec2 pmin{parent.rect.x, parent.rect.y}, psize{parent.rect.z, parent.rect.w};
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
    rt->_mirrorPosition = pivotPos;
    rt->_mirrorParent = o->GetParent();
    rt->_canvasScale = parent.scale;
    rt->_laidOut = true;

    ApplyGroupAndMask(rt, parent, f);
    Canvas* own = rt->_ownCanvas;
    if (Live(own) && own->overrideSorting) {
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
    if (!(scale > 0)) scale = 1.0f;
    glm::vec2 size = screen / scale;
    c->_scaleFactor = scale;
    c->_size = size;

    glm::mat3 flip(1, 0, 0, 0, -1, 0, 0, screen.y, 1);   // y up (canvas) to y down (screen)
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->_rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    rt->_parentRect = {0.0f, 0.0f, screen.x, screen.y};
    rt->_parentToScreen = flip;
    rt->_toScreen = flip * Translate(screen * 0.5f) * glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1);
    // World positions of controls come out as screen pixels, y up.
    o->localPosition = {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    o->localScale = {scale, scale, 1.0f};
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
    for (size_t i = 0; i < s.canvases.size(); ++i) {
        Canvas* c = s.canvases[i];
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) UiLayoutAccess::LayoutRoot(c);
    }
    // Insertion sort: stable, and no allocation.
    auto& roots = s.drawRoots;
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        while (j > 0 && (roots[j - 1]->sortingOrder > c->sortingOrder ||
                         (roots[j - 1]->sortingOrder == c->sortingOrder && roots[j - 1]->_sequence > c->_sequence))) {
            roots[j] = roots[j - 1];
            --j;
        }
        roots[j] = c;
    }
}

uint64_t UiSystem::LayoutCount() { return S().layoutCount; }

// ---------------------------------------------------------------------------------------------
// Drawing and hit testing

// A canvas inside the tree that draws on its own, or one switched off, ends this branch.
bool UiLayoutAccess::EndsBranch(const RectTransform* rt, const Canvas* root) {
    const Canvas* own = rt->_ownCanvas;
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
            if (a > 0.0f) {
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
    if (!rt || !rt->_laidOut) return nullptr;
    Graphic* g = rt->_graphic;
    if (!Live(g) || !g->raycastTarget || !rt->_blocksRaycasts || !InClip(rt->_clip, rt->_clipRect, p)) return nullptr;
    if (std::abs(glm::determinant(rt->_toScreen)) < 1e-12f) return nullptr;
    glm::vec3 local = glm::inverse(rt->_toScreen) * glm::vec3(p, 1.0f);
    return g->HitLocal(glm::vec2(local), *rt) ? g : nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    UpdateLayout();
    UiPainter painter(out);
    for (Canvas* c : S().drawRoots) UiLayoutAccess::DrawNode(c->gameObject(), c, painter);
}

Graphic* UiSystem::RaycastGraphic(glm::vec2 p) {
    auto& roots = S().drawRoots;
    for (size_t i = roots.size(); i-- > 0;) {
        Canvas* c = roots[i];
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

// ---------------------------------------------------------------------------------------------
// Touch events

namespace {
Handle<Component> FindHandler(SceneObject* from, PointerEventType type) {
    for (SceneObject* o = from; o; o = o->GetParent())
        for (auto& c : o->Components()) {
            Component* raw = c.get();
            if (!raw || !raw->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(raw); h && h->WantsPointerEvent(type))
                return raw->GetHandle<Component>();
        }
    return {};
}

void Send(const Handle<Component>& target, PointerEventType type, const PointerEventData& data) {
    Component* c = target.Get();
    if (!c || !c->IsActiveAndEnabled()) return;
    if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->WantsPointerEvent(type)) h->OnPointerEvent(type, data);
}

PointerEventData DataFor(const PointerState& s, const Touch& t) {
    PointerEventData d;
    d.pointerId = s.id;
    d.position = t.position;
    d.delta = t.deltaPosition;
    d.pressPosition = s.pressPosition;
    d.pressTarget = s.pressObject.Get();
    d.dragging = s.dragging;
    return d;
}

void Cancel(PointerState& s, const Touch& t) {
    PointerEventData d = DataFor(s, t);
    Send(s.press, PointerEventType::Up, d);
    if (s.dragging) Send(s.drag, PointerEventType::EndDrag, d);
}
}  // namespace

void UiSystem::DispatchPointers() {
    UiState& s = S();
    for (auto& p : s.pointers) p.seen = false;
    int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const PointerState& p) {
            return p.id == t.fingerId && !p.seen;
        });
        if (t.phase == TouchPhase::Began) {
            if (it != s.pointers.end()) {
                PointerState old = *it;
                s.pointers.erase(it);
                Cancel(old, t);
            }
            PointerState p;
            p.id = t.fingerId;
            p.seen = true;
            p.pressPosition = t.position;
            SceneObject* hit = Raycast(t.position);
            p.pressObject = hit ? hit->GetHandle() : Handle<SceneObject>();
            p.click = FindHandler(hit, PointerEventType::Click);
            p.press = FindHandler(hit, PointerEventType::Down);
            if (!p.press) p.press = p.click;
            p.drag = FindHandler(hit, PointerEventType::BeginDrag);
            PointerEventData d = DataFor(p, t);
            d.currentTarget = hit;
            s.pointers.push_back(p);
            Send(p.drag, PointerEventType::InitializeDrag, d);
            Send(p.press, PointerEventType::Down, d);
            continue;
        }
        if (it == s.pointers.end()) continue;   // went down before we were listening
        it->seen = true;
        PointerState p = *it;   // handlers may start or end other touches' states
        if (p.drag && !p.dragging && glm::length(t.position - p.pressPosition) >= dragThreshold) {
            p.dragging = true;
            Send(p.drag, PointerEventType::BeginDrag, DataFor(p, t));
            if (p.press && !(p.press == p.drag)) {
                Send(p.press, PointerEventType::Up, DataFor(p, t));
                p.press = {};
                p.eligibleForClick = false;
            }
        }
        if (p.dragging && t.deltaPosition != glm::vec2(0.0f)) Send(p.drag, PointerEventType::Drag, DataFor(p, t));
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (ended) {
            SceneObject* under = Raycast(t.position);
            PointerEventData d = DataFor(p, t);
            d.currentTarget = under;
            Send(p.press, PointerEventType::Up, d);
            if (t.phase == TouchPhase::Ended && p.eligibleForClick && p.click &&
                FindHandler(under, PointerEventType::Click) == p.click)
                Send(p.click, PointerEventType::Click, d);
            if (p.dragging) Send(p.drag, PointerEventType::EndDrag, d);
        }
        auto again = std::find_if(s.pointers.begin(), s.pointers.end(),
                                  [&](const PointerState& q) { return q.id == p.id && q.seen; });
        if (again == s.pointers.end()) continue;
        if (ended)
            s.pointers.erase(again);
        else
            *again = p;
    }
    // Touches that vanished without ending (input reset, focus lost) end quietly.
    for (size_t i = 0; i < s.pointers.size();) {
        if (s.pointers[i].seen) {
            ++i;
            continue;
        }
        PointerState old = s.pointers[i];
        s.pointers.erase(s.pointers.begin() + std::ptrdiff_t(i));
        Touch t;
        t.fingerId = old.id;
        t.position = old.pressPosition;
        Cancel(old, t);
    }
}

void UiSystem::Reset() { S().pointers.clear(); }

// ---------------------------------------------------------------------------------------------

void UiSystem::EnsureHook() {
    if (S().hookInstalled) return;
    S().hookInstalled = true;
    Engine::AddHook(Engine::Phase::BeforeUpdate, [] {
        UpdateLayout();
        DispatchPointers();
    });
}

int UiSystem::RegisterCanvas(Canvas* canvas) {
    EnsureHook();
    S().canvases.push_back(canvas);
    return S().nextSequence++;
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(S().canvases, canvas);
    std::erase(S().drawRoots, canvas);
}
