#include "game/ui/ModalLinks.h"

#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"

// Seams: each empty body below becomes a one-line call once its manager exists.
void ModalLinks::PlaySe(const std::string& /*key*/, int /*channel*/) {
    // AudioManager::Instance()->PlaySe(key, channel);   (game/services/AudioManager.h)
}

void ModalLinks::CharaUIOff() {
    // UIManager::Instance()->CharaUIOff();   (game/ui/UIManager.h)
}

void ModalLinks::CharaUIOn() {
    // UIManager::Instance()->CharaUIOn();   (game/ui/UIManager.h)
}

void ModalLinks::SetShowModal(bool /*shown*/) {
    // CameraManager::Instance()->_isShowModal = shown;   (game/camera/CameraManager.h)
}

void ModalLinks::ChangeSky() {
    // CameraManager::Instance()->ChangeSky();   (game/camera/CameraManager.h)
}

void ModalLinks::SetBloom(bool enabled) {
    Camera* camera = Camera::main();
    if (!camera) return;
    if (Bloom* bloom = camera->GetComponent<Bloom>()) bloom->SetEnabled(enabled);
}
