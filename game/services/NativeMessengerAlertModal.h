#pragma once
// The desktop's alert: a message and an OK button in the game's dialog style. Closing it, by
// OK or the back key, dismisses the message that opened it.
#include "engine/core/Handle.h"
#include "game/ui/Modal.h"

class NativeMessageAdapter;
class Text;

class NativeMessengerAlertModal : public Modal {
public:
    static constexpr const char* NAME = "NativeMessengerAlertModal";

    // The scene's alert dialog, made on first use; null in a scene with no dialogs.
    static NativeMessengerAlertModal* Get();
    // Shows message for adapter; an alert still open is dismissed first.
    void Open(const std::string& message, NativeMessageAdapter* adapter);
    void CloseCallBack() override;

    Text* _messageText = nullptr;

private:
    Handle<NativeMessageAdapter> _adapter;
};
