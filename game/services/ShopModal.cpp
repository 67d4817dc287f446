/*
 * Runs the shop dialog from opening to purchase. Open and OpenCoin choose the first row and
 * activate the dialog; OnEnable then renews the texts and schedules the move to that row. A press
 * arrives from ShopItemModal as a row number and splits three ways: the ad and the exchanges go on
 * to ShopConfirmModal, while a gold pack goes to the Purchaser under the busy overlay. The
 * purchaser's callbacks take the overlay away again. Row numbers, product numbers and confirmation
 * indexes are three different scales, converted here.
 */
#include "game/services/ShopModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingModal.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/NativeMessenger.h"
#include "game/services/Purchaser.h"
#include "game/services/ShopConfirmModal.h"
#include "game/services/ShopItemModal.h"
#include "game/services/ShopSandboxSheetModal.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{680, 960};
constexpr glm::vec2 ROW{600, 140};

// The busy overlay of a purchase: it catches every touch on the shop and turns a flower.
void BuildLoading() {
    // An overlay that already exists is kept, so building the shop again does not stack a second
    // one.
    if (LoadingModal::InstanceOrNull() || !DialogKit::Container()) return;
    RectTransform* rt = RectTransform::Create("LoadingModal", DialogKit::Container());
    rt->Stretch();
    rt->gameObject()->AddComponent<Image>()->color = Rgb(20, 30, 40, 60);
    auto* loading = rt->gameObject()->AddComponent<LoadingModal>();
    loading->_image = Node("Image", rt->gameObject(), CENTER, CENTER, {120, 120}, {0, 0})->gameObject();
    Picture(loading->_image, "flower")->raycastTarget = false;
}

void HideLoading() {
    if (LoadingModal* loading = LoadingModal::InstanceOrNull()) loading->Disable();
}

void OpenPage(const std::string& url) {
    Log::Line("open page " + url);
    UrlOpener::Device().Open(url);
}
}   // namespace

std::string ShopModal::ProductOf(int row) {
    // Row 1 gives ItemId(0), row 2 gives ItemId(1) and so on. The empty string for other rows
    // makes OnClickItem stop before it reaches the store.
    return row >= 1 && row <= Purchaser::ITEM_COUNT ? Purchaser::ItemId(row - 1) : "";
}

std::string ShopModal::RefundPage(int lang) {
    // The three Chinese settings share one page, and languages without a case of their own get the
    // English one.
    switch (lang) {
        case SystemLanguage::Japanese: return "https://support.google.com/googleplay/answer/2479637?hl=ja";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return "https://support.google.com/googleplay/answer/2479637?hl=zh-Hant";
        default: return "https://support.google.com/googleplay/answer/2479637?hl=en";
    }
}

ShopModal* ShopModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* modal = DialogKit::Attach<ShopModal>(shell);
    SceneObject* frame = shell.frame;
    LocalizedText::Bind(shell.title, "obj_shop_tab");

    auto*
        list = Node("LoopListView", frame, TOP, TOP, {ROW.x + 20, 600}, {0, -110})->gameObject()->AddComponent<ScrollList>();
    list->direction = ScrollList::Direction::Vertical;
    list->itemSize = ITEM_SIZE;
    // The template and the button listeners keep raw pointers to the dialog and the list, so both
    // must outlive the cards built from them.
    list->itemTemplate = [modal, list](SceneObject* content) {
        return ShopItemModal::Build(content, ROW, modal, list)->gameObject();
    };
    // The list asks here for the card of an index. A missing item is passed back as null without
    // being filled.
    list->onGetItemByIndex = [](ScrollList& l, int index) {
        SceneObject* item = l.NewListItem();
        if (auto* row = item ? item->GetComponent<ShopItemModal>() : nullptr) row->SetItemData(index);
        return item;
    };
    modal->_loopListView = list;

    modal->_buyText = Paragraph(Node("BuyText", frame, TOP, TOP, {600, 60}, {0, -720})->gameObject(), "", 28,
                                TextAnchor::MiddleCenter);
    modal->_henkinButton = TextButton("HenkinButton", frame, BOTTOM, {-150, 80}, {270, 80}, "button_blue", "",
                                      [modal] { modal->Henkin(); });
    modal->_refundText = CaptionOf(modal->_henkinButton);
    modal->_tokuteiButton = TextButton("TokuteiButton", frame, BOTTOM, {150, 80}, {270, 80}, "button_gray", "",
                                       [modal] { modal->Tokutei(); });
    LocalizedText::Bind(CaptionOf(modal->_tokuteiButton), "tokutei");
    SceneObject* tab = TextButton("ObjTab", frame, TOP_RIGHT, {-100, -62}, {160, 60}, "button_orange", "",
                                  [modal] { modal->OnClickObjTab(); });
    LocalizedText::Bind(CaptionOf(tab), "shop_obj_tab");

    modal->_confirmModal = ShopConfirmModal::Build(modal);
    BuildLoading();
    ShopSandboxSheetModal::Build();
    return modal;
}

void ShopModal::Start() {
    // SetFirstIndex may have filled the list already; whichever of the two runs first sets the
    // count, and the other leaves it alone.
    if (_loopListView && _loopListView->ItemCount() == 0) _loopListView->SetListItemCount(LIST_SIZE);
}

void ShopModal::Open() {
    // Set before the activation, because OnEnable schedules the move that reads it.
    _firstIndex = AD_ROW;
    gameObject()->SetActive(true);
}

void ShopModal::OpenCoin() {
    _firstIndex = SILVER_100000_ROW;
    gameObject()->SetActive(true);
}

