#pragma once
// What the soak player reads off the screen before it touches: whether a control is up and
// catches a touch at its middle, and where a dialog's controls are.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"

class MainLoop;

namespace SoakScreen {
bool OnScreen(glm::vec2 p);
// The object's middle catches a touch: it is up, on screen, interactable and nothing lies over it.
bool Touchable(SceneObject* o);
// Why Touchable says no: "gone", "hidden", "off screen", "not interactable", "under <name>"; "" when
// it says yes.
std::string WhyNotTouchable(SceneObject* o);
// The object is up and its middle lies on screen (something may cover it).
bool InSight(SceneObject* o);
SceneObject* FindDeep(SceneObject* root, const std::string& name);
// The dialog of that name is open.
bool Shown(const char* dialog);
// A control of an open dialog, by name; null when the dialog is closed or has none.
SceneObject* InDialog(const char* dialog, const std::string& name);
bool AnyDialogShown();
// The names of the dialogs open now, for a report.
std::string OpenDialogs();

// Plays frames until every clock check has answered; they wait on a real web server, so the
// limit is on the wall clock.
void AwaitClockChecks(MainLoop& loop);

// The components T on the live objects with the tag.
template <typename T>
std::vector<T*> Tagged(const char* tag) {
    std::vector<T*> found;
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag))
        if (T* c = o->IsDestroyed() ? nullptr : o->GetComponent<T>()) found.push_back(c);
    return found;
}
}   // namespace SoakScreen
