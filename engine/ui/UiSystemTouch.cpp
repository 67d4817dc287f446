/*
 * Turns the frame's touches into pointer events for controls. A touch that begins picks its press,
 * click and drag handlers once, and later events go to those, wherever the finger moves. The state
 * of each finger lives in the shared pointers list between frames. Handlers can change that list,
 * so the code works on copies and searches the list again after sending. Hit tests use the last
 * layout, which therefore has to run before this.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiSystemState.h"

using namespace UiInternal;

float UiSystem::dragThreshold = 10.0f;

namespace {
// Walks from the hit object up through its parents and takes the first active component that wants
// the event. With no object the handle stays empty.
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
    // Resolved at each send, because an earlier handler may have destroyed or disabled the target.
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

// Closes a press and a running drag without a Click.
void Cancel(PointerState& s, const Touch& t) {
    PointerEventData d = DataFor(s, t);
    Send(s.press, PointerEventType::Up, d);
    if (s.dragging) Send(s.drag, PointerEventType::EndDrag, d);
}
}   // namespace

void UiSystem::DispatchPointers() {
    UiState& s = S();
    for (auto& p : s.pointers) p.seen = false;
    int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                               [&](const PointerState& p) { return p.id == t.fingerId && !p.seen; });
        if (t.phase == TouchPhase::Began) {
            // This finger's earlier touch never reported its end, so it is closed before the new
            // one starts.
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
            // Lets a control that only wants clicks count as pressed; otherwise a drag started by
            // another control would not take its click away.
            if (!p.press) p.press = p.click;
            p.drag = FindHandler(hit, PointerEventType::BeginDrag);
            PointerEventData d = DataFor(p, t);
            d.currentTarget = hit;
            // Stored before the handlers run, so a Reset from one of them also drops this touch.
            s.pointers.push_back(p);
            Send(p.drag, PointerEventType::InitializeDrag, d);
            Send(p.press, PointerEventType::Down, d);
            continue;
        }
        if (it == s.pointers.end()) continue;   // went down before we were listening
        it->seen = true;
        PointerState p = *it;   // handlers may start or end other touches' states
        // With the default threshold of 10, a move from (100, 100) to (106, 108) is exactly 10
        // long and starts the drag.
        if (p.drag && !p.dragging && glm::length(t.position - p.pressPosition) >= dragThreshold) {
            p.dragging = true;
            Send(p.drag, PointerEventType::BeginDrag, DataFor(p, t));
            // A button inside a draggable list is released and loses its click here. A control
            // that handles both press and drag keeps them.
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
        // The old iterator may be invalid after the handlers ran. If the state is gone, it is not
        // put back.
        auto again = std::find_if(s.pointers.begin(), s.pointers.end(),
                                  [&](const PointerState& q) { return q.id == p.id && q.seen; });
        if (again == s.pointers.end()) continue;
        if (ended) s.pointers.erase(again);
        else *again = p;
    }
    // Touches that vanished without ending (input reset, focus lost) end quietly.
    for (size_t i = 0; i < s.pointers.size();) {
        if (s.pointers[i].seen) {
            ++i;
            continue;
        }
        PointerState old = s.pointers[i];
        // Removed before Cancel so handlers do not find it; i stays, as the next state moves into
        // its place.
        s.pointers.erase(s.pointers.begin() + std::ptrdiff_t(i));
        Touch t;
        t.fingerId = old.id;
        // No later position is kept, so the press position is reported.
        t.position = old.pressPosition;
        Cancel(old, t);
    }
}

// Unlike Cancel, this sends neither Up nor EndDrag.
void UiSystem::Reset() { S().pointers.clear(); }
const Engine::GlobalReset POINTERS_RESET{&UiSystem::Reset};
