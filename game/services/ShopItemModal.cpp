/*
 * Lays out one offer card of the shop and routes its press. Build makes the widgets with empty
 * texts; SetItemData then fills them for a row and can be run again on the same card, so it also
 * hides the parts that the row's kind of offer does not use. A press uses the row number stored by
 * the last SetItemData: it either moves the list there or goes to ShopModal, which decides what
 * the offer does.
 */
#include "game/services/ShopItemModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/services/Purchaser.h"
#include "game/services/ShopModal.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

void ShopItemModal::SetItemData(int row) {
    mItemDataIndex = row;
    if (row < 0 || row >= ShopModal::LIST_SIZE) return;
    const bool ad = row == ShopModal::AD_ROW;
    const bool exchange = row == ShopModal::SILVER_100000_ROW || row == ShopModal::SILVER_1000_ROW;
    // Row 0 is the ad, so the numbered pictures and titles run one behind the row: row 1 shows
    // shop_coin_0 and row 7 shows shop_coin_6.
    if (_image) _image->SetSprite(UIManager::ATLAS, ad ? "shop_coin_ad" : "shop_coin_" + std::to_string(row - 1));
    SetText(_titleText, GameManager::GetString(ad ? "shop_ad" : "shop_" + std::to_string(row - 1)));
    SetShown(_adMark, ad);
    SetShown(_priceCoin, exchange);
    std::string price;
    if (row == ShopModal::SILVER_100000_ROW) price = FormatNumber("{0:#,0}", Config::SILVER_PRICE_100000);
    else if (row == ShopModal::SILVER_1000_ROW) price = std::to_string(Config::SILVER_PRICE_1000);
    else if (!ad) {
        // The placeholder covers the time before a purchaser exists. ShopModal refreshes the rows
        // once the store is ready, which runs this again.
        Purchaser* purchaser = Purchaser::InstanceOrNull();
        price = purchaser ? purchaser->PriceText(ShopModal::ProductOf(row)) : Purchaser::PRICE_PLACEHOLDER;
    }
    SetText(_priceText, price);
    SetShown(_priceText, !ad);
}

void ShopItemModal::OnClicked() {
    if (!_loopListView || !_modal) return;
    if (_loopListView->GetNearestItemIndex() != mItemDataIndex) {
        _loopListView->SnapToItemIndex(mItemDataIndex);
        return;
    }
    _modal->OnClickItem(mItemDataIndex);
}

ShopItemModal* ShopItemModal::Build(SceneObject* content, glm::vec2 size, ShopModal* modal, ScrollList* list) {
    SceneObject* item = Node("ItemPrefab", content, CENTER, CENTER, size, {0, 0})->gameObject();
    SceneObject* root = Inset("Content", item, 0, 0, 0, 0)->gameObject();
    Picture(Inset("Card", root, 4, 4, 6, 6)->gameObject(), "frame_panel", true);
    auto* row = item->AddComponent<ShopItemModal>();
    row->_contentRootObj = root;
    row->_modal = modal;
    row->_loopListView = list;
    row->_image = Picture(Node("Image", root, LEFT, CENTER, {116, 116}, {82, 0})->gameObject(), "shop_coin_0");
    // The picture and texts give up their raycasts so that a touch on them reaches the button on
    // the card's root.
    row->_image->raycastTarget = false;
    row->_titleText = Paragraph(Node("TitleText", root, LEFT, LEFT, {250, 110}, {150, 0})->gameObject(), "", 32,
                                TextAnchor::MiddleLeft);
    row->_titleText->raycastTarget = false;
    SceneObject* pill = Node("PriceBg", root, RIGHT, RIGHT, {190, 76}, {-18, 0})->gameObject();
    Picture(pill, "toast_bg", true)->raycastTarget = false;
    row->_priceCoin = Picture(Node("Coin", pill, LEFT, CENTER, {48, 48}, {30, 0})->gameObject(), "coin_gold");
    row->_priceCoin->raycastTarget = false;
    row->_priceText = Label(Inset("PriceText", pill, 52, 14, 4, 4)->gameObject(), "", 32, TextAnchor::MiddleCenter);
    // ShopModal::OnClickItem looks for this component on the price text to signal that the gold
    // falls short of an exchange.
    row->_priceText->gameObject()->AddComponent<TextAnimation>();
    row->_adMark = Picture(Node("AdMark", pill, CENTER, CENTER, {60, 60}, {0, 0})->gameObject(), "icon_ad_play");
    row->_adMark->raycastTarget = false;
    // The whole card is the button.
    root->AddComponent<Image>()->color = glm::vec4(0.0f);
    // The listener holds the component and not a row number, because SetItemData may give the card
    // another row later.
    root->AddComponent<Button>()->onClick.AddListener([row] { row->OnClicked(); });
    return row;
}
