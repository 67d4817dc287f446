#pragma once
// The small coin toast: a message and a price.
#include <string>

#include "engine/core/Component.h"

class Text;

class ToastCoin : public Component {
public:
    Text* _text = nullptr;
    Text* _price = nullptr;

    void SetText(const std::string& message);
    void SetPrice(const std::string& price);
};
