/*
 * Shows the login bonus card and pays the day's gold, plain or doubled for watching an ad.
 * OnEnable() sets the stamps, the price and the buttons from the player record. Both buttons then
 * take the same road: hide the buttons, check the device clock, and end in Pay(). Answers can
 * arrive late and more than once, so Pay() asks the record again before it gives anything. After
 * paying it stamps the day and closes the dialog a second later.
 */
#include "game/ui/DailyBonusModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceTimeChecker.h"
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
constexpr glm::vec2 FRAME{620, 660};
constexpr float SLOT_STEP = 108.0f;
constexpr glm::vec2 SLOT{100, 164};
constexpr glm::vec4 LAST_DAY = Rgb(255, 228, 150);   // the big day of the card
constexpr glm::vec4 PRICE_TEXT = Rgb(255, 226, 120);

// Groups the thousands: the last day doubled, 1000, reads "1,000".
std::string Gold(int amount) { return FormatNumber("{0:#,0}", amount); }

// One day of the card: its number, its gold, and the stamp that lands on it once collected.
SceneObject* Slot(SceneObject* card, int day, Text*& label) {
    // Centres the row on the card. With five days, day 0 stands at -216, day 2 at 0 and day 4 at
    // 216; the outer slots end at 266, inside the card's half width of 285.
    const float x = SLOT_STEP * float(day - PlayerData::LOGIN_BONUS_DAYS / 2);
    SceneObject* slot = Node("Day" + std::to_string(day), card, CENTER, CENTER, SLOT, {x, 0})->gameObject();
    Image* paper = Picture(slot, "frame_panel", true);
    paper->raycastTarget = false;
    if (day == PlayerData::LOGIN_BONUS_DAYS - 1) paper->color = LAST_DAY;
    label = Label(Node("DayText", slot, TOP, TOP, {92, 36}, {0, -8})->gameObject(), "", 22, TextAnchor::MiddleCenter, INK);
    label->outlineColor = TEXT_WHITE;
    Picture(Node("Coin", slot, CENTER, CENTER, {52, 52}, {0, 4})->gameObject(), "coin_gold")->raycastTarget = false;
    Text* amount = Label(Node("Amount", slot, BOTTOM, BOTTOM, {92, 40}, {0, 10})->gameObject(),
                         Gold(DailyBonusModal::GetPrice(day)), 26, TextAnchor::MiddleCenter, INK);
    amount->outlineColor = TEXT_WHITE;
    SceneObject* stamp = Node("Stamp", slot, CENTER, CENTER, {96, 96}, {0, 0})->gameObject();
    Picture(stamp, "daily_stamp")->raycastTarget = false;
    stamp->SetActive(false);
    return stamp;
}
}   // namespace

DailyBonusModal* DailyBonusModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<DailyBonusModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_textTitle = LocalizedText::Bind(shell.title, "daily_bonus");

    modal->_textToday = LocalizedText::Bind(
        Paragraph(Node("TextToday", frame, TOP, TOP, {520, 50}, {0, -118})->gameObject(), "", 32, TextAnchor::MiddleCenter),
        "today_presents");
    SceneObject* price = Node("Price", frame, TOP, TOP, {340, 100}, {0, -176})->gameObject();
    Picture(price, "toast_bg", true)->raycastTarget = false;
    Picture(Node("Coin", price, LEFT, CENTER, {76, 76}, {56, 0})->gameObject(), "coin_gold")->raycastTarget = false;
    modal->_textPrice = Label(Inset("TextPrice", price, 100, 30, 0, 4)->gameObject(), "", 60, TextAnchor::MiddleRight,
                              PRICE_TEXT);

    SceneObject* card = Node("Card", frame, TOP, TOP, {570, 200}, {0, -306})->gameObject();
    Picture(card, "frame_title", true)->raycastTarget = false;
    // Both lists are filled in day order, so an index into them is the zero-based day; OnEnable()
    // and StampAnimation() count on that.
    for (int day = 0; day < PlayerData::LOGIN_BONUS_DAYS; ++day) {
        Text* label = nullptr;
        modal->_stampList.push_back(Slot(card, day, label));
        modal->_dayTexts.push_back(label);
    }
    // Made after the slots, so it sparkles on top of them. Sparkle() gives it its place and size.
    modal->_kiraImage = Node("KiraImage", card, CENTER, CENTER, {80, 80}, {0, 0})->gameObject();
    Picture(modal->_kiraImage, "kira")->raycastTarget = false;

    modal->_receiveButton = TextButton("DailyBonusReceiveButton", frame, BOTTOM, {0, 76}, {240, 92}, "button_green", "",
                                       [modal] { modal->ReceiveLoginBonus(); });
    LocalizedText::Bind(CaptionOf(modal->_receiveButton), "daily_bonus_receive");
    modal->_adButton = TextButton("DailyBonusAdButton", frame, BOTTOM, {AD_X, 76}, {240, 92}, "button_orange", "",
                                  [modal] { modal->OnClickAdMovie(); });
    Decal("Play", modal->_adButton, LEFT, {34, 2}, 54, "icon_ad_play");
    modal->_rewardText = LocalizedText::Bind(CaptionOf(modal->_adButton), "rewardx2");
    // The caption keeps clear of the play badge.
    RectTransform* caption = RectTransform::Of(modal->_rewardText->GetSceneObject());
    // Narrowing by 44 takes 22 off each side, and the shift of 22 puts the right edge back where
    // it was: only the left edge moves, by 44.
    caption->sizeDelta.x -= 44;
    caption->anchoredPosition.x += 22;
    return modal;
}