void ShopModal::OnEnable() {
    Modal::OnEnable();
    SetText(_buyText, GameManager::GetString("buy_confirm"));
    SetText(_refundText, GameManager::GetString("refund"));
    // The legal notice button is shown for Japanese only, and the language is read again at each
    // opening.
    const bool tokutei = PlayerData::Instance()->GetLang() == SystemLanguage::Japanese;
    SetShown(_tokuteiButton, tokutei);
    // Alone, the refund button takes the middle.
    if (_henkinButton) RectTransform::Of(_henkinButton)->anchoredPosition.x = tokutei ? -150.0f : 0.0f;
    // The move comes slightly later than the activation. SetFirstIndex fills an empty list itself,
    // so it does not depend on Start having run.
    Schedule("SetFirstIndex", 0.01f, &ShopModal::SetFirstIndex);
    // Clearing the flag lets LateUpdate refresh the prices once for this opening. The refresh
    // below redraws the titles at once, in case the language has changed since the cards were
    // filled.
    _pricesReady = false;
    if (_loopListView) _loopListView->RefreshAllShownItems();
}

void ShopModal::SetFirstIndex() {
    if (!_loopListView) return;
    // There must be items before the list can move to one.
    if (_loopListView->ItemCount() == 0) _loopListView->SetListItemCount(LIST_SIZE);
    _loopListView->MovePanelToItemIndex(_firstIndex);
}

void ShopModal::LateUpdate() {
    Carousel::ScaleShownItems<ShopItemModal>(_loopListView);
    // The prices come once the store is ready; until then the rows show the placeholder.
    Purchaser* purchaser = Purchaser::InstanceOrNull();
    // The flag goes up with the first refresh, so the rows are not rebuilt on every later frame.
    if (!_pricesReady && purchaser && purchaser->IsInitialized() && _loopListView) {
        _pricesReady = true;
        _loopListView->RefreshAllShownItems();
    }
}

// Takes ShopConfirmModal's index (-1, 6 or 7), not the row. The shop closes first, and Create gets
// the index before the confirmation is activated, so it does not appear with the contents of an
// earlier offer.
void ShopModal::Confirm(int no) {
    if (!_confirmModal) return;
    Close(true);
    _confirmModal->Create(no);
    _confirmModal->gameObject()->SetActive(true);
}

void ShopModal::OnClickItem(int row) {
    if (row == AD_ROW) {
        // Checked before the confirmation opens, so the player is not asked to confirm an ad that
        // cannot be played yet.
        if (!AdManager::IsLoaded()) {
            NativeMessenger::ShowToast(GameManager::GetString("movie_wait"));
            return;
        }
        return Confirm(ShopConfirmModal::AD);
    }
    if (row == SILVER_100000_ROW || row == SILVER_1000_ROW) {
        const int no = row == SILVER_100000_ROW ? ShopConfirmModal::SILVER_100000 : ShopConfirmModal::SILVER_1000;
        int gold = 0, silver = 0;
        // The result can be ignored because both indexes are known to Exchange. Row 7 becomes
        // index 6 at 4,000 gold: a player with 3,999 sees the price shake and stays in the shop,
        // one with exactly 4,000 goes on to confirm.
        ShopConfirmModal::Exchange(no, gold, silver);
        if (PlayerData::Instance()->GetGold() < gold) {
            // The card may not be among the shown items, so each step down to the animation allows
            // for null; the exchange is refused either way.
            SceneObject* shown = _loopListView ? _loopListView->GetShownItemByIndex(row) : nullptr;
            auto* item = shown ? shown->GetComponent<ShopItemModal>() : nullptr;
            if (auto* shake = item && item->_priceText ? item->_priceText->GetComponent<TextAnimation>() : nullptr)
                shake->Error();
            return;
        }
        return Confirm(no);
    }
    const std::string product = ProductOf(row);
    Purchaser* purchaser = Purchaser::InstanceOrNull();
    if (product.empty() || !purchaser) return;
    // The overlay goes up before the purchase starts. Raised afterwards, it could cover the shop
    // again if an answer had already come during the call.
    if (LoadingModal* loading = LoadingModal::InstanceOrNull()) loading->Enable();
    // Both callbacks capture this dialog, so the object must stay alive until the store has
    // answered, even if it is hidden by then.
    const BuyFailureReason reason = purchaser->BuyProductID(
        product, [this](const StoreProduct& p) { CallBack(p); },
        [this](const StoreProduct& p, StorePurchaseFailure why) { FailedCallBack(p, why); });
    // Not started: the overlay goes by itself. Only a purchase still open is worth a word.
    if (reason == BuyFailureReason::PurchaseInProgress) NativeMessenger::ShowToast(GameManager::GetString("buy_busy"));
}

void ShopModal::CallBack(const StoreProduct&) {
    // The purchaser has granted it (credited, saved, confirmed).
    HideLoading();
    // The answer can arrive when the shop is no longer shown, and then there is nothing to close.
    if (IsShown()) Close(false);
}

void ShopModal::FailedCallBack(const StoreProduct&, StorePurchaseFailure reason) {
    // The overlay goes for any failure, since it would otherwise keep blocking touches. Only a
    // cancelled purchase brings a message here.
    HideLoading();
    if (reason == StorePurchaseFailure::UserCancelled) NativeMessenger::ShowToast(GameManager::GetString("buy_cancel"));
}

void ShopModal::Tokutei() { OpenPage(LEGAL_NOTICE_URL); }

// The language is looked up at the press, so the page follows the current setting.
void ShopModal::Henkin() { OpenPage(RefundPage(PlayerData::Instance()->GetLang())); }

void ShopModal::OnClickObjTab() {
    Log::Line("OnClickObjTab");
    Close(true);
    DialogKit::Open(_objModal);
}
