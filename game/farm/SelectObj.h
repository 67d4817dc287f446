#pragma once
// A decorative object on the island, or a marker where an object may go or be moved to. Its
// overlay is the object's button; the marker hands the chosen tile on to the next step.
#include "engine/core/Component.h"

class SelectObj : public Component {
public:
    int x = -1, z = -1;
    int _objType = -1;   // the kind of a placed object, or of the one being placed; -1 moving
    Handle<SceneObject> _uiButton;

    void SetUiButton(SceneObject* button) { _uiButton = button ? button->GetHandle() : Handle<SceneObject>(); }
    void DestroyUI();
    // A marker chosen as where the remembered object moves: the move is confirmed first.
    void Moving();
};
