/*
 * Runs the list of open dialogs from both ends: AddModal() pushes onto it and locks the camera
 * gestures, and the two Close() overloads take from it. Both step the tutorial on, drop the
 * handles of dialogs that no longer exist, then meet in CloseAt(), which hides the dialog. When
 * the list is empty, CloseAt() unlocks the gestures and hides the button.
 */
#include "game/ui/CloseButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Modal.h"
#include "game/ui/ModalLinks.h"

void CloseButton::Awake() {
    if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { Close(false); });
}

void CloseButton::OnEnable() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        PlayerData* record = PlayerData::Instance();
        // Decided on enabling only: a tutorial step taken while the button shows does not move it.
        bool front = record && (record->GetTutorialState() == 51 || record->IsTutorialEnd());
        canvas->sortingOrder = front ? 3 : 1;
    }
    gameObject()->localScale = glm::vec3(0.4f);
    Tweens::Scale(gameObject(), 1.0f, 0.2f);
}

void CloseButton::Start() { RectTransform::Of(gameObject())->anchoredPosition = glm::vec2(70.0f, -260.0f); }

bool CloseButton::Contains(const Modal* modal) const {
    return std::any_of(_modals.begin(), _modals.end(), [modal](const Handle<Modal>& h) { return h.Get() == modal; });
}

void CloseButton::AddModal(Modal* modal) {
    if (!modal || Contains(modal)) return;
    _modals.push_back(modal->GetHandle<Modal>());
    ModalLinks::SetShowModal(true);
}

void CloseButton::DropDeadModals() {
    std::erase_if(_modals, [](const Handle<Modal>& h) { return !h; });
}

void CloseButton::Close(bool disableCallBack) {
    PlayerData* record = PlayerData::Instance();
    // Done before the list is looked at, so the step counts even when no dialog is found.
    if (record && record->GetTutorialState() == 52) record->AddTutorialState();
    DropDeadModals();
    if (_modals.empty()) {
        Log::Line("CloseButton.Close: no dialog is open");
        return;
    }
    CloseAt(_modals.size() - 1, disableCallBack);
}

void CloseButton::Close(Modal* modal, bool disableCallBack) {
    PlayerData* record = PlayerData::Instance();
    if (record && record->GetTutorialState() == 52) record->AddTutorialState();
    DropDeadModals();
    for (size_t i = _modals.size(); i-- > 0;)
        if (_modals[i].Get() == modal) {
            CloseAt(i, disableCallBack);
            return;
        }
    Log::Line("CloseButton.Close: the dialog is not open");
}

void CloseButton::CloseAt(size_t index, bool disableCallBack) {
    // The handle is copied and its entry erased first, because the callback may change the list or
    // destroy the dialog; hence the second test before hiding.
    Handle<Modal> modal = _modals[index];
    _modals.erase(_modals.begin() + long(index));
    if (!disableCallBack) modal->CloseCallBack();
    if (modal) modal->gameObject()->SetActive(false);
    // Looked at after the callback, so a dialog it added keeps the button up.
    if (_modals.empty()) {
        ModalLinks::SetShowModal(false);
        gameObject()->SetActive(false);
        ModalLinks::PlaySe("click", 0);
    }
}
