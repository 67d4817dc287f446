#pragma once
// Small buttons of a bunny page that hand their tap to it: previous / next bunny, and the
// button that turns every bunny picture back to face the viewer.
#include "engine/core/Component.h"

class CharaDetailModal;

class DetailLRButton : public Component {
public:
    CharaDetailModal* _modal = nullptr;
    void OnClickL();
    void OnClickR();
};

class DetailResetButton : public Component {
public:
    void OnClick();
};
