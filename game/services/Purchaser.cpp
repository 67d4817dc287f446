/*
 * Registers the products with the store, starts purchases, and turns the store's queued events
 * into gold, callbacks and confirmations. Update drains the queue into Handle, which sets the
 * initialisation state or passes the event to ProcessPurchase or OnPurchaseFailed. BuyProductID
 * keeps two callbacks and a product id until an outcome clears them; a set success callback is
 * what marks a purchase as open. Initialisation must have succeeded before buying, confirming or
 * product queries can work.
 */
#include "game/services/Purchaser.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SandboxStore.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/NativeMessenger.h"
#include "game/services/PlatformInfo.h"

namespace {
// The sandbox's prices, in yen as on the game's home store.
constexpr const char* SANDBOX_PRICES[Purchaser::ITEM_COUNT] = {"¥9,800", "¥4,400", "¥2,700", "¥1,100", "¥500", "¥100"};
}   // namespace

std::string Purchaser::ItemId(int n) { return "item_" + std::to_string(n); }

int64_t Purchaser::GoldOf(const std::string& productId) {
    // Ids are compared whole: item_3 gives 1250, while item_6 or item_03 matches nothing and gives
    // 0.
    for (int n = 0; n < ITEM_COUNT; ++n)
        if (productId == ItemId(n)) return ITEM_GOLD[n];
    return 0;
}

bool Purchaser::WasGranted(const PlayerData& record, const std::string& transactionId) {
    const auto& ledger = record._grantedTransactionIds;
    return std::find(ledger.begin(), ledger.end(), transactionId) != ledger.end();
}

Purchaser* Purchaser::Build() {
    auto* purchaser = SceneObject::Create("Purchaser")->AddComponent<Purchaser>();
    // One index ties a pack's id, store names, sandbox price and gold together: n = 3 gives
    // item_3, gold_3, ¥1,100 and 1250 gold. Reordering one array alone would pair a pack's gold
    // with another's price.
    for (int n = 0; n < ITEM_COUNT; ++n)
        purchaser->ConsumableProducts.push_back(
            {ItemId(n), ItemId(n), "hopisle.gold." + std::to_string(n), "gold_" + std::to_string(n), SANDBOX_PRICES[n]});
    return purchaser;
}

void Purchaser::Start() { Initialize(); }

void Purchaser::Initialize() {
    // Does nothing once the store is ready; in any other state it starts over with an empty
    // pending map.
    if (IsInitialized()) return;
    InitPurchaseState = InitializeState::Initializing;
    PendingProduct.clear();
    std::vector<StoreProductDefinition> definitions;
    auto add = [&](const std::vector<PurchaseProduct>& list, StoreProductType type) {
        for (const PurchaseProduct& p : list) {
            if (!p.GooglePlayName.empty()) Log::Line("iap product.GooglePlayName " + p.GooglePlayName);
            definitions.push_back({p.id, type, p.AppleName, p.GooglePlayName, p.sandboxPrice});
        }
    };
    add(ConsumableProducts, StoreProductType::Consumable);
    add(NonConsumableProducts, StoreProductType::NonConsumable);
    add(SubscriptionProducts, StoreProductType::Subscription);
    // The result arrives as an event that Update takes later, so the state is still Initializing
    // when this returns.
    Store::Device().Initialize(definitions);
}

bool Purchaser::IsInitialized() const {
    // Both sides must agree: a store that is ready before Update has taken its event does not
    // count yet.
    return InitPurchaseState == InitializeState::Successful && Store::Device().IsInitialized();
}

void Purchaser::Update() {
    for (const StoreEvent& event : Store::Device().TakeEvents()) Handle(event);
}

