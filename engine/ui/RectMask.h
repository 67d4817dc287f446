#pragma once
// Clips the pictures and touches of the children to this control's rectangle on the screen
// (its bounding box when rotated).
#include "engine/ui/UiBehaviour.h"

class RectMask : public UiBehaviour {
public:
    void Awake() override;
};
