#pragma once
// Base of every dialog. A dialog is created once with the scene, under the container object
// "Modal", and reused: opening shows its object, closing hides it, nothing is destroyed.
//
// Showing a dialog runs the base open behaviour (click sound, glow behind a "Panel" backdrop,
// bunny overlays hidden, the frame springs, registration with the close button); hiding it
// runs the base close behaviour (glow off, sky refreshed, overlays back). A dialog that has its
// own OnEnable / OnDisable calls Modal::OnEnable() / Modal::OnDisable() from it.
#include "engine/core/Component.h"
#include "game/ui/Frame.h"

class Modal : public Component {
public:
    static constexpr const char* CONTAINER_NAME = "Modal";

    Frame _innerValue;

    // Hides this dialog; unless disableCallBack, CloseCallBack() runs first. A dialog registered
    // with a close button leaves the button's stack from wherever it stands in it.
    void Close(bool disableCallBack);
    // What the dialog does when it is closed with its call-back (restore the screen, log, ...).
    virtual void CloseCallBack() = 0;

    bool IsShown() const;

    // The back key: closes the first shown dialog under the "Modal" container, call-back on.
    // False when none is shown.
    static bool CloseFirstShown();

    void OnEnable() override;    // base open behaviour
    void OnDisable() override;   // base close behaviour

private:
    bool HasPanel() const;
};
