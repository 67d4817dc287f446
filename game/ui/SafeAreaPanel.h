#pragma once
// Keeps its panel inside the device's safe area (clear of notches and rounded corners). The
// canvas's SafeArea does the work every frame; the anchors change only when the safe area does,
// and with no screen size (headless) the panel simply spans its parent.
#include "engine/core/Component.h"

class SafeAreaPanel : public Component {
public:
    void Awake() override;
    void Update() override;
};
