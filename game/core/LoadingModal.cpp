/*
 * Spins its picture endlessly and starts hidden; Enable shows it and schedules Disable, which also
 * cancels that timer when it is called early.
 */
#include "game/core/LoadingModal.h"

#include "engine/tween/Tweens.h"

void LoadingModal::Start() {
    if (_image) Tweens::LocalRotate(_image, {0, 0, 360}, 3.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    GetSceneObject()->SetActive(false);
}

void LoadingModal::Enable() {
    GetSceneObject()->SetActive(true);
    Schedule("Disable", 5.0f, &LoadingModal::Disable);
}

void LoadingModal::Disable() {
    Cancel("Disable");
    GetSceneObject()->SetActive(false);
}
