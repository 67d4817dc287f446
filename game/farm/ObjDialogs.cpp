// The object dialog, the object placement and move banners and the move confirmation, laid out
// on the 720 x 1280 canvas, with the preview set the object pictures are filmed from.
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/farm/FarmDialogs.h"
#include "game/farm/ObjList.h"
#include "game/farm/ObjListItemModal.h"
#include "game/farm/ObjListSnapModal.h"
#include "game/farm/ObjMovingConfirmModal.h"
#include "game/farm/ObjMovingSelectModal.h"
#include "game/farm/ObjSelectModal.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float ITEM_SIZE = 240.0f;   // a carousel card: 240 × 360, the pictures' 2:3

// Builds the placement banner, the move banner and the move confirmation, and returns the first,
// because the object dialog has to hold a pointer to it to start a placement.
ObjSelectModal* BuildBanners() {
    DialogKit::Shell shell = DialogKit::BuildBanner(ObjSelectModal::NAME, 110);
    auto* select = DialogKit::Attach<ObjSelectModal>(shell);
    RectTransform::Of(shell.title->gameObject())->sizeDelta = {-240, -20};
    select->_selectText = shell.title;

    DialogKit::Shell moving = DialogKit::BuildBanner(ObjMovingSelectModal::NAME, 110);
    auto* banner = DialogKit::Attach<ObjMovingSelectModal>(moving);
    RectTransform::Of(moving.title->gameObject())->sizeDelta = {-240, -20};
    banner->_selectText = moving.title;

    DialogKit::Shell confirm = DialogKit::Build(ObjMovingConfirmModal::NAME, {600, 420});
    auto* modal = DialogKit::Attach<ObjMovingConfirmModal>(confirm);
    // Both handlers hold the modal's pointer by value, as they run on a later tap, long after this
    // function's locals are gone. The first carries the move out, the second goes back to choosing
    // a tile.
    modal->_qselectText = FarmDialogs::Confirm(
        confirm, "farm_move", "button_green", [modal] { modal->ExecuteMoving(); }, [modal] { modal->Cancel(); });
    return select;
}

// Fills in the pointers that ObjListSnapModal works through; its own code creates none of these
// parts. The handlers on the buttons lead back into the same modal.
void BuildList(ObjSelectModal* select) {
    DialogKit::Shell shell = DialogKit::Build(ObjListSnapModal::NAME, {680, 920});
    auto* modal = DialogKit::Attach<ObjListSnapModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_selectModal = select;
    modal->_objList = ObjList::InstanceOrNull();
    modal->_nameText = shell.title;
    // The carousel starts 120 below the frame's top and is 400 tall, so it ends at 520 and leaves
    // 40 free above the price and stock row at 560.
    modal->_loopListView = ObjListItemModal::BuildCarousel(frame, ITEM_SIZE);

    // Price in moon coins beside the number in stock.
    SceneObject* price = Node("PriceBg", frame, TOP, TOP, {280, 70}, {-130, -560})->gameObject();
    // The price box, 280 wide around -130, spans -270 to 10, and the stock box, 200 wide around
    // 170, spans 70 to 270, which leaves 60 between them.
    Picture(price, "toast_bg", true);
    // The coin ends 70 from the box's left edge (14 + 56) and the number starts at 76 (280 - 14 -
    // 190), so a wider coin would run into the price.
    Picture(Node("Coin", price, LEFT, LEFT, {56, 56}, {14, 0})->gameObject(), "coin_moon")->raycastTarget = false;
    modal->_priceText = Label(Node("PriceText", price, RIGHT, RIGHT, {190, 64}, {-14, 0})->gameObject(), "", 40,
                              TextAnchor::MiddleCenter);
    // OnClickBuy looks this component up on the price text to shake it when a purchase fails;
    // without it a refusal would show nothing.
    modal->_priceText->gameObject()->AddComponent<TextAnimation>();
    SceneObject* stock = Node("NumBg", frame, TOP, TOP, {200, 70}, {170, -560})->gameObject();
    Picture(stock, "frame_panel", true);
    modal->_numText = Paragraph(Inset("NumText", stock, 10, 10, 4, 4)->gameObject(), "", 38, TextAnchor::MiddleCenter);

    // Sits at the same height as the two buttons below, because ShowButton shows either this line
    // or the buttons.
    modal->_lockText = Label(Node("LockText", frame, TOP, TOP, {580, 60}, {0, -700})->gameObject(), "", 38,
                             TextAnchor::MiddleCenter, INK);
    modal->_lockText->outlineColor = TEXT_WHITE;

    // The two buttons stand 300 apart and are 260 wide, so 40 stays free between them.
    modal->_deployButton = TextButton("DeployButton", frame, TOP, {-150, -700}, {260, 96}, "button_blue", "",
                                      [modal] { modal->OnClickDeploy(); });
    LocalizedText::Bind(CaptionOf(modal->_deployButton), "obj_deploy_button");
    modal->_buyButton = TextButton("BuyButton", frame, TOP, {150, -700}, {260, 96}, "button_green", "",
                                   [modal] { modal->OnClickBuy(); });
    // The buy caption is not bound to a text key here; the dialog writes it each time it is
    // enabled.
    modal->_button0Text = CaptionOf(modal->_buyButton);
    LocalizedText::Bind(
        Paragraph(Node("Hint", frame, TOP, TOP, {580, 110}, {0, -800})->gameObject(), "", 28, TextAnchor::MiddleCenter),
        "obj_text");

    // The tab to the shop, shown where the scene has one.
    // Inside the frame's top right corner, clear of the header; the name keeps to the middle.
    RectTransform::Of(shell.title->gameObject())->sizeDelta = {400, 90};
    modal->_shopTab = TextButton("ShopTab", frame, TOP_RIGHT, {-100, -62}, {160, 60}, "button_orange", "",
                                 [modal] { modal->OnClickShopTab(); });
    LocalizedText::Bind(CaptionOf(modal->_shopTab), "obj_shop_tab");
    // Hidden until the dialog is enabled, when it looks for the shop and shows the tab if it finds
    // one.
    modal->_shopTab->SetActive(false);
}
}   // namespace

// The preview set has to come first, since the dialog and its carousel cards look it up with
// InstanceOrNull and the cards keep what they find.
void FarmDialogs::BuildObjects() {
    SceneObject* set = SceneObject::Create(ObjList::NAME);
    set->AddComponent<ObjList>();
    set->SetActive(false);   // the object dialog switches it on
    // The inner call runs first, so the placement banner exists before the list that points to it.
    BuildList(BuildBanners());
}
