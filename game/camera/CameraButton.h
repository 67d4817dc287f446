#pragma once
// Base of the camera group's buttons: put one beside a Button and it answers the button's
// clicks (bound when it wakes), or call OnClick yourself.
#include "engine/core/Component.h"

class CameraButton : public Component {
public:
    virtual void OnClick() = 0;

protected:
    void Awake() override;
    // Shared steps of the buttons: the "click" sound; the pictures of the camera buttons for
    // the new mode; the see-through cover emptied.
    static void PlayClick();
    static void ChangeCameraButtonImage();
    static void ClearSeeThrough();
};
