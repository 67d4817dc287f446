/*
 * Builds the clock warning dialog and fills in its words. Build makes it once under the dialog
 * container, OpenFromButton looks it up by name, and Open switches its object on, which leads to
 * OnEnable setting the texts.
 */
#include "game/core/DeviceTimeWarningModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

DeviceTimeWarningModal* DeviceTimeWarningModal::Build() {
    // Callers get nullptr when there is no container to hold the dialog.
    if (!DialogKit::Container()) return nullptr;
    DialogKit::Shell shell = DialogKit::Build(NAME, {620, 620});
    auto* modal = DialogKit::Attach<DeviceTimeWarningModal>(shell);
    modal->_titleText = shell.title;
    modal->_text = Paragraph(Inset("Text", shell.frame, 50, 50, 120, 190)->gameObject(), "", 30, TextAnchor::MiddleCenter);
    TextButton("OkButton", shell.frame, BOTTOM, {0, 90}, {260, 100}, "button_green", "OK", [modal] { modal->Close(false); });
    return modal;
}

void DeviceTimeWarningModal::OpenFromButton() {
    if (auto* modal = DialogKit::Find<DeviceTimeWarningModal>(NAME)) modal->Open();
}

void DeviceTimeWarningModal::Open() { gameObject()->SetActive(true); }

// The words are looked up at each opening, so none are needed in Build.
void DeviceTimeWarningModal::OnEnable() {
    Modal::OnEnable();
    SetText(_titleText, GameManager::GetString("device_time_warning2_title"));
    SetText(_text, GameManager::GetString("device_time_warning2"));
}
