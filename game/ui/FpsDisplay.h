#pragma once
// A frame-rate readout: frames counted over at least half a second of real time, shown on its label.
#include "engine/core/Component.h"

class Text;

class FpsDisplay : public Component {
public:
    static constexpr double INTERVAL = 0.5;   // seconds of real time between readings
    Text* _fpsText = nullptr;
    int frameCount = 0;
    double prevTime = 0;
    float fps = 0;

protected:
    void Start() override;
    void Update() override;
};
