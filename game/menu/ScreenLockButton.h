#pragma once
// The menu's rotation lock: a press locks the screen to the way it is held now (portrait, or
// both landscapes) or frees it again, and the record keeps the permissions so that the lock
// holds after a restart. A Button on the same object calls OnClick.
#include "engine/core/Component.h"

class Image;

class ScreenLockButton : public Component {
public:
    Image* _disableImage = nullptr;   // shown while the rotation is locked

    // Rotation is free: portrait and both landscapes allowed.
    static bool IsFree();
    // Puts the permissions the record keeps on the screen (start-up, once the tutorial is over).
    static void ApplySaved();

    void OnClick();
    void ShowState();

    void Awake() override;
    void OnEnable() override;
};
