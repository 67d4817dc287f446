#pragma once
// The store of a program with no platform store: a sandbox of our own that takes no money. A
// purchase opens a payment sheet that is answered by Pay, Cancel or Fail (the window shows the
// sheet as a dialog with those three buttons; scripts and tests answer it themselves). Paid
// purchases are written to a ledger file in the data folder before they are delivered and stay
// there, pending, until the program confirms them, so a program that stops between the payment
// and the grant gets the purchase again at its next start, as it would from a phone's store.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Store.h"

class SandboxStore : public StoreService {
public:
    static constexpr const char* LEDGER_FILE = "store-ledger.json";
    static constexpr size_t KEPT_CONFIRMED = 100;   // confirmed transactions kept in the ledger

    // folder: where the ledger lives; empty: the data folder at the time of Initialize.
    explicit SandboxStore(std::string folder = "") : _fixedFolder(std::move(folder)) {}

    void Initialize(const std::vector<StoreProductDefinition>& products) override;
    bool IsInitialized() const override { return _initialized; }
    std::optional<StoreProduct> Product(const std::string& id) const override;
    std::vector<StoreProduct> Products() const override;
    std::vector<StoreProduct> PendingPurchases() const override;
    bool IsNetworkAvailable() const override { return _online; }
    void InitiatePurchase(const std::string& id, const std::string& payload) override;
    bool ConfirmPendingPurchase(const std::string& transactionId) override;

    // The product whose sheet is open; none when no sheet is.
    const std::optional<std::string>& OpenSheet() const { return _sheet; }
    // Told when a sheet opens (the window shows it).
    std::function<void(const StoreProduct&)> sheetPresenter;

    // The sheet of product id is paid: the purchase is written down, then delivered. With no
    // sheet open the store delivers a purchase of its own accord (bought outside the program, or
    // approved late). What went wrong, or "" (an unknown product, a sheet open for another).
    std::string Pay(const std::string& id);
    // The open sheet is closed by the player (UserCancelled) or fails (PaymentDeclined); false
    // when none is open.
    bool Cancel();
    bool Fail();
    // Delivers again every pending purchase and the last delivered one, even when it was
    // confirmed (as a store that repeats itself would); the count delivered.
    int Redeliver();
    // Offline, a purchase can start but no confirmation reaches the store.
    void SetOnline(bool online) { _online = online; }
    // The next initialisation fails.
    void FailNextInitialize() { _failInitialize = true; }

    struct Transaction {
        std::string id;
        std::string product;
        bool confirmed = false;
    };
    const std::vector<Transaction>& Ledger() const { return _ledger; }
    // A ledger file as it stands on disk: its transactions, and the number the next one gets.
    // Empty when there is none yet or it does not read (that is logged).
    struct LedgerFile {
        int64_t next = 1;
        std::vector<Transaction> transactions;
    };
    static LedgerFile ReadLedgerFile(const std::string& path);
    int ConfirmCount() const { return _confirms; }
    int PurchaseCount() const { return _purchases; }
    std::string LedgerPath() const;

private:
    const StoreProductDefinition* Find(const std::string& id) const;
    StoreProduct Delivery(const Transaction& t) const;
    void ReadLedger();
    bool WriteLedger();

    std::string _fixedFolder;
    std::string _folder;
    std::vector<StoreProductDefinition> _catalogue;
    std::vector<Transaction> _ledger;
    int64_t _next = 1;
    std::optional<std::string> _sheet;
    bool _initialized = false;
    bool _online = true;
    bool _failInitialize = false;
    int _confirms = 0;
    int _purchases = 0;
};
