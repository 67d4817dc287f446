#pragma once
// Why the warning button shows on the main screen: the device clock is not the real time, so
// rewards that count days wait until it is put right.
#include "game/ui/Modal.h"

class Text;

class DeviceTimeWarningModal : public Modal {
public:
    static constexpr const char* NAME = "DeviceTimeWarningModal";

    Text* _titleText = nullptr;
    Text* _text = nullptr;

    static DeviceTimeWarningModal* Build();
    // Bound to the main screen's warning button.
    static void OpenFromButton();
    void Open();
    void CloseCallBack() override {}

protected:
    void OnEnable() override;
};