// Does nothing when the dialog has not been built.
void DailyBonusModal::OpenFromBox() {
    if (auto* modal = DialogKit::Find<DailyBonusModal>(NAME)) modal->Open();
}

void DailyBonusModal::Open() {
    // The box button is remembered from the first opening that finds the UI; Pay() hands it on for
    // removal.
    if (UIManager* ui = UIManager::InstanceOrNull(); ui && !_button) _button = ui->_boxButton;
    gameObject()->SetActive(true);
}

// The day counts from zero: 100, 100, 150, 150 and 500, so a full card is worth 1000. A day
// outside the card gets 100.
int DailyBonusModal::GetPrice(int day) {
    switch (day) {
        case 2:
        case 3: return 150;
        case 4: return 500;
        default: return 100;
    }
}

void DailyBonusModal::OnEnable() {
    Modal::OnEnable();
    StartRoutine(Sparkle());
    PlayerData* record = PlayerData::Instance();
    const int d = record->GetLoginBonusDay();
    SetText(_textPrice, Gold(GetPrice(d)));
    // The card as the record has it: the stamps of the days collected, and no other, also when
    // the card before (all five stamped) was the last one shown.
    for (int i = 0; i < int(_stampList.size()); ++i) {
        SceneObject* stamp = _stampList[size_t(i)];
        // A landing still under way from the last opening would go on changing the scale, so it is
        // stopped before the scale is set.
        Tweens::Kill(stamp);
        stamp->localScale = glm::vec3(1.0f);
        // With a bonus day of 2, the stamps of days 0 and 1 show; with 0, none does.
        stamp->SetActive(i < d);
    }
    // The days' numbers in the player's language (the card is built before it is known).
    for (size_t i = 0; i < _dayTexts.size(); ++i)
        SetText(_dayTexts[i], FormatNumber(GameManager::GetString("daily_bonus_day"), int(i) + 1));
    ShowButtons(true);
}

void DailyBonusModal::ShowButtons(bool shown) {
    // Asked only at this moment: an ad that finishes loading later does not bring its button up
    // until the next call.
    const bool ad = shown && AdManager::IsLoaded();
    SetShown(_receiveButton, shown);
    SetShown(_adButton, ad);
    if (_receiveButton) {
        RectTransform* rt = RectTransform::Of(_receiveButton);
        // Without the ad button the receive button stands alone in the middle.
        rt->anchoredPosition.x = ad ? RECEIVE_X_BESIDE_AD : 0.0f;
    }
}

void DailyBonusModal::ReceiveLoginBonus() {
    if (!PlayerData::Instance()->CanReceiveLoginBonus()) return;
    // Hidden before the check starts, so a second tap cannot start another one while the answer is
    // awaited.
    ShowButtons(false);
    // The dialog may be gone by the time the answer comes; the handle lets the callback find out.
    auto self = GetHandle<DailyBonusModal>();
    DeviceTimeChecker::Check(
        [self](DeviceTimeCheckerResult result) {
            // Any result but OK pays nothing, and the buttons stay hidden until the dialog is
            // enabled again.
            if (!self || result != DeviceTimeCheckerResult::OK) return;
            self->Pay(false);
        },
        true);
}

