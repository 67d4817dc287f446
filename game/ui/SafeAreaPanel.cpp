/*
 * Finds the object's SafeArea in Awake, adding one if there is none, and applies it again each
 * Update.
 */
#include "game/ui/SafeAreaPanel.h"

#include "engine/ui/SafeArea.h"

void SafeAreaPanel::Awake() {
    SafeArea* area = GetComponent<SafeArea>();
    if (!area) area = gameObject()->AddComponent<SafeArea>();
    area->Apply();
}

void SafeAreaPanel::Update() {
    if (SafeArea* area = GetComponent<SafeArea>()) area->Apply();
}
