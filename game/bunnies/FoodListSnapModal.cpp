/*
 * Runs one food carousel for two purposes, chosen by the camera state: outside a hunt the centred
 * food becomes the one FoodButton drops, in a hunt 1, 10 or 50 of it are set out at the visitor
 * stand. Open decides whether the dialog appears at all, OnEnable then arranges it for the current
 * purpose, and LateUpdate keeps the name, stock and buttons in step with the carousel. The actions
 * ask CurrentFood for the centred item when pressed. The stand itself is reached through the
 * callbacks destroyStandFood and spawnStandFood, and Exec spends nothing until both are set.
 */
#include "game/bunnies/FoodListSnapModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/bunnies/FoodButton.h"
#include "game/bunnies/GrazingHelp.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/FoodDetailModal.h"
#include "game/farm/FoodList.h"
#include "game/farm/FoodListItemModal.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float ITEM_SIZE = 240.0f;   // a carousel card: 240 × 360, the pictures' 2:3
constexpr int TUTORIAL_FOOD_STEP = 107, TUTORIAL_STROKE_STEP = 115;
// Where the explanation sits: one line over the choice button, or higher up with the stand's
// second line under it during a visitor event.
constexpr float TEXT_Y_CHOICE = -740.0f, TEXT_Y_HUNT = -725.0f;
constexpr glm::vec4 STOCK_EMPTY{1.0f, 0.0f, 0.0f, 1.0f};

void PlaceY(Text* t, float y) {
    if (t) RectTransform::Of(t->gameObject())->anchoredPosition.y = y;
}
}   // namespace

bool FoodListSnapModal::IsHunt() {
    GameManager* game = GameManager::InstanceOrNull();
    return game && game->cameraState == CameraState::HUNT;
}

// A stock of 12 allows 1 and 10 but not 50. Any num below 1 is treated like 1 and needs some
// stock.
bool FoodListSnapModal::CanSetOut(int num, int stock) { return num <= 1 ? stock > 0 : stock >= num; }

// Gives -1 without a carousel or when the nearest index is no valid food; callers must test for it
// before using the number on the record.
int FoodListSnapModal::CurrentFood() const {
    if (!_loopListView) return -1;
    int k = _loopListView->GetNearestItemIndex();
    return k >= 0 && k < Config::FOOD_SIZE ? k : -1;
}

// The carousel wakes with the dialog's first showing, after the dialog's own OnEnable.
void FoodListSnapModal::Start() {
    // Filled only while empty, with the unlocked foods alone; later unlocks are added by Open.
    // OnEnable's own centring found no items on the first showing, so it is repeated here.
    if (_loopListView && _loopListView->ItemCount() == 0)
        _loopListView->SetListItemCount(PlayerData::Instance()->GetUnlockFoodNum());
    CentreChosen();
}

void FoodListSnapModal::CentreChosen() {
    // In a hunt the carousel stays where it was left, since the food set out need not be the one
    // the button drops.
    if (!_loopListView || IsHunt()) return;
    const int chosen = PlayerData::Instance()->GetCurrentChoiceFood();
    if (chosen >= 0 && chosen < _loopListView->ItemCount()) _loopListView->MovePanelToItemIndex(chosen);
}

void FoodListSnapModal::Open() {
    PlayerData* record = PlayerData::Instance();
    // The order matters: a waiting gift takes the press before the tutorial or the list, and the
    // dialog stays closed.
    if (IsHunt() && giftWaiting && giftWaiting()) {
        if (openGift) openGift();
        return;
    }
    // At this step the press only moves the tutorial on; the list does not open.
    if (record->GetTutorialState() == TUTORIAL_OPEN_STEP) {
        record->AddTutorialState();
        return;
    }
    const int state = record->GetTutorialState();
    if (_loopListView && state != TUTORIAL_FOOD_STEP && state != TUTORIAL_STROKE_STEP) {
        // Foods opened since the carousel was filled join it.
        const int count = _loopListView->ItemCount(), unlocked = record->GetUnlockFoodNum();
        // An empty carousel is left to Start, which fills it and centres the chosen food. With 3
        // items and 5 unlocked the count becomes 5; it is never lowered.
        if (count >= 1 && count < unlocked) _loopListView->SetListItemCount(unlocked, false);
    }
    gameObject()->SetActive(true);
}

