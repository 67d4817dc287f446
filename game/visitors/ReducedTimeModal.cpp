/*
 * Offers two ways to bring the next visitor at once, and both end by resetting the spawn time and
 * saving the record. Gold is handled within the click, while the ad's reward arrives through End
 * after the dialog has closed. Both ask the record again just before acting, as the visitor may
 * have come since the dialog opened.
 */
#include "game/visitors/ReducedTimeModal.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/NativeMessenger.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{600, 700};
// The ad button is placed 580 below the frame's top, so a height of 570 leaves out its row and
// keeps the rows above.
constexpr float WITHOUT_AD = 570;   // the frame's height when no ad is offered
}   // namespace

ReducedTimeModal* ReducedTimeModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<ReducedTimeModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_titleText = LocalizedText::Bind(shell.title, "when_come");
    modal->_detailText = LocalizedText::Bind(
        Paragraph(Node("DetailText", frame, TOP, TOP, {520, 110}, {0, -100})->gameObject(), "", 30,
                  TextAnchor::MiddleCenter),
        "time_text");
    modal->_detail2Text = LocalizedText::Bind(
        Paragraph(Node("Detail2Text", frame, TOP, TOP, {520, 60}, {0, -220})->gameObject(), "", 30,
                  TextAnchor::MiddleCenter),
        "time_now");
    SceneObject* gold = TextButton("GoldButton", frame, TOP, {0, -330}, {420, 110}, "button_orange", "",
                                   [modal] { modal->OnClickGold(); });
    // The button's own caption is hidden because the coin and the price take its place.
    if (Text* caption = CaptionOf(gold)) caption->GetSceneObject()->SetActive(false);
    Decal("Coin", gold, LEFT, {80, 0}, 64, "coin_gold");
    modal->_priceText = Label(Node("PriceText", gold, CENTER, CENTER, {200, 80}, {30, 0})->gameObject(),
                              std::to_string(GOLD_PRICE), 44, TextAnchor::MiddleCenter);
    // OnClickGold looks this component up to shake the price when the gold falls short.
    modal->_priceText->gameObject()->AddComponent<TextAnimation>();
    modal->_adButton = TextButton("AdButton", frame, TOP, {0, -580}, {420, 100}, "button_blue", "",
                                  [modal] { modal->OnClickAd(); });
    LocalizedText::Bind(CaptionOf(modal->_adButton), "upchance_ad");
    modal->_warningText = LocalizedText::Bind(
        Paragraph(Node("WarningText", frame, TOP, TOP, {520, 90}, {0, -420})->gameObject(), "", 26,
                  TextAnchor::MiddleCenter),
        "time_warning");
    return modal;
}

void ReducedTimeModal::Open() {
    PlayerData* record = PlayerData::Instance();
    // Moves the tutorial on only from this very step, so opening the dialog at another time does
    // not disturb it.
    if (record->GetTutorialState() == TUTORIAL_OPEN_STEP) record->AddTutorialState();
    gameObject()->SetActive(true);
}

void ReducedTimeModal::OnEnable() {
    // Sized first: the shared close button takes its place from the frame.
    const bool ad = AdManager::IsLoaded();
    SetShown(_adButton, ad);
    if (_innerValue._frame) RectTransform::Of(_innerValue._frame->GetSceneObject())->sizeDelta.y = ad ? FRAME.y : WITHOUT_AD;
    Modal::OnEnable();
}

void ReducedTimeModal::OnClickAd() {
    // The button was shown by what was loaded when the dialog opened, so this is asked again. On
    // failure the dialog stays open and gold can still be chosen.
    if (!AdManager::IsLoaded()) {
        NativeMessenger::ShowToast(GameManager::GetString("movie_wait"));
        return;
    }
    // The callback keeps a plain pointer to this modal, which must therefore outlive the ad
    // although it is closed on the next line.
    AdManager::Show([this] { End(); });
    Close(false);
}

void ReducedTimeModal::OnClickGold() {
    PlayerData* record = PlayerData::Instance();
    // The visitor may have come meanwhile: then there is nothing to pay for.
    if (!record->IsShowReducedTime()) return Close(false);
    // Exactly 100 is enough; with 99 the price shakes and the dialog stays open.
    if (record->GetGold() < GOLD_PRICE) {
        if (auto* shake = _priceText ? _priceText->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    if (record->GetTutorialState() == TUTORIAL_GOLD_STEP) record->AddTutorialState();
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowGold(-GOLD_PRICE, 1);
    // Saved straight after the reset, so the record on hand and the saved one agree about the
    // visit.
    record->ResetSpawnTime(0);
    record->Save();
    Close(false);
}

// Runs when the ad reports back. If the visitor arrived during the ad there is no waiting time to
// cut, and the record is left as it is.
void ReducedTimeModal::End() {
    PlayerData* record = PlayerData::Instance();
    if (!record->IsShowReducedTime()) return;
    record->ResetSpawnTime(0);
    record->Save();
}
