/*
 * Puts a choice to the player while the hunt status is HOPE and answers by moving that status on:
 * food, ad and gold each have their own, and so does cancelling. What follows from the answer is
 * not decided here. Refresh sets the stock, the usable buttons and the layout each time the dialog
 * is enabled. Each answer first checks that the question still stands, so a late tap or ad reward
 * cannot overwrite a status that has moved on.
 */
#include "game/visitors/UpChanceModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FoodList.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"
#include "game/visitors/HuntHelp.h"

using namespace UiKit;

namespace {
using S = GameManager::HuntStatus;
constexpr glm::vec4 GREY{0.6f, 0.6f, 0.6f, 1.0f};
// The answers from the top: food, gold, then the ad when one is loaded (gold moves down to make room).
constexpr float FOOD_Y = -480, AD_Y = -605, GOLD_BELOW_AD_Y = -730, STEP = 125;
constexpr glm::vec2 FRAME{620, 960};

void SetStatus(S s) {
    if (GameManager* game = GameManager::InstanceOrNull()) game->SetHuntStatus(s);
}

// Switches the button and the colour of its parts together, so a greyed answer cannot be pressed.
// Null buttons and parts are skipped.
void Usable(SceneObject* button, bool usable, std::initializer_list<Graphic*> parts) {
    if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->interactable = usable;
    for (Graphic* g : parts)
        if (g) g->color = usable ? TEXT_WHITE : GREY;
}

// One answer: a wide button with its caption on the left and its price on the right.
SceneObject* Choice(SceneObject* frame, const std::string& name, float y, const char* sprite, const char* coin,
                    Text** caption, Text** price, std::function<void()> onClick) {
    SceneObject* b = TextButton(name, frame, TOP, {0, y}, {520, 110}, sprite, "", std::move(onClick));
    if (Text* c = CaptionOf(b)) {
        RectTransform* rt = RectTransform::Of(c->gameObject());
        // Moved left and narrowed, so that the coin and the price have the right side of the
        // button to themselves.
        rt->anchoredPosition.x = -70;
        rt->sizeDelta.x = 320;
        *caption = c;
    }
    if (coin) Decal("Coin", b, RIGHT, {-150, 0}, 56, coin);
    if (price)
        *price = Label(Node("Price", b, RIGHT, RIGHT, {120, 70}, {-20, 0})->gameObject(), "", 34, TextAnchor::MiddleRight);
    return b;
}
}   // namespace

// HOPE is the one status in which an answer counts; without a game manager nothing is being asked.
bool UpChanceModal::IsAsking() {
    GameManager* game = GameManager::InstanceOrNull();
    return game && game->GetHuntStatus() == S::HOPE;
}

UpChanceModal* UpChanceModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<UpChanceModal>(shell, false);
    SceneObject* frame = shell.frame;
    modal->_selectText = shell.title;
    LocalizedText::Bind(modal->_selectText, "upchance_select");

    // The event's food, with the stock.
    SceneObject* food = Node("Food", frame, TOP, TOP, {160, 240}, {0, -110})->gameObject();
    modal->_rawimage = food->AddComponent<RawImage>();
    modal->_rawimage->raycastTarget = false;
    modal->_foodNumText = Label(Node("FoodNumText", food, BOTTOM, TOP, {200, 50}, {0, 0})->gameObject(), "", 32,
                                TextAnchor::MiddleCenter);

    modal->_foodButton = Choice(frame, "FoodButton", FOOD_Y, "button_green", "icon_food", &modal->_foodSelectText,
                                &modal->_foodPriceText, [modal] { modal->Food(); });
    modal->_adButton = Choice(frame, "AdButton", AD_Y, "button_blue", nullptr, &modal->_adSelectText, nullptr,
                              [modal] { modal->Ad(); });
    // Built at the ad's height only as a start; Refresh puts it in its place whenever the dialog
    // is enabled.
    modal->_goldButton = Choice(frame, "GoldButton", AD_Y, "button_orange", "coin_gold", &modal->_goldSelectText,
                                &modal->_goldPriceText, [modal] { modal->Gold(); });
    // Gold looks this component up to shake the price.
    modal->_goldPriceText->gameObject()->AddComponent<TextAnimation>();
    SceneObject* cancel = TextButton("CancelButton", frame, TOP, {0, GOLD_BELOW_AD_Y - 130}, {300, 80}, "button_gray", "",
                                     [modal] { modal->Cancel(); });
    modal->_cancelText = CaptionOf(cancel);
    LocalizedText::Bind(modal->_cancelText, "upchance_cancel");
    LocalizedText::Bind(modal->_foodSelectText, "upchance_food");
    LocalizedText::Bind(modal->_adSelectText, "upchance_ad");
    LocalizedText::Bind(modal->_goldSelectText, "upchance_gold");
    HuntHelp::Build(frame);
    // The prices are constants and are written once; what changes between openings is left to
    // Refresh.
    modal->_foodPriceText->text = std::to_string(FOOD_PRICE);
    modal->_goldPriceText->text = std::to_string(GOLD_PRICE);
    return modal;
}

