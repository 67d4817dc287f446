/*
 * Builds the level-up dialog once and, on each opening, pays one bonus and fills in its labels. A
 * press on the letter goes through OpenFromLetter to Init, which asks PlayerData for the level
 * due, marks it received, hands out the coins, removes the letter from the info row, lists the
 * unlocks and saves. The labels that Build leaves empty get their text in Init, except the
 * button's caption, which is bound to a localisation key.
 */
#include "game/ui/LvUpBonusModal.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{600, 760};

// The array length is deduced, so unlock tables of different sizes share this search; the levels
// need not be sorted.
template <size_t N>
bool Contains(const std::array<int, N>& levels, int lv) {
    return std::find(levels.begin(), levels.end(), lv) != levels.end();
}

// Makes one reward row, with the coin at the left and the number right-aligned, and returns the
// number's label for Init to fill.
Text* Amount(SceneObject* frame, const char* name, float y, const char* coin) {
    SceneObject* row = Node(name, frame, TOP, TOP, {440, 96}, {0, y})->gameObject();
    Picture(row, "frame_panel", true)->raycastTarget = false;
    Picture(Node("Coin", row, LEFT, CENTER, {68, 68}, {54, 0})->gameObject(), coin)->raycastTarget = false;
    Text* text = Label(Inset("Text", row, 100, 30, 0, 0)->gameObject(), "", 48, TextAnchor::MiddleRight, INK);
    text->outlineColor = TEXT_WHITE;
    return text;
}
}   // namespace

LvUpBonusModal* LvUpBonusModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<LvUpBonusModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_titleText = shell.title;

    // The level reached, on the ribbon.
    SceneObject* banner = Node("LvBanner", frame, TOP, TOP, {360, 126}, {0, -104})->gameObject();
    Picture(banner, "lvup_banner")->raycastTarget = false;
    modal->_lvText = Label(Node("LvText", banner, CENTER, CENTER, {300, 60}, {0, -6})->gameObject(), "", 46,
                           TextAnchor::MiddleCenter);

    modal->_silverText = Amount(frame, "Silver", -250, "coin_silver");
    modal->_goldText = Amount(frame, "Gold", -360, "coin_gold");
    modal->_unlockText = Paragraph(Node("UnlockText", frame, TOP, TOP, {500, 170}, {0, -470})->gameObject(), "", 30,
                                   TextAnchor::MiddleCenter);

    SceneObject* ok = TextButton("LvUpOkButton", frame, BOTTOM, {0, 70}, {260, 84}, "button_green", "",
                                 [modal] { modal->OnClick(); });
    LocalizedText::Bind(CaptionOf(ok), "lvup_ok");
    return modal;
}

void LvUpBonusModal::Init() {
    PlayerData* record = PlayerData::Instance();
    // The letter may still be on screen for a moment after the last bonus was taken.
    if (!record->CanReceiveLevelUpBonus()) return;
    AudioManager::PlaySe("reward_window", -1);
    GetSceneObject()->SetActive(true);

    // The level is read before ReceiveLvUpBonus marks the bonus as taken; the amount and the
    // unlock lines below all use this one value.
    const int lv = record->GetReceiveBonusLv();
    SetText(_lvText, "Lv " + std::to_string(lv));
    record->ReceiveLvUpBonus();
    // Widened before multiplying, so the product cannot overflow an int. Level 12 gives 1200
    // silver.
    const int64_t silver = int64_t(lv) * SILVER_PER_LEVEL;
    SetText(_goldText, FormatNumber("{0:#,0}", GOLD));
    SetText(_silverText, FormatNumber("{0:#,0}", silver));
    SetText(_titleText, GameManager::GetString("lvup_title"));
    // Just one branch runs: the coins go through the manager when there is one, otherwise straight
    // to the record.
    if (GameManager* gm = GameManager::InstanceOrNull()) {
        gm->ShowSilver(silver, 1.0f);
        gm->ShowGold(GOLD, 1.0f);
    } else {
        record->AddSilver(silver);
        record->AddGold(GOLD);
    }
    // A button set on this dialog takes precedence over the UI manager's own level letter.
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->DeleteInfoButton(_button ? _button : ui->_lvLetterButton);

    std::string unlocks;
    // Adds a text only when its condition holds, with a line break between entries but none before
    // the first; a level that opens nothing leaves the label empty.
    auto line = [&](bool when, const char* key) {
        if (!when) return;
        if (!unlocks.empty()) unlocks += "\n";
        unlocks += GameManager::GetString(key);
    };
    line(!PlayerData::GetUnlockRabbit(lv).empty(), "lvup_unlock_rabbit");
    line(!PlayerData::GetUnlockFarm(lv).empty(), "lvup_unlock_farm");
    line(Contains(Config::GRAZING_UNLOCK_LV, lv), "lvup_unlock_grazing");
    line(PlayerData::IsUnlockClearing(lv), "lvup_unlock_tile");
    line(Contains(Config::OBJ_UNLOCK_LV, lv), "lvup_unlock_obj");
    SetText(_unlockText, unlocks);
    // Paid once: the record that says so is on disk before anything else can happen.
    record->Save();
    Log::Line("level-up bonus paid for level " + std::to_string(lv));
}

void LvUpBonusModal::OpenFromLetter() {
    // Without a dialog of this name and type, the press does nothing.
    if (auto* modal = DialogKit::Find<LvUpBonusModal>(NAME)) modal->Init();
}

// Only closes the dialog: payment and saving were done in Init, so they do not depend on this
// press.
void LvUpBonusModal::OnClick() {
    AudioManager::PlaySe("click", -1);
    Close(false);
}
