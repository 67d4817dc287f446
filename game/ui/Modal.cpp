/*
 * Runs dialogs through the active state of their objects: activation plays the open effects and
 * deactivation undoes them. Close goes through the close button when this dialog is registered
 * there, and otherwise hides the object itself.
 */
#include "game/ui/Modal.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/ui/CloseButton.h"
#include "game/ui/ModalLinks.h"

bool Modal::HasPanel() const { return gameObject()->FindChild("Panel") != nullptr; }

bool Modal::IsShown() const { return gameObject()->ActiveInHierarchy(); }

void Modal::OnEnable() {
    ModalLinks::PlaySe("click", 0);
    if (HasPanel()) ModalLinks::SetBloom(true);
    ModalLinks::CharaUIOff();
    if (Image* frame = _innerValue._frame) {
        SceneObject* o = frame->gameObject();
        Tweens::Sequence(o).Append(Tweens::Scale(o, 1.1f, 0.1f)).Append(Tweens::Scale(o, 1.0f, 0.1f));
    }
    if (CloseButton* button = _innerValue._closeButton) {
        button->gameObject()->SetActive(true);
        button->AddModal(this);
    }
}

void Modal::OnDisable() {
    if (HasPanel()) ModalLinks::SetBloom(false);
    ModalLinks::ChangeSky();
    ModalLinks::CharaUIOn();
}

void Modal::Close(bool disableCallBack) {
    CloseButton* button = _innerValue._closeButton;
    // OnEnable registered the dialog with this button, so the button does the closing; hiding the
    // object here would leave its entry behind.
    if (button && button->Contains(this)) {
        button->Close(this, disableCallBack);
        return;
    }
    // The call-back runs while the dialog is still active, ahead of OnDisable.
    if (!disableCallBack) CloseCallBack();
    gameObject()->SetActive(false);
}

bool Modal::CloseFirstShown() {
    SceneObject* container = SceneObject::Find(CONTAINER_NAME);
    if (!container) return false;
    for (int i = 0; i < container->ChildCount(); ++i) {
        SceneObject* child = container->GetChild(i);
        // Lowest child index wins: with two dialogs shown, one call closes the first and leaves
        // the other.
        if (!child->ActiveSelf()) continue;
        if (Modal* modal = child->GetComponent<Modal>()) {
            modal->Close(false);
            return true;
        }
    }
    return false;
}