void Purchaser::Handle(const StoreEvent& event) {
    switch (event.type) {
        case StoreEvent::Type::Initialized:
            InitPurchaseState = InitializeState::Successful;
            Log::Line("iap 課金 OnInitialized ");
            break;
        case StoreEvent::Type::InitializeFailed:
            InitPurchaseState = InitializeState::Failure;
            Log::Line("iap 課金 OnInitializeFailed " + event.message);
            break;
        case StoreEvent::Type::PurchaseDelivered: ProcessPurchase(event.product); break;
        case StoreEvent::Type::PurchaseFailed: OnPurchaseFailed(event.product, event.reason); break;
    }
}

BuyFailureReason Purchaser::BuyProductID(const std::string& productId, SuccessEvent success, FailureEvent failure) {
    Log::Line("iap BuyProductID " + productId);
    // Both callbacks are required because ProcessPurchase calls them untested, and IsPurchasing
    // reads the success one: an empty one would make an open purchase look closed.
    if (!success || !failure) {
        Log::Line("iapコールバックが通知できない場合は何もしない ");
        return BuyFailureReason::NotReceiveMessage;
    }
    if (!IsInitialized()) {
        switch (InitPurchaseState) {
            case InitializeState::NotInitialization:
            case InitializeState::Failure:
                Log::Line("iap  InitializeState.Failure");
                return BuyFailureReason::NotInitialization;
            case InitializeState::Initializing:
                Log::Line("iap  InitializeState.Initializing");
                return BuyFailureReason::Initializing;
            default: return BuyFailureReason::Unknown;
        }
    }
    // Refusing here keeps the first purchase's callbacks and id from being overwritten.
    if (IsPurchasing()) {
        Log::Line("iap a purchase of " + _purchasingId + " is still open");
        return BuyFailureReason::PurchaseInProgress;
    }
    const std::optional<StoreProduct> product = GetProduct(productId);
    if (!product || !product->availableToPurchase) return BuyFailureReason::UnknownItem;
    if (!Store::Device().IsNetworkAvailable()) return BuyFailureReason::NetworkUnavailable;
    // Stored before the store is called, so that an outcome finds its callbacks and product id in
    // place.
    OnPurchaseSuccessResult = std::move(success);
    OnPurchaseFailureResult = std::move(failure);
    _purchasingId = productId;
    Log::Line("iap  StoreController.InitiatePurchase");
    Store::Device().InitiatePurchase(productId, PlatformInfo::isAndroid ? productId : "");
    return BuyFailureReason::None;
}

void Purchaser::ClearCallbacks() {
    OnPurchaseSuccessResult = nullptr;
    OnPurchaseFailureResult = nullptr;
    _purchasingId.clear();
}

void Purchaser::UpdatePendingProduct(const StoreProduct& product, bool pending) {
    // The transaction id is the map's key, so products without one are left out rather than
    // sharing a single empty entry.
    if (product.receipt.empty() || product.transactionId.empty()) return;
    if (pending) PendingProduct[product.transactionId] = product;
    else PendingProduct.erase(product.transactionId);
}

bool Purchaser::Grant(const StoreProduct& product) {
    PlayerData* record = PlayerData::Instance();
    const int64_t gold = GoldOf(product.id);
    if (gold > 0) {
        // Only one of the two branches runs, so the gold is credited once whether or not the scene
        // has a GameManager.
        if (GameManager* game = GameManager::InstanceOrNull()) game->ShowGold(gold, 1);
        else record->AddGold(gold);
    }
    auto& ledger = record->_grantedTransactionIds;
    // Written even when the product is worth no gold, so that a redelivery of it is recognised as
    // well.
    ledger.push_back(product.transactionId);
    // New ids go to the end, so the oldest are at the front; one id over the limit erases exactly
    // one.
    if (ledger.size() > PlayerData::MAX_GRANTED_TRANSACTIONS)
        ledger.erase(ledger.begin(), ledger.end() - std::ptrdiff_t(PlayerData::MAX_GRANTED_TRANSACTIONS));
    Log::Line("iap granted " + product.id + " " + product.transactionId + " gold " + std::to_string(gold));
    // Saved after both the gold and the ledger have changed, so one save holds the two together.
    return record->Save();
}

