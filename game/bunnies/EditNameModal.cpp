#include "game/bunnies/EditNameModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/bunnies/CharaDetailModal.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"

namespace {
// C0 and C1 controls, DEL, and the Unicode line and paragraph separators.
bool Unwanted(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
// Spaces, the full-width one of Japanese input too.
bool Space(char32_t c) { return c == U' ' || c == 0x3000 || c == 0xA0; }

void Trim(std::u32string& s) {
    size_t a = 0, b = s.size();
    while (a < b && Space(s[a])) ++a;
    while (b > a && Space(s[b - 1])) --b;
    s = s.substr(a, b - a);
}
}   // namespace

std::string EditNameModal::CleanName(const std::string& typed, int limit) {
    std::u32string name;
    for (char32_t c : TextLayout::Decode(typed))
        if (!Unwanted(c)) name += c;
    Trim(name);
    if (limit > 0 && name.size() > size_t(limit)) {
        name.resize(size_t(limit));
        Trim(name);
    }
    return TextLayout::Encode(name);
}

void EditNameModal::Create(int type) {
    Log::Line("edit " + std::to_string(type));
    _type = type;
    if (_titleText) _titleText->text = GameManager::GetString("name_edit_title");
    if (_detailText) _detailText->text = GameManager::GetString("name_edit_desc");
    if (_limitText) _limitText->text = GameManager::GetString("name_edit_limit");
    const std::string original = GameManager::GetString("usa_" + std::to_string(type));
    if (_originalText) _originalText->text = GameManager::GetString("name_edit_original") + ":" + original;
    const std::string& stored = PlayerData::Instance()->GetCharaName(type);
    if (_inputField) {
        _inputField->characterLimit = NAME_LIMIT;
        _inputField->SetText(stored);
    }
    if (_placeHolder) _placeHolder->text = stored.empty() ? original : stored;
}

void EditNameModal::OnClickOk() {
    const std::string typed = _inputField ? _inputField->GetText() : "";
    Log::Line("_inputField " + typed);
    if (_type >= 0) {
        PlayerData& record = *PlayerData::Instance();
        record.SetCharaName(_type, CleanName(typed));
        record.Save();
    }
    Close(false);
}

void EditNameModal::OnClickCancel() { Close(false); }

// However it closes, the bunny's page comes back with the name as it is now.
void EditNameModal::CloseCallBack() {
    if (_inputField) _inputField->DeactivateInputField();
    if (_modal && _type >= 0) {
        _modal->gameObject()->SetActive(true);
        _modal->Init(_type);
    }
}

// Going back to the bunny's page, the page keeps the screen as it set it.
void EditNameModal::OnDisable() {
    if (!(_modal && _modal->IsShown())) Modal::OnDisable();
}
