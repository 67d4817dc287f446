/*
 * Every query looks its objects up afresh in the live scene and keeps nothing between calls.
 * WhyNotTouchable holds the one chain of touch tests, and Touchable only asks whether its reason
 * came back empty, so a verdict and its report cannot disagree.
 */
#include "game/core/SoakScreen.h"

#include <chrono>

#include "engine/app/MainLoop.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/ui/DialogKit.h"
#include "game/ui/Modal.h"

namespace SoakScreen {
// The far edges are exclusive: with a width of 1080, x = 1079.5 is on screen and x = 1080 is not.
bool OnScreen(glm::vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < float(Screen::width) && p.y < float(Screen::height); }

std::string WhyNotTouchable(SceneObject* o) {
    if (!o || o->IsDestroyed()) return "gone";
    if (!o->ActiveInHierarchy()) return "hidden";
    RectTransform* rect = RectTransform::Of(o);
    if (!rect || !OnScreen(rect->GetScreenCenter())) return "off screen";
    if (Button* b = o->GetComponent<Button>(); b && !b->IsInteractable()) return "not interactable";
    SceneObject* top = UiSystem::Raycast(rect->GetScreenCenter());
    // The ray may hit a child of the control, so the climb through the parents counts a hit
    // anywhere below o as its own.
    for (SceneObject* hit = top; hit; hit = hit->GetParent())
        if (hit == o) return "";
    return "under " + (top ? top->GetName() : std::string("nothing that takes a touch"));
}

bool Touchable(SceneObject* o) { return WhyNotTouchable(o).empty(); }

bool InSight(SceneObject* o) {
    RectTransform* rect = o ? RectTransform::Of(o) : nullptr;
    return rect && o->ActiveInHierarchy() && OnScreen(rect->GetScreenCenter());
}

// Depth first in child order, root included, so of two objects with the same name the one in the
// earlier branch wins.
SceneObject* FindDeep(SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->GetName() == name) return root;
    for (int i = 0; i < root->ChildCount(); ++i)
        if (SceneObject* found = FindDeep(root->GetChild(i), name)) return found;
    return nullptr;
}

bool Shown(const char* dialog) {
    Modal* modal = DialogKit::Find(dialog);
    return modal && modal->IsShown();
}

SceneObject* InDialog(const char* dialog, const std::string& name) {
    Modal* modal = DialogKit::Find(dialog);
    return modal && modal->IsShown() ? FindDeep(modal->gameObject(), name) : nullptr;
}

std::string OpenDialogs() {
    std::string names;
    SceneObject* container = SceneObject::Find(Modal::CONTAINER_NAME);
    for (int i = 0; container && i < container->ChildCount(); ++i)
        if (container->GetChild(i)->ActiveSelf() && container->GetChild(i)->GetComponent<Modal>())
            names += (names.empty() ? "" : " ") + container->GetChild(i)->GetName();
    return names;
}

bool AnyDialogShown() { return !OpenDialogs().empty(); }

// After ten real seconds this returns even with checks still running, so a return does not prove
// that they answered.
void AwaitClockChecks(MainLoop& loop) {
    DeviceTimeChecker* checker = DeviceTimeChecker::InstanceOrNull();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (checker && checker->RunningChecks() > 0 && std::chrono::steady_clock::now() < until) loop.RunFrames(1);
    loop.RunFrames(2);
}
}   // namespace SoakScreen
