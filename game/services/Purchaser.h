#pragma once
// The one wrapper around the store (engine/platform/Store): initialises it with the game's
// products, starts purchases, and grants what was bought.
//
// Every purchase the store delivers is granted by its transaction id through the ledger kept in
// the player record (`_grantedTransactionIds`): the gold is credited, the id written down and
// the record saved, and only then is the store told (confirmed). A transaction already in the
// ledger is only confirmed again, never credited twice: the store may deliver it once more (a
// confirmation that did not reach it, a restart in between), and a purchase delivered while no
// purchase of the game is in progress (paid before a crash, approved late) is granted all the
// same. What is not confirmed stays pending at the store, which delivers it again at the next
// start. One purchase at a time: a second one is refused while the first is open.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SingletonComponent.h"
#include "engine/platform/Store.h"

class PlayerData;

struct PurchaseProduct {
    std::string id;          // the game's own, "item_0"
    std::string name;        // the sandbox's label of it
    std::string AppleName;   // the ids in the two stores
    std::string GooglePlayName;
    std::string sandboxPrice;
};

enum class BuyFailureReason {
    None = 0,
    NotInitialization = 1,
    Initializing = 2,
    UnknownItem = 3,
    NotReceiveMessage = 4,
    NetworkUnavailable = 5,
    NotSupported = 6,
    Unknown = 7,
    PurchaseInProgress = 8,   // another purchase is still open
};

enum class InitializeState { NotInitialization = 0, Initializing = 1, Successful = 2, Failure = 3 };

class Purchaser : public SingletonComponent<Purchaser> {
public:
    using SuccessEvent = std::function<void(const StoreProduct&)>;
    using FailureEvent = std::function<void(const StoreProduct&, StorePurchaseFailure)>;

    static constexpr const char* PRICE_PLACEHOLDER = "···";   // the price before the store answers
    static constexpr int ITEM_COUNT = 6;
    static constexpr int64_t ITEM_GOLD[ITEM_COUNT] = {13100, 5600, 3300, 1250, 550, 100};

    std::vector<PurchaseProduct> ConsumableProducts, NonConsumableProducts, SubscriptionProducts;
    InitializeState InitPurchaseState = InitializeState::NotInitialization;
    std::map<std::string, StoreProduct> PendingProduct;   // by transaction id, not yet confirmed
    SuccessEvent OnPurchaseSuccessResult;
    FailureEvent OnPurchaseFailureResult;

    // The scene's purchaser with the game's six gold packs, on an object of its own.
    static Purchaser* Build();
    // "item_" followed by n.
    static std::string ItemId(int n);
    // The gold a product grants; 0 for any other id.
    static int64_t GoldOf(const std::string& productId);
    // The transaction is in the record's ledger of granted purchases.
    static bool WasGranted(const PlayerData& record, const std::string& transactionId);

    void Initialize();
    bool IsInitialized() const;
    BuyFailureReason BuyProductID(const std::string& productId, SuccessEvent success, FailureEvent failure);
    // A purchase of the game was started and has not ended yet.
    bool IsPurchasing() const { return static_cast<bool>(OnPurchaseSuccessResult); }
    // Tells the store the goods were granted; false when not initialised or offline (the
    // purchase then stays pending and comes again at the next start).
    bool ConfirmPendingPurchase(const StoreProduct& product);
    std::optional<StoreProduct> GetProduct(const std::string& id) const;
    std::vector<StoreProduct> GetProducts() const;
    std::vector<StoreProduct> GetPendingProducts() const;
    // Restoring is for non-consumables on the other phone store; gold packs have nothing to restore.
    BuyFailureReason RestorePurchases(const std::function<void(bool)>& success);
    // The store's price label of a product, or the placeholder until the store is ready.
    std::string PriceText(const std::string& id) const;

protected:
    void Start() override;
    void Update() override;

private:
    void Handle(const StoreEvent& event);
    void ProcessPurchase(const StoreProduct& product);
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason);
    void UpdatePendingProduct(const StoreProduct& product, bool pending);
    // Credits the purchase, writes it in the ledger and saves; false when the save failed.
    bool Grant(const StoreProduct& product);
    void ClearCallbacks();

    std::string _purchasingId;   // the product of the purchase in progress
};
