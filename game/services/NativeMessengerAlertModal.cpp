/*
 * Builds the alert dialog on first use and ties it to the adapter that asked for it. Open keeps a
 * handle to that adapter; CloseCallBack takes it out again and dismisses it.
 */
#include "game/services/NativeMessengerAlertModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/NativeMessenger.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

NativeMessengerAlertModal* NativeMessengerAlertModal::Get() {
    if (auto* existing = DialogKit::Find<NativeMessengerAlertModal>(NAME)) return existing;
    // With no dialog container there is nothing to attach to, so callers must expect null.
    if (!DialogKit::Container()) return nullptr;
    DialogKit::Shell shell = DialogKit::Build(NAME, {600, 460});
    auto* modal = DialogKit::Attach<NativeMessengerAlertModal>(shell, false);
    shell.title->GetSceneObject()->SetActive(false);
    modal->_messageText = Paragraph(Node("MessageText", shell.frame, TOP, TOP, {520, 260}, {0, -50})->gameObject(), "", 32,
                                    TextAnchor::MiddleCenter);
    SceneObject* ok = TextButton("OkButton", shell.frame, BOTTOM, {0, 90}, {300, 100}, "button_green", "",
                                 [modal] { modal->Close(false); });
    LocalizedText::Bind(CaptionOf(ok), "ok_text");
    return modal;
}

void NativeMessengerAlertModal::Open(const std::string& message, NativeMessageAdapter* adapter) {
    // Closing comes before the new adapter is stored, so the earlier alert's adapter is the one
    // dismissed.
    if (IsShown()) Close(false);
    _adapter = adapter ? adapter->GetHandle<NativeMessageAdapter>() : Handle<NativeMessageAdapter>();
    SetText(_messageText, message);
    gameObject()->SetActive(true);
}

void NativeMessengerAlertModal::CloseCallBack() {
    NativeMessageAdapter* adapter = _adapter.Get();
    // Emptied before Dismiss runs, so a repeated close finds no adapter to dismiss.
    _adapter = {};
    if (adapter) adapter->Dismiss();
}