void FoodListSnapModal::OnEnable() {
    Modal::OnEnable();
    if (!_foodButton) _foodButton = FoodButton::InstanceOrNull();
    // SbowDetail hides the frame while the detail page is up, so each showing has to bring it
    // back.
    SetShown(_modal, true);
    // The captions follow a language changed since the dialog was built.
    SetText(CaptionOf(_choiceButton), GameManager::GetString("food_choose"));
    SetText(CaptionOf(_modal ? _modal->FindChild("DetailButton") : nullptr), GameManager::GetString("food_detail_button"));
    // Food already at the stand: setting more out replaces it.
    const bool standFood = SceneObject::FindWithTag("Food_0") != nullptr;
    SetText(_text, GameManager::GetString(standFood ? "food_text_0" : "food_text_2"));
    SetText(_text2, standFood ? GameManager::GetString("food_text_1") : "");
    SetShown(_image, standFood);
    const bool hunt = IsHunt();
    // This must follow the stand's texts above, because outside a hunt it overwrites the first and
    // hides the second. In a hunt the stand mark keeps the state just set from standFood.
    if (!hunt) {
        SetText(_text, GameManager::GetString("food_text_3"));
        PlaceY(_text, TEXT_Y_CHOICE);
        SetShown(_text2, false);
        SetShown(_image, false);
    } else {
        SetShown(_text2, true);
        PlaceY(_text, TEXT_Y_HUNT);
    }
    for (SceneObject* o : {_1Button, _10Button, _50Button, _helpButton}) SetShown(o, hunt);
    SetShown(_choiceButton, !hunt);
    // Open on the food the button drops.
    CentreChosen();
}

// A missing button or mark is skipped, so the 1 button can pass no mark and only has its press
// switched.
void FoodListSnapModal::ShowUsable(SceneObject* button, Image* up, bool usable) {
    if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->interactable = usable;
    if (up) up->SetAlpha(usable ? USABLE_ALPHA : UNUSABLE_ALPHA);
}

// Checked every frame because the centred food changes as the carousel moves, and the stock can
// change too. With no valid food the last texts and button states stay, but the cards are still
// scaled.
void FoodListSnapModal::LateUpdate() {
    const int k = CurrentFood();
    if (k >= 0) {
        const int stock = PlayerData::Instance()->GetFoodNum(k);
        SetText(_text3, GameManager::GetFoodName(k));
        SetText(_textNum, "x " + std::to_string(stock));
        if (_textNum) _textNum->color = stock < 1 ? STOCK_EMPTY : TEXT_WHITE;
        ShowUsable(_50Button, _50Up, CanSetOut(50, stock));
        ShowUsable(_10Button, _10Up, CanSetOut(10, stock));
        ShowUsable(_1Button, nullptr, CanSetOut(1, stock));
    }
    Carousel::ScaleShownItems<FoodListItemModal>(_loopListView);
}

void FoodListSnapModal::OnClick1() {
    PlayerData* record = PlayerData::Instance();
    if (record->GetTutorialState() == TUTORIAL_SET_OUT_STEP) record->AddTutorialState();
    Exec(1);
}
void FoodListSnapModal::OnClick10() { Exec(10); }
void FoodListSnapModal::OnClick50() { Exec(50); }

// Only tests that some stock is there; that it covers 10 or 50 is decided by CanSetOut, through
// the buttons LateUpdate enables. A new caller has to make that check itself.
void FoodListSnapModal::Exec(int num) {
    const int k = CurrentFood();
    PlayerData* record = PlayerData::Instance();
    if (k < 0 || record->GetFoodNum(k) <= 0) return;
    // Tested before anything is removed or spent, so without a stand the old food and the stock
    // both stay as they are.
    if (!destroyStandFood || !spawnStandFood) {
        Log::Line("FoodListSnapModal.Exec: the island has no visitor stand yet; " + std::to_string(num) + " of food " +
                  std::to_string(k) + " stay in store");
        return;
    }
    // The old food goes before the new is spawned, so the stand does not hold both. The 0 here and
    // in StartFoodTime is the same stand.
    destroyStandFood(0);
    spawnStandFood(k, num);
    record->DecFoodNum(k, num);
    record->StartFoodTime(0, k, num);
    Close(false);
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowFoodNum();
}

// The choice is stored before the displays are refreshed, since ShowIcon reads it back from the
// record. No stock is needed to choose a food.
void FoodListSnapModal::ChangeCurrentFood() {
    const int k = CurrentFood();
    if (k < 0) return;
    PlayerData::Instance()->SetCurrentChoiceFood(k);
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowFoodNum();
    if (!_foodButton) _foodButton = FoodButton::InstanceOrNull();
    if (_foodButton) _foodButton->ShowIcon();
    Close(false);
}

// Hides only the frame and leaves the dialog itself active. The detail page gets this dialog and
// its frame to return to before it is activated, and is filled with the food after that.
void FoodListSnapModal::SbowDetail() {
    const int k = CurrentFood();
    if (k < 0 || !_detail) return;
    SetShown(_modal, false);
    // The page is drawn over this dialog's backdrop.
    _detail->gameObject()->SetAsLastSibling();
    _detail->SetReturnList(this, _modal);
    _detail->gameObject()->SetActive(true);
    _detail->Create(k);
}

