#pragma once
// The small busy indicator shown while a purchase is in progress.
#include "engine/core/SingletonComponent.h"

class LoadingModal : public SingletonComponent<LoadingModal> {
public:
    SceneObject* _image = nullptr;   // the spinning picture

    // Shows the indicator; it hides itself after 5 s at the latest.
    void Enable();
    void Disable();

protected:
    void Start() override;
};
