#pragma once
// A plain message dialog for the developer.
#include <string>

#include "game/ui/Modal.h"

class Text;

class ErrorModal : public Modal {
public:
    static constexpr const char* NAME = "ErrorModal";
    static ErrorModal* Build();
    static void Show(const std::string& message);
    void CloseCallBack() override;
    Text* _text = nullptr;
};
