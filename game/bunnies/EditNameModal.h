#pragma once
// Naming a bunny: a one-line field (the input method's text too) over the bunny's page, which
// comes back with the new name. An empty name gives the bunny its own name back.
#include <string>

#include "game/ui/Modal.h"

class CharaDetailModal;
class InputField;
class Text;

class EditNameModal : public Modal {
public:
    static constexpr const char* NAME = "EditNameModal";
    // Letters a name may have: as many as its page's title shows.
    static constexpr int NAME_LIMIT = 10;

    void Create(int type);
    void OnClickOk();
    void OnClickCancel();
    void CloseCallBack() override;

    // A typed name as it is kept: no control characters or line breaks, no spaces around it,
    // at most limit letters.
    static std::string CleanName(const std::string& typed, int limit = NAME_LIMIT);

    Text* _titleText = nullptr;
    Text* _detailText = nullptr;
    Text* _originalText = nullptr;
    Text* _limitText = nullptr;
    InputField* _inputField = nullptr;
    CharaDetailModal* _modal = nullptr;
    Text* _placeHolder = nullptr;

protected:
    void OnDisable() override;

private:
    int _type = -1;
};
