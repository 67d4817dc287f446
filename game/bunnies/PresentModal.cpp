/*
 * Runs the dialog that hands a food from the player's stock to the bunny held in _target.
 * LateUpdate reads the centred carousel card each frame for the title and the stock, and Exec
 * reads it again when the button is pressed. _execFlg carries the outcome to OnDisable, which
 * either hides the bunny UI for the gift's close-up or lets the held bunny go. Exec does nothing
 * until _target points at a bunny, and that has to be set from outside this code.
 */
#include "game/bunnies/PresentModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/Player.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/FoodList.h"
#include "game/farm/FoodListItemModal.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float ITEM_SIZE = 240.0f;   // a carousel card: 240 × 360, the pictures' 2:3
}   // namespace

bool PresentModal::IsHunt() {
    GameManager* game = GameManager::InstanceOrNull();
    return game && game->cameraState == CameraState::HUNT;
}

// The card index doubles as the food number, so an index at or past FOOD_SIZE also becomes -1 and
// callers can use every other result directly.
int PresentModal::CurrentFood() const {
    if (!_loopListView) return -1;
    const int k = _loopListView->GetNearestItemIndex();
    return k >= 0 && k < Config::FOOD_SIZE ? k : -1;
}

// The carousel wakes with the dialog's first showing.
void PresentModal::Start() {
    if (_loopListView && _loopListView->ItemCount() == 0)
        _loopListView->SetListItemCount(PlayerData::Instance()->GetUnlockFoodNum());
}

void PresentModal::Open() { gameObject()->SetActive(true); }

void PresentModal::OnEnable() {
    Modal::OnEnable();
    // However it was shown: nothing is given yet.
    _execFlg = false;
    SetText(_detailText, GameManager::GetString("will_present"));
    SetText(CaptionOf(_choiceButton), GameManager::GetString("present_give"));
    if (_loopListView) {
        // Foods opened since the carousel was filled join it.
        const int count = _loopListView->ItemCount(), unlocked = PlayerData::Instance()->GetUnlockFoodNum();
        // An empty carousel is left for Start to fill. With 4 cards and 5 foods unlocked the count
        // becomes 5; an equal count is left alone.
        if (count >= 1 && count < unlocked) _loopListView->SetListItemCount(unlocked, false);
    }
}

void PresentModal::OnDisable() {
    Modal::OnDisable();
    CharaFollowUIController* target = _target.Get();
    if (_execFlg) {
        // The bunny enjoys its present in a close-up of its own: the others stay hidden.
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->CharaUIOff();
        // Leaving here skips EndStroke and keeps _target set.
        return;
    }
    // No present: the bunny held for it goes back to what it was doing.
    if (Player* p = target ? target->GetPlayer() : nullptr)
        if (p->_status == Player::Status::PRE_STROKE) p->EndStroke();
    _target = {};
}

void PresentModal::LateUpdate() {
    const int k = CurrentFood();
    // With no centred food both texts keep what they last showed.
    if (k >= 0) {
        SetText(_titleText, GameManager::GetFoodName(k));
        SetText(_numText, "x " + std::to_string(PlayerData::Instance()->GetFoodNum(k)));
    }
    Carousel::ScaleShownItems<FoodListItemModal>(_loopListView);
}

void PresentModal::Exec() {
    const int food = CurrentFood();
    PlayerData* record = PlayerData::Instance();
    CharaFollowUIController* target = _target.Get();
    // With no card centred, or the bunny gone, nothing is spent and the dialog stays open.
    if (food < 0 || !target) return;
    Log::Line("(PlayerData.Instance.GetFoodNum(no)" + std::to_string(record->GetFoodNum(food)));
    // The stock is checked before the balloon is reset, so a press with none left does not use up
    // the bunny's request.
    if (record->GetFoodNum(food) < 1) {
        if (auto* shake = _numText ? _numText->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    const int kind = target->GetCharaType();
    int num = record->GetPlusNum(kind) + GIFT, liked = GIFT_LIKED;
    // Type 3 is the request for a present. The plus amount is read again after the reset, so the
    // sum uses its value from then. If it is 2 both times, a liked food gives 2 + 3 + 1 = 6
    // normally and 2 + 30 + 5 = 37 when asked for.
    if (record->GetBalloonType(kind) == 3) {
        record->ResetBalloonType(kind);
        num = record->GetPlusNum(kind) + WANTED_GIFT;
        liked = WANTED_GIFT_LIKED;
    }
    if (GameManager::IsLikeFood(kind, food)) num += liked;
    record->DecFoodNum(food, 1);
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowFoodNum();
    target->Happy(num);
    // Raised before Close, because OnDisable picks its branch by this flag.
    _execFlg = true;
    Close(true);
}

void PresentModal::Cancel() {
    _execFlg = false;
    Close(true);
}

PresentModal* PresentModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {680, 960});
    auto* modal = DialogKit::Attach<PresentModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_titleText = shell.title;
    modal->_foodList = FoodList::InstanceOrNull();
    modal->_loopListView = FoodListItemModal::BuildCarousel(frame, ITEM_SIZE);

    // The stock of the centred food.
    SceneObject* stock = Node("Stock", frame, TOP, TOP, {220, 70}, {0, -566})->gameObject();
    Picture(stock, "toast_bg", true);
    Picture(Node("Icon", stock, LEFT, LEFT, {56, 56}, {14, 0})->gameObject(), "icon_food")->raycastTarget = false;
    modal->_numText = Label(Node("TextNum", stock, RIGHT, RIGHT, {140, 64}, {-14, 0})->gameObject(), "", 36,
                            TextAnchor::MiddleCenter);
    // Exec looks this component up on the count's own object to shake it when the stock is empty.
    modal->_numText->gameObject()->AddComponent<TextAnimation>();

    modal->_image = Node("Image", frame, TOP, TOP, {84, 84}, {-262, -680})->gameObject();
    Picture(modal->_image, "balloon_present")->raycastTarget = false;
    modal->_detailText = Paragraph(Node("DetailText", frame, TOP, TOP, {500, 90}, {40, -680})->gameObject(), "", 32,
                                   TextAnchor::MiddleCenter);
    // The click keeps a plain pointer, so the modal has to live as long as its button.
    modal->_choiceButton = TextButton("ChoiceButton", frame, TOP, {0, -840}, {300, 100}, "button_pink",
                                      GameManager::GetString("present_give"), [modal] { modal->Exec(); });
    return modal;
}