// ------------------------------------------------------------------------------ layout

namespace {
// A set-out button: its amount, with the food mark over it that fades while it cannot be used.
SceneObject* AmountButton(SceneObject* frame, const char* name, float x, int num, Image** up,
                          std::function<void()> onClick) {
    // The buttons are 190 wide and placed 210 apart, which leaves 20 between them.
    SceneObject* b = TextButton(name, frame, TOP, {x, -900}, {190, 100}, "button_green", "x" + std::to_string(num),
                                std::move(onClick));
    // Shifts the amount to the right to make room for the food mark at the left edge.
    if (Text* caption = CaptionOf(b)) RectTransform::Of(caption->gameObject())->anchoredPosition.x = 22;
    Image* mark = Decal("Up", b, LEFT, {40, 0}, 62, "icon_food");
    // Hands the mark back for LateUpdate to fade; a null up means the caller does not need it.
    if (up) *up = mark;
    return b;
}

GrazingHelp* BuildGrazingHelp(SceneObject* parentWindow) {
    DialogKit::Shell shell = DialogKit::Build(GrazingHelp::NAME, {600, 640});
    auto* help = DialogKit::Attach<GrazingHelp>(shell);
    help->_titleText = shell.title;
    help->_textDetail = Paragraph(Inset("TextDetail", shell.frame, 50, 50, 130, 60)->gameObject(), "", 32,
                                  TextAnchor::MiddleCenter);
    help->_parentModal = parentWindow;
    return help;
}
}   // namespace

FoodListSnapModal* FoodListSnapModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {680, 1040});
    auto* modal = DialogKit::Attach<FoodListSnapModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_modal = frame;
    modal->_foodList = FoodList::InstanceOrNull();
    // Looked up once, here, so the detail page has to be built before this dialog; if it is not
    // found, the detail button does nothing.
    modal->_detail = DialogKit::Find<FoodDetailModal>(FoodDetailModal::NAME);
    modal->_text3 = shell.title;

    modal->_loopListView = FoodListItemModal::BuildCarousel(frame, ITEM_SIZE);

    TextButton("DetailButton", frame, TOP, {0, -566}, {240, 70}, "button_blue", GameManager::GetString("food_detail_button"),
               [modal] { modal->SbowDetail(); });

    // The stock of the centred food.
    SceneObject* stock = Node("Stock", frame, TOP, TOP, {220, 70}, {0, -640})->gameObject();
    Picture(stock, "toast_bg", true);
    Picture(Node("Icon", stock, LEFT, LEFT, {56, 56}, {14, 0})->gameObject(), "icon_food")->raycastTarget = false;
    modal->_textNum = Label(Node("TextNum", stock, RIGHT, RIGHT, {140, 64}, {-14, 0})->gameObject(), "", 36,
                            TextAnchor::MiddleCenter);

    modal->_text = Paragraph(Node("Text", frame, TOP, TOP, {600, 90}, {0, TEXT_Y_CHOICE})->gameObject(), "", 30,
                             TextAnchor::MiddleCenter);
    modal->_text2 = Paragraph(Node("Text2", frame, TOP, TOP, {600, 60}, {0, -800})->gameObject(), "", 26,
                              TextAnchor::MiddleCenter);
    modal->_image = Node("StandFood", frame, TOP, TOP, {64, 64}, {-270, TEXT_Y_HUNT})->gameObject();
    Picture(modal->_image, "icon_hunt")->raycastTarget = false;

    // Sits at the same height as the amount buttons below. OnEnable shows either this one or those
    // three, so they do not overlap.
    modal->_choiceButton = TextButton("ChoiceButton", frame, TOP, {0, -900}, {300, 100}, "button_green",
                                      GameManager::GetString("food_choose"), [modal] { modal->ChangeCurrentFood(); });
    modal->_1Button = AmountButton(frame, "1Button", -210, 1, nullptr, [modal] { modal->OnClick1(); });
    modal->_10Button = AmountButton(frame, "10Button", 0, 10, &modal->_10Up, [modal] { modal->OnClick10(); });
    modal->_50Button = AmountButton(frame, "50Button", 210, 50, &modal->_50Up, [modal] { modal->OnClick50(); });

    // The help dialog is built along with this one and given the frame as its parent window; the
    // button only opens it.
    GrazingHelp* help = BuildGrazingHelp(frame);
    modal->_helpButton = TextButton("HelpButton", frame, TOP, {230, -566}, {72, 72}, "button_orange", "?",
                                    [help] { help->Open(); });
    return modal;
}
