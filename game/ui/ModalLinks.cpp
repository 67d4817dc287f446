/*
 * Forwards the dialogs' requests to the audio, interface and camera managers, looking each
 * instance up per call so that no pointer is kept. A missing interface or camera manager makes the
 * call a no-op.
 */
#include "game/ui/ModalLinks.h"

#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"

void ModalLinks::PlaySe(const std::string& key, int channel) { AudioManager::PlaySe(key, channel); }

void ModalLinks::CharaUIOff() {
    if (auto* ui = UIManager::InstanceOrNull()) ui->CharaUIOff();
}

void ModalLinks::CharaUIOn() {
    if (auto* ui = UIManager::InstanceOrNull()) ui->CharaUIOn();
}

void ModalLinks::SetShowModal(bool shown) {
    if (auto* camera = CameraManager::InstanceOrNull()) camera->_isShowModal = shown;
}

void ModalLinks::ChangeSky() {
    if (auto* camera = CameraManager::InstanceOrNull()) camera->ChangeSky();
}

void ModalLinks::SetBloom(bool enabled) {
    Camera* camera = Camera::main();
    if (!camera) return;
    // A main camera without a Bloom component is left as it is.
    if (Bloom* bloom = camera->GetComponent<Bloom>()) bloom->SetEnabled(enabled);
}
