/*
 * Binds a camera button to the Button beside it when it wakes and holds the steps its subclasses
 * share; without a Button nothing is bound.
 */
#include "game/camera/CameraButton.h"

#include "engine/ui/Button.h"
#include "game/camera/SCCameraCoverTransparent.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"

void CameraButton::Awake() {
    Button* button = GetComponent<Button>();
    if (!button) return;
    // The listener keeps a handle, so a click after this component is gone does nothing.
    Handle<CameraButton> self = GetHandle<CameraButton>();
    button->onClick.AddListener([self] {
        if (CameraButton* b = self.Get()) b->OnClick();
    });
}

void CameraButton::PlayClick() { AudioManager::PlaySe("click", -1); }

void CameraButton::ChangeCameraButtonImage() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->ChangeCameraButtonImage();
}

void CameraButton::ClearSeeThrough() { SCCameraCoverTransparent::SetSubject(nullptr); }
