#pragma once
// In-app purchases: a store's catalogue of products with their prices in the player's currency,
// a purchase started on request and ended by the store (delivered, or failed with a reason), and
// the confirmation the program gives once it has granted what was bought. Until confirmed, a
// delivered purchase stays pending at the store and is delivered again at the next start, so
// a program that stops between the payment and the grant loses nothing.
//
// The store in use is owned here and starts as the sandbox (SandboxStore), whose payment sheet
// scripts and tests answer; a phone build sets its platform's store with SetDevice.
//
// A store may report from any thread: its events wait in a queue, oldest first, until the main
// thread takes them.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SandboxStore;

enum class StoreProductType { Consumable, NonConsumable, Subscription };

// A product as the program declares it: its own id, and the ids it has in each store.
struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    std::string appleId;
    std::string googlePlayId;
    std::string sandboxPrice;   // the sandbox's price label, "¥100"
};

// A product as the store knows it; a delivered purchase carries its transaction.
struct StoreProduct {
    std::string id;
    std::string localizedPrice;
    bool availableToPurchase = false;
    std::string transactionId;
    std::string receipt;
};

// Why a purchase ended without delivery.
enum class StorePurchaseFailure {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

struct StoreEvent {
    enum class Type { Initialized, InitializeFailed, PurchaseDelivered, PurchaseFailed };
    Type type = Type::Initialized;
    StoreProduct product;   // the purchase's
    StorePurchaseFailure reason = StorePurchaseFailure::Unknown;
    std::string message;   // why initialisation failed

    static const char* Name(Type type);
};

class StoreService {
public:
    virtual ~StoreService() = default;
    // Reads the catalogue; reports Initialized, then PurchaseDelivered for every purchase still
    // pending from before, or InitializeFailed.
    virtual void Initialize(const std::vector<StoreProductDefinition>& products) = 0;
    virtual bool IsInitialized() const = 0;
    // Catalogue lookups, empty before initialisation.
    virtual std::optional<StoreProduct> Product(const std::string& id) const = 0;
    virtual std::vector<StoreProduct> Products() const = 0;
    // Delivered purchases that were not confirmed yet.
    virtual std::vector<StoreProduct> PendingPurchases() const = 0;
    virtual bool IsNetworkAvailable() const = 0;
    // Starts a purchase; ends with PurchaseDelivered or PurchaseFailed.
    virtual void InitiatePurchase(const std::string& id, const std::string& payload) = 0;
    // The goods of the transaction were granted: the store forgets it. False when it could not
    // be told (offline); the purchase then stays pending.
    virtual bool ConfirmPendingPurchase(const std::string& transactionId) = 0;

    // Any thread.
    void Report(StoreEvent event);
    // The events reported since the last call, oldest first; main thread.
    std::vector<StoreEvent> TakeEvents();

private:
    std::mutex _mutex;
    std::vector<StoreEvent> _events;
};

class Store {
public:
    static StoreService& Device();
    // Sets the store in use; null puts a fresh sandbox in place.
    static void SetDevice(std::unique_ptr<StoreService> device);
    // The store in use when it is the sandbox; else null.
    static SandboxStore* Sandbox();
    // A fresh sandbox (one of the engine's global resets).
    static void Reset() { SetDevice(nullptr); }
};
