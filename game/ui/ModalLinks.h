#pragma once
// What opening and closing dialogs asks of the rest of the game: the click sound, the bunny
// overlays, the camera's gesture lock and sky, and the main camera's glow. Each call goes to its
// manager when that manager is in the scene and does nothing otherwise.
#include <string>

class ModalLinks {
public:
    static void PlaySe(const std::string& key, int channel = -1);
    static void CharaUIOff();
    static void CharaUIOn();
    static void SetShowModal(bool shown);   // blocks the camera gestures while a dialog is open
    static void ChangeSky();
    static void SetBloom(bool enabled);   // the main camera's glow
};
