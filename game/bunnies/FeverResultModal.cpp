/*
 * Settles a finished fever when its object is activated. OnEnable fills in the numbers and, if the
 * player record still owes the result, marks it paid, calls Pay and saves. The tap count is not
 * kept here: Taps reads it from the camera each time it is shown or paid. A press on the ad button
 * closes the dialog at once, so the reward can arrive later through AddBonus, and _bonusOwed
 * decides whether that late call still pays.
 */
#include "game/bunnies/FeverResultModal.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{600, 640};
// The experience row ends 492 below the frame's top (388 + 104) and the ad text starts at 506, so
// 520 cuts the frame off just under the row.
constexpr float FRAME_WITHOUT_AD = 520.0f;   // the ad's lines left out
constexpr glm::vec4 TAP_TEXT = Rgb(255, 120, 150);

// Zero without a camera, so the dialog then shows 0 and pays nothing. The count is live:
// FeverButton resets it when the next fever starts.
int Taps() {
    CameraManager* camera = CameraManager::InstanceOrNull();
    return camera ? camera->GetFeverTapNum() : 0;
}

Image* Icon(SceneObject* parent, const char* name, glm::vec2 anchor, glm::vec2 at, float size, const char* sprite) {
    Image* image = Picture(Node(name, parent, anchor, CENTER, {size, size}, at)->gameObject(), sprite);
    image->raycastTarget = false;
    return image;
}

Text* Value(SceneObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 at,
            int fontSize, TextAnchor alignment, glm::vec4 color = INK) {
    Text* text = Label(Node(name, parent, anchor, pivot, size, at)->gameObject(), "", fontSize, alignment, color);
    text->outlineColor = TEXT_WHITE;
    return text;
}

SceneObject* Row(SceneObject* frame, const char* name, float y) {
    SceneObject* row = Node(name, frame, TOP, TOP, {520, 104}, {0, y})->gameObject();
    Picture(row, "frame_panel", true)->raycastTarget = false;
    return row;
}
}   // namespace

FeverResultModal* FeverResultModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<FeverResultModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_textTitle = shell.title;

    // The taps, big.
    SceneObject* taps = Node("Taps", frame, TOP, TOP, {520, 130}, {0, -118})->gameObject();
    Icon(taps, "Heart", LEFT, {110, 0}, 96, "heart_big");
    modal->_textTapNum = Value(taps, "TextTapNum", LEFT, LEFT, {300, 120}, {176, 0}, 96, TextAnchor::MiddleLeft, TAP_TEXT);

    // Silver: a coin for every tap and every bunny kind owned.
    SceneObject* silver = Row(frame, "Silver", -268);
    Icon(silver, "Coin", LEFT, {56, 0}, 64, "coin_silver");
    // The row reads as a product, taps × kinds, so this text holds the taps and not the silver
    // paid.
    modal->_textCoin = Value(silver, "TextCoin", LEFT, LEFT, {150, 80}, {96, 0}, 52, TextAnchor::MiddleLeft);
    Value(silver, "Times", CENTER, CENTER, {60, 80}, {6, 0}, 48, TextAnchor::MiddleCenter)->text = "×";
    Icon(silver, "Bunny", CENTER, {80, 0}, 70, "bunny_face");
    modal->_textNum = Value(silver, "TextNum", CENTER, LEFT, {120, 80}, {128, 0}, 52, TextAnchor::MiddleLeft);

    // Experience: a point for every tap.
    SceneObject* exp = Row(frame, "Exp", -388);
    Text* expLabel = Value(exp, "ExpLabel", LEFT, LEFT, {200, 80}, {24, 0}, 40, TextAnchor::MiddleLeft);
    LocalizedText::Bind(expLabel, "fever_exp");
    modal->_textHeart = Value(exp, "TextHeart", RIGHT, RIGHT, {260, 80}, {-24, 0}, 52, TextAnchor::MiddleRight);

    // The ad bonus, offered once the game has rewarded ads.
    modal->_adText = Paragraph(Node("AdText", frame, TOP, TOP, {520, 50}, {0, -506})->gameObject(), "", 30,
                               TextAnchor::MiddleCenter);
    modal->_adButton = TextButton("AdButton", frame, TOP, {0, -576}, {300, 74}, "button_green", "",
                                  [modal] { modal->OnClickAd(); });
    LocalizedText::Bind(CaptionOf(modal->_adButton), "fever_ad_button");
    modal->_adText->GetSceneObject()->SetActive(false);
    modal->_adButton->SetActive(false);
    return modal;
}

