#pragma once
// Fades and gates a whole branch of controls: alpha multiplies the alpha of every picture
// below (nested groups multiply); interactable false makes every button and field below
// unpressable (and greyed); blocksRaycasts false lets touches pass through the branch.
#include "engine/ui/UiBehaviour.h"

class CanvasGroup : public UiBehaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
};
