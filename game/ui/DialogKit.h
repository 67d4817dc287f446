#pragma once
// How the game's dialogs are built: each one is an inactive child of the dialog container
// "Modal", named after its class so that the game and the scripts find it by name, with the
// shared close button of the container registered on it.
//
//   DialogKit::Shell shell = DialogKit::Build("FarmDetailModal", {660, 900});
//   auto* modal = DialogKit::Attach<FarmDetailModal>(shell);
//   UiKit::TextButton("LvupButton", shell.frame, ...);
//
// A dialog with a backdrop dims the island and catches every touch outside its frame; one
// without (the placement banners) leaves the island free to be turned and tapped.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ui/Modal.h"

class CloseButton;
class Text;

namespace DialogKit {
struct Shell {
    SceneObject* root = nullptr;    // the dialog's object (inactive), under the container
    SceneObject* frame = nullptr;   // the paper frame the content goes on (or the banner)
    Text* title = nullptr;          // the heading at the frame's top
};

// The scene's dialog container; null when the scene has none.
SceneObject* Container();
// The close button every dialog of the container shares, made on first use and kept drawn
// above the dialogs.
CloseButton* SharedCloseButton();

// A centred dialog on the paper frame, over a dimming backdrop.
Shell Build(const std::string& name, glm::vec2 frameSize);
// A banner across the top of the screen for choosing on the island: no backdrop, so the
// camera moves and the island's overlays take taps.
Shell BuildBanner(const std::string& name, float height);

// Puts the dialog's behaviour on the shell and hands it the frame and the close button.
template <class T>
T* Attach(const Shell& shell, bool withCloseButton = true) {
    T* modal = shell.root->AddComponent<T>();
    modal->_innerValue._frame = shell.frame ? shell.frame->template GetComponent<Image>() : nullptr;
    if (withCloseButton) modal->_innerValue._closeButton = SharedCloseButton();
    return modal;
}

// The dialog called name under the container, shown or not; null when there is none.
Modal* Find(const std::string& name);
template <class T>
T* Find(const std::string& name) {
    return dynamic_cast<T*>(Find(name));
}
// Shows the dialog called name (its open behaviour runs); false when there is none.
bool Open(const std::string& name);
}   // namespace DialogKit