void FeverResultModal::OnEnable() {
    AudioManager::PlaySe("fever_result", -1);
    Modal::OnEnable();
    PlayerData* record = PlayerData::Instance();
    const std::string taps = std::to_string(Taps());
    // One tap is one point of experience, so all three texts can show the same number.
    for (Text* t : {_textTapNum, _textCoin, _textHeart})
        if (t) t->text = taps;
    if (_textNum) _textNum->text = std::to_string(record->GetHaveCharactorNum());
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->HeaderOn();
    // Paid with the fever it belongs to, once: the record says whether it still is owed.
    if (record->IsFeverResultDue()) {
        // Marked before paying, so enabling the dialog again finds nothing due; the save comes
        // last, with both the mark and the payment made.
        record->FeverResultPaid();
        _bonusOwed = false;   // a new result: an ad from an older one pays nothing into it
        Pay();
        if (GameManager* gm = GameManager::InstanceOrNull()) gm->Save();
    }
    if (_textTitle) _textTitle->text = GameManager::GetString("tap_result");
    if (_adText) _adText->text = GameManager::GetString("fever_ad");
    ShowAdRow();
}

// Runs every frame from Update, so an ad that becomes available or goes away while the dialog is
// open adds or removes its lines and switches the height between 640 and 520.
void FeverResultModal::ShowAdRow() {
    const bool ad = AdManager::IsLoaded();
    SetShown(_adText, ad);
    SetShown(_adButton, ad);
    if (_innerValue._frame)
        RectTransform::Of(_innerValue._frame->GetSceneObject())->sizeDelta.y = ad ? FRAME.y : FRAME_WITHOUT_AD;
}

// With 12 kinds and 30 taps this is 360 silver and 30 experience. The cast comes before the
// multiplication, so the product is made in 64 bits. The branches are alternatives: with a game
// manager the silver goes through ShowSilver, without one straight into the record.
void FeverResultModal::Pay() {
    PlayerData* record = PlayerData::Instance();
    const int taps = Taps();
    if (GameManager* gm = GameManager::InstanceOrNull()) {
        gm->ShowSilver(int64_t(record->GetHaveCharactorNum()) * taps, 1.0f);
        record->AddExp(taps);
        gm->ShowExp();
    } else {
        record->AddSilver(int64_t(record->GetHaveCharactorNum()) * taps);
        record->AddExp(taps);
    }
}

void FeverResultModal::OnClickAd() {
    if (AdManager::IsLoaded() && !_bonusOwed) {
        // Set before Show, so a reward delivered during that call already finds it. While it is
        // set, another press starts no second ad.
        _bonusOwed = true;
        auto self = GetHandle<FeverResultModal>();
        AdManager::Show([this] { AddBonus(); }, [self] { return self && self->_bonusOwed; });
    }
    Close(false);
}

void FeverResultModal::AddBonus() {
    // The flag is cleared before paying, so a repeated reward call pays nothing.
    if (!_bonusOwed) return;
    _bonusOwed = false;
    Pay();
}

// The counterpart of the fever's start, where FeverButton calls UIButtonOffFever and plays the
// fever music.
void FeverResultModal::CloseCallBack() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOnFever();
    AudioManager::PlayBgm("main", true);
}