void Purchaser::ProcessPurchase(const StoreProduct& product) {
    Log::Line("iap ProcessPurchase " + product.id + " " + product.transactionId);
    UpdatePendingProduct(product, true);
    // Settled before anything is granted or cleared, because ClearCallbacks empties the id it
    // compares with.
    const bool ours = IsPurchasing() && product.id == _purchasingId;
    // Without a transaction id the ledger could not recognise a repeat, so nothing is granted; a
    // caller waiting for this product is told of a failure.
    if (product.id.empty() || product.transactionId.empty()) {
        if (ours) {
            // The callback is copied and the fields cleared before it is called, so it may start a
            // new purchase. Clearing afterwards would wipe the new purchase's callbacks.
            FailureEvent failure = OnPurchaseFailureResult;
            ClearCallbacks();
            failure(product, StorePurchaseFailure::ProductUnavailable);
        }
        return;
    }
    if (WasGranted(*PlayerData::Instance(), product.transactionId)) {
        // Granted before: the store only has to hear it (again). The purchase in progress, if
        // any, is another one and goes on.
        Log::Line("iap already granted " + product.transactionId);
        ConfirmPendingPurchase(product);
        return;
    }
    // Unsaved, the grant is not kept: the store delivers it again at the next start.
    if (Grant(product)) ConfirmPendingPurchase(product);
    // The caller hears of success without waiting for the confirmation, which may be deferred
    // while offline.
    if (ours) {
        SuccessEvent success = OnPurchaseSuccessResult;
        ClearCallbacks();
        success(product);
    } else if (GoldOf(product.id) > 0 && GameManager::InstanceOrNull()) {
        // A delivery that no caller is waiting for has no callback, so a toast tells the player
        // about the gold.
        NativeMessenger::ShowToast(GameManager::GetString("buy_delivered"));
    }
}

void Purchaser::OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) {
    Log::Line("iap  OnPurchaseFailed " + product.id + " " + std::to_string(int(reason)));
    FailureEvent failure = OnPurchaseFailureResult;
    ClearCallbacks();
    // A failure can arrive with no purchase open, and then there is no callback to call.
    if (failure) failure(product, reason);
}

bool Purchaser::ConfirmPendingPurchase(const StoreProduct& product) {
    if (!IsInitialized() || !Store::Device().IsNetworkAvailable()) {
        Log::Line("iap confirm deferred " + product.transactionId);
        return false;
    }
    if (!Store::Device().ConfirmPendingPurchase(product.transactionId)) return false;
    // The local entry goes only after the store has accepted the confirmation; an earlier return
    // leaves it pending.
    UpdatePendingProduct(product, false);
    return true;
}

std::optional<StoreProduct> Purchaser::GetProduct(const std::string& id) const {
    if (!IsInitialized()) return std::nullopt;
    return Store::Device().Product(id);
}

std::vector<StoreProduct> Purchaser::GetProducts() const {
    if (!IsInitialized()) return {};
    return Store::Device().Products();
}

// Asks the store itself rather than reading PendingProduct, which holds only what ProcessPurchase
// has seen since the last Initialize.
std::vector<StoreProduct> Purchaser::GetPendingProducts() const {
    if (!IsInitialized()) return {};
    return Store::Device().PendingPurchases();
}

// The callback is not called; the return value is the whole answer.
BuyFailureReason Purchaser::RestorePurchases(const std::function<void(bool)>&) { return BuyFailureReason::NotSupported; }

std::string Purchaser::PriceText(const std::string& id) const {
    const std::optional<StoreProduct> product = GetProduct(id);
    // A known product whose price label is empty also shows the placeholder, so the button is not
    // left blank.
    if (!product || product->localizedPrice.empty()) return PRICE_PLACEHOLDER;
    return product->localizedPrice;
}