void UpChanceModal::Open() { gameObject()->SetActive(true); }

void UpChanceModal::OnEnable() {
    Modal::OnEnable();
    // The attempt's touch catcher lies over the dialogs; the answer is given here.
    if (GameManager* game = GameManager::InstanceOrNull()) game->EnableTouchScreen(false);
    Refresh();
}

void UpChanceModal::Refresh() {
    PlayerData* record = PlayerData::Instance();
    const int f = record->GetHuntFoodType(0);
    // A negative type means no food is set: the stock then counts as 0 and the picture gets
    // texture 0.
    const int count = f >= 0 ? record->GetFoodNum(f) : 0;
    if (_rawimage) {
        FoodList* foods = FoodList::InstanceOrNull();
        _rawimage->texture = foods && f >= 0 ? foods->GetTexture(f) : 0;
    }
    Log::Line("PlayerData.Instance.GetFoodNum(foodType) " + std::to_string(count) + " foodtype " + std::to_string(f));
    SetText(_foodNumText, "x" + std::to_string(count));
    const bool food = count >= FOOD_PRICE;
    Usable(_foodButton, food, {_foodSelectText, _foodPriceText, _rawimage});
    const bool gold = record->GetGold() >= GOLD_PRICE;
    Usable(_goldButton, gold, {_goldSelectText, _goldPriceText});
    const bool ad = AdManager::IsLoaded();
    SetShown(_adButton, ad);
    // Without an ad the rows below close up.
    const float up = ad ? 0.0f : STEP;
    // With an ad, gold is at -730, cancel at -860 and the frame is 960 high. Without one all move
    // by 125: gold takes the ad's place at -605, cancel goes to -735 and the frame shrinks to 835.
    if (_goldButton) RectTransform::Of(_goldButton)->anchoredPosition.y = GOLD_BELOW_AD_Y + up;
    // Only the caption of the cancel button is kept, so the button is reached as its parent.
    if (SceneObject* cancel = _cancelText ? _cancelText->GetSceneObject()->GetParent() : nullptr)
        RectTransform::Of(cancel)->anchoredPosition.y = GOLD_BELOW_AD_Y - 130 + up;
    if (_innerValue._frame) RectTransform::Of(_innerValue._frame->GetSceneObject())->sizeDelta.y = FRAME.y - up;
}

void UpChanceModal::Cancel() {
    // The status changes only while the question stands, but the dialog closes either way.
    if (IsAsking()) SetStatus(S::HOPE_CANCEL);
    Close(false);
}

void UpChanceModal::Food() {
    PlayerData* record = PlayerData::Instance();
    const int f = record->GetHuntFoodType(0);
    if (!IsAsking()) return Close(true);
    // The stock is read again at the tap, since the button shows what was there at the last
    // Refresh. Too little leaves the dialog open and takes nothing.
    if (f < 0 || record->GetFoodNum(f) < FOOD_PRICE) return;
    // Taken only after both checks have passed, and before the status tells the rest of the game
    // that food was given.
    record->DecFoodNum(f, FOOD_PRICE);
    SetStatus(S::PRE_AFTER_HOPE_FOOD);
    Close(true);
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowFoodNum();
}

void UpChanceModal::Ad() {
    if (!IsAsking()) return Close(true);
    if (!AdManager::IsLoaded()) return;
    // The dialog stays open while the ad plays and CompleteAd closes it. The callback holds a
    // plain pointer, so the modal must still exist by then.
    AdManager::Show([this] { CompleteAd(); });
}

void UpChanceModal::CompleteAd() {
    // The visitor may have gone while the ad played: the reward then has nothing to answer.
    if (IsAsking()) SetStatus(S::PRE_AFTER_HOPE_AD);
    // Closes whether or not the reward was used, as there is nothing left to answer.
    Close(true);
}

void UpChanceModal::Gold() {
    if (!IsAsking()) return Close(true);
    // Having exactly the price is enough. Below it the price shakes, the status stays at HOPE and
    // the player can choose again.
    if (PlayerData::Instance()->GetGold() < GOLD_PRICE) {
        if (auto* shake = _goldPriceText ? _goldPriceText->GetComponent<TextAnimation>() : nullptr) shake->Error();
        return;
    }
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowGold(-GOLD_PRICE, 1);
    SetStatus(S::PRE_AFTER_HOPE_GOLD);
    Close(true);
}
