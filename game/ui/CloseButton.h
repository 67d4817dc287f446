#pragma once
// The close button shared by the dialogs: it keeps the stack of open dialogs that registered
// with it (the last one on top) and stays on screen until the last of them is closed. A Button
// on the same object closes the top dialog when tapped.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Modal;

class CloseButton : public Component {
public:
    std::vector<Handle<Modal>> _modals;

    // Adds a dialog on top (once) and locks the camera gestures.
    void AddModal(Modal* modal);
    // Closes the top dialog; unless disableCallBack its CloseCallBack() runs before it is hidden.
    void Close(bool disableCallBack);
    // Closes this dialog wherever it stands in the stack; the ones above it stay open.
    void Close(Modal* modal, bool disableCallBack);
    bool Contains(const Modal* modal) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void CloseAt(size_t index, bool disableCallBack);
    void DropDeadModals();
};
