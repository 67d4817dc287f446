/*
 * Builds the food choice for a new farm: the preview set, the list dialog with its carousel, and
 * the food's own page. The preview set comes first because the list dialog picks up its instance
 * while being built, and the page is linked to the list last. Labels whose text depends on the
 * chosen food start empty and are handed to the modals, while fixed button captions are looked up
 * once, during the build.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmDialogs.h"
#include "game/farm/FarmSelectListModal.h"
#include "game/farm/FoodDetailModal.h"
#include "game/farm/FoodList.h"
#include "game/farm/FoodListItemModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float ITEM_SIZE = 240.0f;   // a carousel card: 240 × 360, the pictures' 2:3
constexpr glm::vec4 WARNING = Rgb(200, 70, 50);

// A picture and a label side by side, centred on x.
Text* Figure(SceneObject* parent, const char* name, float x, const char* sprite) {
    // In a cell 190 wide the icon covers 4 to 60 and the value 64 to 190, so they stay 4 apart.
    // Cells placed 200 apart leave 10 between neighbours.
    SceneObject* cell = Node(name, parent, CENTER, CENTER, {190, 70}, {x, 0})->gameObject();
    Picture(Node("Icon", cell, LEFT, LEFT, {56, 56}, {4, 0})->gameObject(), sprite)->raycastTarget = false;
    return Label(Node("Value", cell, RIGHT, RIGHT, {126, 60}, {0, 0})->gameObject(), "", 34, TextAnchor::MiddleLeft);
}

FoodDetailModal* BuildFoodDetail() {
    DialogKit::Shell shell = DialogKit::Build(FoodDetailModal::NAME, {600, 820});
    auto* modal = DialogKit::Attach<FoodDetailModal>(shell);
    modal->_nameText = shell.title;
    SceneObject* card = Node("Card", shell.frame, TOP, TOP, {300, 450}, {0, -120})->gameObject();
    Picture(card, "frame_panel", true);
    // The inset of 8 on each side leaves the frame's border visible and gives a picture of 284 ×
    // 434, close to 2:3.
    modal->_icon = Inset("Icon", card, 8, 8, 8, 8)->gameObject()->AddComponent<RawImage>();
    modal->_icon->raycastTarget = false;
    // The card ends 570 below the top, so the text starts 30 under it and ends at 770 in a frame
    // 820 high.
    modal->_detailText = Paragraph(Node("DetailText", shell.frame, TOP, TOP, {520, 170}, {0, -600})->gameObject(), "", 32,
                                   TextAnchor::MiddleCenter);
    return modal;
}

FarmSelectListModal* BuildFarmSelectList() {
    DialogKit::Shell shell = DialogKit::Build(FarmSelectListModal::NAME, {680, 1060});
    auto* modal = DialogKit::Attach<FarmSelectListModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_modal = frame;
    // Stays null if the preview set has not been created yet, so the build order below matters.
    modal->_foodList = FoodList::InstanceOrNull();
    modal->_text = shell.title;

    // The carousel is built into this frame with cards 240 wide; the rows below are placed by
    // fixed distances from the frame's top and do not move if the card size changes.
    modal->_loopListView = FoodListItemModal::BuildCarousel(frame, ITEM_SIZE);

    TextButton("DetailButton", frame, TOP, {0, -566}, {240, 70}, "button_blue", GameManager::GetString("food_detail_button"),
               [modal] { modal->SbowDetail(); });

    // Yield at level 1: units per fill, time to fill, silver per unit.
    SceneObject* yield = Node("Yield", frame, TOP, TOP, {600, 90}, {0, -630})->gameObject();
    Picture(yield, "frame_panel", true);
    // Centres at -200, 0 and 200 put the outer edges at 295 on either side, just inside the
    // panel's 300.
    modal->_numText = Figure(yield, "Num", -200, "icon_food");
    modal->_timeText = Figure(yield, "Time", 0, "icon_time");
    modal->_gainPriceText = Figure(yield, "GainPrice", 200, "coin_silver");

    modal->_lockFarmText = Label(Node("LockFarmText", frame, TOP, TOP, {560, 48}, {0, -732})->gameObject(), "", 38,
                                 TextAnchor::MiddleCenter, INK);
    // A white outline around the ink keeps this larger line apart from what is behind it.
    modal->_lockFarmText->outlineColor = TEXT_WHITE;
    modal->_text2 = Paragraph(Node("Text2", frame, TOP, TOP, {580, 70}, {0, -785})->gameObject(), "", 30,
                              TextAnchor::MiddleCenter);
    // The warning covers 730 to 855 below the top, the same space as the lock line (732 to 780)
    // and the text under it (785 to 855). Shown together they would be drawn over one another.
    modal->_warningText = Paragraph(Node("WarningText", frame, TOP, TOP, {580, 125}, {0, -730})->gameObject(), "", 30,
                                    TextAnchor::MiddleCenter, WARNING);

    SceneObject* price = Node("PriceBg", frame, TOP, TOP, {320, 70}, {0, -862})->gameObject();
    Picture(price, "toast_bg", true);
    Picture(Node("Coin", price, LEFT, LEFT, {56, 56}, {14, 0})->gameObject(), "coin_silver")->raycastTarget = false;
    // The number covers 76 to 306 of the strip and the coin 14 to 70, so a long price has 230 to
    // fit into before it meets the coin.
    modal->_textPrice = Label(Node("TextPrice", price, RIGHT, RIGHT, {230, 64}, {-14, 0})->gameObject(), "", 40,
                              TextAnchor::MiddleCenter);
    // Gives the price the component that can shake it.
    modal->_textPrice->gameObject()->AddComponent<TextAnimation>();
    modal->_priceBg = price;

    // Two buttons 260 wide with centres 300 apart, so 40 stays free between them.
    modal->_cancelButton = TextButton("CancelButton", frame, TOP, {-150, -985}, {260, 96}, "button_gray",
                                      GameManager::GetString("farm_select_cancel"), [modal] { modal->Cancel(); });
    modal->_choiceButton = TextButton("ChoiceButton", frame, TOP, {150, -985}, {260, 96}, "button_green",
                                      GameManager::GetString("farm_select_choose"), [modal] { modal->CreateFarm(); });
    return modal;
}
}   // namespace

void FarmDialogs::BuildFoodChoice() {
    // The preview set stays on with the scene; only the pictures on screen are filmed.
    SceneObject::Create("FoodList")->AddComponent<FoodList>();
    // The food's page comes after the list so that it is drawn over the list's backdrop.
    FarmSelectListModal* list = BuildFarmSelectList();
    // The link is made afterwards because the page must be created second to be drawn on top, so
    // the list cannot receive it while it is being built.
    list->_detail = BuildFoodDetail();
}
