#pragma once
// The cloud save dialog: when the last backup was made, a backup and a restore each behind a
// confirmation, a busy picture while the server is asked, and the transfer code: this device's
// code to read off, and a field to type another device's code into.
//
// The restore button is pressable only once a backup date is known; a restore also waits for
// the device clock to agree with the server's (a clock that is off cancels it).
#include <string>

#include "game/core/DeviceTimeChecker.h"
#include "game/ui/Modal.h"

class Button;
class CloudSave;
class InputField;
class SceneObject;
class Text;

class CloudSaveModal : public Modal {
public:
    static constexpr const char* NAME = "CloudSaveModal";

    // Main window.
    Text* _titleText = nullptr;
    Text* _saveText = nullptr;
    Text* _loadText = nullptr;
    Text* _noticeText = nullptr;
    Text* _timeLastSave = nullptr;
    Text* _dateTimeText = nullptr;
    Text* _warningText = nullptr;   // what went wrong last, in the dialog itself
    // Save confirmation.
    Text* _titleConfirmText = nullptr;
    Text* _saveConfirmText = nullptr;
    Text* _timeLastSaveConfirm = nullptr;
    Text* _dateTimeConfirmText = nullptr;
    // Load confirmation.
    Text* _titleLoadConfirmText = nullptr;
    Text* _loadConfirmText = nullptr;
    Text* _timeLoadLastSaveConfirm = nullptr;
    Text* _dateTimeLoadConfirmText = nullptr;
    // Transfer code.
    Text* _codeTitleText = nullptr;
    Text* _codeText = nullptr;
    Text* _codeHintText = nullptr;
    InputField* _codeInput = nullptr;
    Button* _useCodeButton = nullptr;

    CloudSave* _cloudSave = nullptr;
    SceneObject* _confirmWindow = nullptr;
    SceneObject* _loadConfirmWindow = nullptr;
    SceneObject* _loading = nullptr;
    Button* _saveButton = nullptr;
    Button* _loadButton = nullptr;

    // The dialog under the container, hidden, with the scene's cloud save (made when missing).
    static CloudSaveModal* Build();

    void OnClickSaveConfirm();
    void OnClickSave();
    void OnClickCancel();
    void OnClickLoadConfirm();
    void OnClickLoad();
    void OnClickLoadCancel();
    void Load(DeviceTimeCheckerResult res);
    void OnClickUseCode();
    void OnCloudLoadComplete(bool result);
    void OnCloudSaveComplete(bool result);
    void ShowText();
    void CloseCallBack() override {}

    void OnEnable() override;

private:
    void ShowWarning(const std::string& key);
    void SetBusy(bool busy);
    // A confirmation window covers the shared close button while it is up.
    void LowerCloseButton(bool lower);
};
