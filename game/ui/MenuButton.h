#pragma once
// The main screen's menu button: opens the menu dialog. A Button on the same object calls
// OnClick when tapped.
#include "engine/core/Component.h"

class Modal;

class MenuButton : public Component {
public:
    Modal* _menuModal = nullptr;

    void OnClick();
    void Awake() override;
};
