/*
 * One dialog with two faces, the offer and the thanks, both written by Fill into the same widgets
 * that Build makes. Open shows the offer; the OK button runs Show, which starts the ad and closes
 * the dialog, and once AdManager pays the reward End brings the dialog back with the thanks and
 * the gold. Which puppy speaks is kept in GameManager, so it lasts from the offer to the thanks.
 */
#include "game/services/AdModal.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{620, 640};

int DogType() {
    GameManager* gm = GameManager::InstanceOrNull();
    return gm ? gm->AdDogType() : 0;
}
// The upper end of Range is left out, so this draws 0 or 1, the two cases Fill tells apart.
void PickDogType() {
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->SetAdDogType(Random::Range(0, 2));
}
}   // namespace

AdModal* AdModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<AdModal>(shell);
    SceneObject* frame = shell.frame;
    SetShown(shell.title, false);

    // The puppy on the left, its words in a balloon beside it.
    SceneObject* dog = Node("DogImage", frame, TOP_LEFT, CENTER, {190, 190}, {130, -150})->gameObject();
    modal->_dogImage = Picture(dog, modal->_dog0Sprite);
    modal->_dogImage->raycastTarget = false;
    SceneObject* balloon = Node("Balloon", frame, TOP_RIGHT, TOP_RIGHT, {360, 210}, {-34, -46})->gameObject();
    Picture(balloon, "balloon_talk", true)->raycastTarget = false;
    modal->_balloonText = Paragraph(Inset("BalloonText", balloon, 26, 22, 20, 34)->gameObject(), "", 32,
                                    TextAnchor::MiddleCenter);

    SceneObject* panel = Node("DetailPanel", frame, TOP, TOP, {540, 150}, {0, -290})->gameObject();
    Picture(panel, "frame_panel", true)->raycastTarget = false;
    SceneObject* coin = Node("Gold", panel, LEFT, CENTER, {80, 80}, {66, 0})->gameObject();
    Picture(coin, "coin_gold")->raycastTarget = false;
    modal->_detailText = Paragraph(Inset("DetailText", panel, 116, 20, 12, 12)->gameObject(), "", 30,
                                   TextAnchor::MiddleLeft);

    modal->_okButton = TextButton("AdOkButton", frame, BOTTOM, {130, 96}, {230, 84}, "button_green", "",
                                  [modal] { modal->Show(); });
    LocalizedText::Bind(CaptionOf(modal->_okButton), "ad_ok");
    modal->_cancelButton = TextButton("AdCancelButton", frame, BOTTOM, {-130, 96}, {230, 84}, "button_gray", "",
                                      [modal] { modal->Cancel(); });
    LocalizedText::Bind(CaptionOf(modal->_cancelButton), "ad_cancel");
    // Stands midway between the other two buttons and would overlap them, so Fill shows either
    // this one or that pair.
    modal->_endButton = TextButton("AdEndButton", frame, BOTTOM, {0, 96}, {260, 84}, "button_orange", "",
                                   [modal] { modal->Cancel(); });
    LocalizedText::Bind(CaptionOf(modal->_endButton), "ad_end");
    return modal;
}

void AdModal::Fill(bool thanks) {
    const int type = DogType();
    if (_dogImage) _dogImage->SetSprite(UIManager::ATLAS, type == 0 ? _dog0Sprite : _dog1Sprite);
    // The type picks the words as well as the picture: type 1 in the thanks reads "ad_end_text_1".
    const std::string suffix = std::to_string(type);
    SetText(_balloonText, GameManager::GetString((thanks ? "ad_end_text_" : "ad_start_text_") + suffix));
    SetText(_detailText, GameManager::GetString(thanks ? "ad_end_detail" : "ad_start_detail"));
    SetShown(_okButton, !thanks);
    SetShown(_cancelButton, !thanks);
    SetShown(_endButton, thanks);
}

void AdModal::Open() {
    GetSceneObject()->SetActive(true);
    PickDogType();
    Fill(false);
}

void AdModal::Show() {
    // AdManager asks the handle before it runs End, so the captured this is not used once the
    // dialog has been destroyed. Close follows whether or not an ad was started.
    if (AdManager::IsLoaded()) AdManager::Show([this] { End(); }, [self = GetHandle<AdModal>()] { return bool(self); });
    Close(false);
}

void AdModal::End() {
    Log::Line("_callback send");
    Fill(true);
    GetSceneObject()->SetActive(true);
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowGold(GOLD, 1.0f);
    // Drawn only after Fill, so the thanks come from the puppy that made the offer.
    PickDogType();
}
