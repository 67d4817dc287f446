/*
 * Puts the sandbox store's open purchase in front of the player and passes the answer back. Build
 * registers a presenter with the store; when a purchase opens, the presenter finds the sheet by
 * name and Present fills and shows it. The buttons call Pay, Cancel or Fail on the store and then
 * close the sheet. The store's OpenSheet holds the truth about whether a purchase is waiting, and
 * Update checks it each frame the sheet is active.
 */
#include "game/services/ShopSandboxSheetModal.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/SandboxStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

ShopSandboxSheetModal* ShopSandboxSheetModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {620, 780});
    auto* modal = DialogKit::Attach<ShopSandboxSheetModal>(shell, false);
    SceneObject* frame = shell.frame;
    LocalizedText::Bind(shell.title, "store_sheet_title");
    modal->_productText = Paragraph(Node("ProductText", frame, TOP, TOP, {540, 70}, {0, -130})->gameObject(), "", 38,
                                    TextAnchor::MiddleCenter);
    SceneObject* pill = Node("PriceBg", frame, TOP, TOP, {260, 76}, {0, -215})->gameObject();
    Picture(pill, "toast_bg", true);
    modal->_priceText = Label(Inset("PriceText", pill, 14, 14, 4, 4)->gameObject(), "", 38, TextAnchor::MiddleCenter);
    LocalizedText::Bind(
        Paragraph(Node("NoteText", frame, TOP, TOP, {560, 90}, {0, -310})->gameObject(), "", 26, TextAnchor::MiddleCenter),
        "store_sheet_note");
    // One entry per button, with the method it calls and its height above the frame's bottom. The
    // heights 310, 200 and 90 are 110 apart, which leaves 22 between buttons 88 high.
    struct Choice {
        const char* name;
        const char* sprite;
        const char* key;
        void (ShopSandboxSheetModal::*press)();
        float y;
    };
    for (const Choice& c :
         {Choice{"SheetPayButton", "button_green", "store_sheet_pay", &ShopSandboxSheetModal::OnClickPay, 310},
          Choice{"SheetCancelButton", "button_gray", "store_sheet_cancel", &ShopSandboxSheetModal::OnClickCancel, 200},
          Choice{"SheetFailButton", "button_pink", "store_sheet_fail", &ShopSandboxSheetModal::OnClickFail, 90}}) {
        // Copied out because c refers to an element of the loop's temporary list, which is gone
        // when the button is pressed.
        auto press = c.press;
        SceneObject* button = TextButton(c.name, frame, BOTTOM, {0, c.y}, {380, 88}, c.sprite, "",
                                         [modal, press] { (modal->*press)(); });
        LocalizedText::Bind(CaptionOf(button), c.key);
    }
    // The presenter is set only when the sandbox is the store. It looks the sheet up on each call
    // instead of keeping a pointer, so it does nothing if there is no sheet.
    if (SandboxStore* store = Store::Sandbox())
        store->sheetPresenter = [](const StoreProduct& product) {
            if (auto* sheet = DialogKit::Find<ShopSandboxSheetModal>(NAME)) sheet->Present(product);
        };
    return modal;
}

void ShopSandboxSheetModal::Present(const StoreProduct& product) {
    _productId = product.id;
    // "item_3" gives "3" and so the title shop_3, the same text as on the shop's card. An id
    // without that prefix is shown as it stands.
    const std::string n = product.id.rfind("item_", 0) == 0 ? product.id.substr(5) : "";
    SetText(_productText, n.empty() ? product.id : GameManager::GetString("shop_" + n));
    SetText(_priceText, product.localizedPrice);
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();   // over the shop and its busy overlay
}

void ShopSandboxSheetModal::Update() {
    SandboxStore* store = Store::Sandbox();
    if (!store || !store->OpenSheet()) Close(true);   // answered elsewhere
}

void ShopSandboxSheetModal::OnClickPay() {
    // OpenSheet is tested first because its result is dereferenced for Pay; a purchase answered in
    // the meantime just closes the sheet.
    if (SandboxStore* store = Store::Sandbox(); store && store->OpenSheet()) store->Pay(*store->OpenSheet());
    Close(true);
}

void ShopSandboxSheetModal::OnClickCancel() {
    if (SandboxStore* store = Store::Sandbox()) store->Cancel();
    Close(true);
}

void ShopSandboxSheetModal::OnClickFail() {
    if (SandboxStore* store = Store::Sandbox()) store->Fail();
    Close(true);
}

// Leaving the sheet without a button must still answer the store, or the purchase would go on
// waiting.
void ShopSandboxSheetModal::CloseCallBack() {
    if (SandboxStore* store = Store::Sandbox()) store->Cancel();
}
