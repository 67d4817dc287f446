#pragma once
// A short message over the screen; GameManager shows and hides it.
#include <string>

#include "engine/core/Component.h"

class Text;

class Toast : public Component {
public:
    Text* _text = nullptr;   // the label; the first one on the object or below when not set

    void SetText(const std::string& message);
    void Awake() override;

private:
    float _baseHeight = 0.0f;   // the pill's height as laid out, for one or two lines
};
