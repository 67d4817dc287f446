#pragma once
// The island camera: orbit, pan and zoom by the camera mode, the sky by the hour, fever taps.
#include "engine/core/SingletonComponent.h"

class CameraManager : public SingletonComponent<CameraManager> {
public:
    // Sky gradient, sun and night lamps for the hour (or the fever).
    void ChangeSky();
    void SetIsShowModal(bool show) { _isShowModal = show; }
    bool _isShowModal = false;
};