void DailyBonusModal::OnClickAdMovie() {
    if (!PlayerData::Instance()->CanReceiveLoginBonus() || !AdManager::IsLoaded()) return;
    ShowButtons(false);
    auto self = GetHandle<DailyBonusModal>();
    DeviceTimeChecker::Check(
        [self](DeviceTimeCheckerResult result) {
            // Taken meanwhile through a second opening of the dialog: no ad is owed for it.
            if (!self || result != DeviceTimeCheckerResult::OK || !PlayerData::Instance()->CanReceiveLoginBonus()) return;
            // Pay() runs from the ad's callback, where the dialog is tested once more because it
            // may not outlive the ad. The other function tells the ad service whether the bonus is
            // still open.
            AdManager::Show(
                [self] {
                    if (self) self->Pay(true);
                },
                [] { return PlayerData::Instance()->CanReceiveLoginBonus(); });
        },
        true);
}

bool DailyBonusModal::Pay(bool doubled) {
    PlayerData* record = PlayerData::Instance();
    // The answer may come after another answer has paid today's bonus.
    if (!record->CanReceiveLoginBonus()) {
        Log::Line("login bonus: taken already, nothing more is paid");
        return false;
    }
    // Day and amount are read before the record is changed, so the gold, the log line and the
    // stamp all speak of the day being collected.
    const int d = record->GetLoginBonusDay();
    const int amount = GetPrice(d) * (doubled ? 2 : 1);
    if (doubled) SetText(_textPrice, Gold(amount));
    record->ReceiveLoginBonus();
    // Exactly one of the two ways is taken: through the game manager when there is one, else
    // straight into the record.
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowGold(amount, 1.0f);
    else record->AddGold(amount);
    // Paid once: the record that says so is on disk before anything else can happen.
    record->Save();
    Log::Line("login bonus: day " + std::to_string(d) + ", " + std::to_string(amount) + " gold");
    ShowButtons(false);
    // If the dialog was opened without the UI at hand, no button was remembered and the UI's own
    // box button is used.
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->DeleteInfoButton(_button ? _button : ui->_boxButton);
    StampAnimation(d);
    // The stamp needs half a second to land, so it is seen and heard before the dialog goes.
    Schedule("DelayClose", 1.0f, &DailyBonusModal::DelayClose);
    return true;
}

// The stamp shrinks from one and a half times its size. The easing starts slowly and ends fast,
// and the sound waits for the end, so the two meet as it lands. A day outside the card is ignored.
void DailyBonusModal::StampAnimation(int day) {
    if (day < 0 || day >= int(_stampList.size())) return;
    SceneObject* stamp = _stampList[size_t(day)];
    Tweens::Kill(stamp);
    stamp->localScale = glm::vec3(1.5f);
    stamp->SetActive(true);
    Tweens::Scale(stamp, 1.0f, 0.5f).SetEase(Ease::InExpo).OnComplete([] { AudioManager::PlaySe("daily_stamp", -1); });
}

void DailyBonusModal::DelayClose() {
    // The player may have closed the dialog during that second; then there is nothing left to
    // close.
    if (IsShown()) Close(false);
}

void DailyBonusModal::CloseCallBack() { Log::Line("Modal dailybonus CloseCallBack"); }

// Runs without end: each round puts the sparkle at full size in a random spot and shrinks it to
// nothing.
Routine DailyBonusModal::Sparkle() {
    for (;;) {
        if (SceneObject* kira = _kiraImage) {
            kira->localScale = glm::vec3(1.0f);
            Tweens::Scale(kira, 0.0f, 0.5f).SetEase(Ease::InExpo);
            RectTransform::Of(kira)->anchoredPosition = {Random::Range(-150.0f, 150.0f), Random::Range(-150.0f, 150.0f)};
        }
        // The shortest wait equals the half second of shrinking, so a new round does not cut the
        // last one short.
        co_await WaitSeconds{Random::Range(0.5f, 2.0f)};
    }
}
