/*
 * Plays the part of a store against a ledger file. Initialize loads the catalogue and the ledger
 * and has to come before a purchase; InitiatePurchase then opens the one payment sheet, and Pay,
 * Cancel or Fail answers it. Pay adds a transaction to the ledger, writes the file and reports the
 * delivery, while ConfirmPendingPurchase marks the transaction and writes the file again. Results
 * reach the program as events through Report, and the ledger in memory decides what is still
 * pending.
 */
#include "engine/platform/SandboxStore.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoragePaths.h"

std::string SandboxStore::LedgerPath() const { return _folder + "/" + LEDGER_FILE; }

void SandboxStore::Initialize(const std::vector<StoreProductDefinition>& products) {
    // The flag is cleared before the report, so only one call fails and the next goes through.
    if (_failInitialize) {
        _failInitialize = false;
        Report({StoreEvent::Type::InitializeFailed, {}, StorePurchaseFailure::Unknown, "the sandbox store is unavailable"});
        return;
    }
    _catalogue = products;
    _sheet.reset();   // a sheet of the program's last start has nobody waiting for it
    // The folder is settled here, so a data directory changed later counts only from the next
    // Initialize.
    _folder = _fixedFolder.empty() ? StoragePaths::DataDir() : _fixedFolder;
    ReadLedger();
    _initialized = true;
    Report({StoreEvent::Type::Initialized, {}, StorePurchaseFailure::Unknown, ""});
    // Initialized is reported first, so the program hears of the store before its old purchases.
    // The catalogue has to be set by now, as Delivery looks up the price in it.
    for (const Transaction& t : _ledger)
        if (!t.confirmed) Report({StoreEvent::Type::PurchaseDelivered, Delivery(t), StorePurchaseFailure::Unknown, ""});
}

// The pointer leads into the catalogue and holds only until Initialize replaces that.
const StoreProductDefinition* SandboxStore::Find(const std::string& id) const {
    for (const StoreProductDefinition& p : _catalogue)
        if (p.id == id) return &p;
    return nullptr;
}

std::optional<StoreProduct> SandboxStore::Product(const std::string& id) const {
    const StoreProductDefinition* p = _initialized ? Find(id) : nullptr;
    if (!p) return std::nullopt;
    return StoreProduct{p->id, p->sandboxPrice, true, "", ""};
}

std::vector<StoreProduct> SandboxStore::Products() const {
    std::vector<StoreProduct> out;
    if (!_initialized) return out;
    for (const StoreProductDefinition& p : _catalogue) out.push_back({p.id, p.sandboxPrice, true, "", ""});
    return out;
}

// A transaction outlives its product's place in the catalogue: one no longer listed is still
// delivered, with an empty price and marked as not available to purchase.
StoreProduct SandboxStore::Delivery(const Transaction& t) const {
    const StoreProductDefinition* p = Find(t.product);
    return {t.product, p ? p->sandboxPrice : "", p != nullptr, t.id,
            nlohmann::json{{"Store", "sandbox"}, {"TransactionID", t.id}, {"Payload", t.product}}.dump()};
}

std::vector<StoreProduct> SandboxStore::PendingPurchases() const {
    std::vector<StoreProduct> out;
    if (!_initialized) return out;
    for (const Transaction& t : _ledger)
        if (!t.confirmed) out.push_back(Delivery(t));
    return out;
}

void SandboxStore::InitiatePurchase(const std::string& id, const std::string&) {
    auto fail = [&](StorePurchaseFailure reason) {
        Report({StoreEvent::Type::PurchaseFailed, {id, "", false, "", ""}, reason, ""});
    };
    if (!_initialized) return fail(StorePurchaseFailure::PurchasingUnavailable);
    const StoreProductDefinition* p = Find(id);
    if (!p) return fail(StorePurchaseFailure::ProductUnavailable);
    // One sheet at a time, even when the second request is for the same product.
    if (_sheet) return fail(StorePurchaseFailure::ExistingPurchasePending);
    // Set before the presenter is called, so that a presenter answering at once through Pay,
    // Cancel or Fail finds the sheet open.
    _sheet = id;
    Log::Line("sandbox store: payment sheet for " + id);
    if (sheetPresenter) sheetPresenter({p->id, p->sandboxPrice, true, "", ""});
}

std::string SandboxStore::Pay(const std::string& id) {
    if (!_initialized) return "the store is not initialised";
    if (!Find(id)) return "the store sells no product \"" + id + "\"";
    if (_sheet && *_sheet != id) return "the payment sheet open is for " + *_sheet + ", not " + id;
    _sheet.reset();
    // With _next at 5 the id is "sandbox-5" and _next becomes 6. The new number goes into the
    // ledger file too, so numbering carries on after a restart.
    Transaction t{"sandbox-" + std::to_string(_next++), id, false};
    _ledger.push_back(t);
    ++_purchases;
    WriteLedger();   // paid is paid: written down before it is delivered
    Log::Line("sandbox store: paid " + id + " as " + t.id);
    Report({StoreEvent::Type::PurchaseDelivered, Delivery(t), StorePurchaseFailure::Unknown, ""});
    return "";
}

bool SandboxStore::Cancel() {
    if (!_sheet) return false;
    // Copied out first, because the reset destroys the string the event needs.
    const std::string id = *_sheet;
    _sheet.reset();
    Report({StoreEvent::Type::PurchaseFailed, {id, "", true, "", ""}, StorePurchaseFailure::UserCancelled, ""});
    return true;
}

bool SandboxStore::Fail() {
    if (!_sheet) return false;
    const std::string id = *_sheet;
    _sheet.reset();
    Report({StoreEvent::Type::PurchaseFailed, {id, "", true, "", ""}, StorePurchaseFailure::PaymentDeclined, ""});
    return true;
}

// Goes by position in the ledger: with one pending entry followed by two confirmed ones, the first
// and the third are delivered and the count is 2. An entry both pending and last is delivered
// once.
int SandboxStore::Redeliver() {
    int count = 0;
    for (size_t i = 0; i < _ledger.size(); ++i)
        if (!_ledger[i].confirmed || i + 1 == _ledger.size()) {
            Report({StoreEvent::Type::PurchaseDelivered, Delivery(_ledger[i]), StorePurchaseFailure::Unknown, ""});
            ++count;
        }
    return count;
}

bool SandboxStore::ConfirmPendingPurchase(const std::string& transactionId) {
    // Refused before the ledger is touched, so an offline purchase stays pending and can be
    // confirmed later.
    if (!_initialized || !_online) return false;
    auto it = std::find_if(_ledger.begin(), _ledger.end(), [&](const Transaction& t) { return t.id == transactionId; });
    if (it == _ledger.end()) return false;
    // Confirming twice succeeds without counting or writing again; Redeliver can bring back a
    // purchase that was already confirmed.
    if (it->confirmed) return true;
    it->confirmed = true;
    ++_confirms;
    // The oldest confirmed ones go; pending ones always stay.
    size_t confirmed = size_t(
        std::count_if(_ledger.begin(), _ledger.end(), [](const Transaction& t) { return t.confirmed; }));
    // Walks from the oldest entry: with 101 confirmed ones the first of them goes, 100 remain and
    // the loop ends. The last entry is spared even when confirmed, since Redeliver repeats it.
    // erase returns the following position, so at advances only when nothing was erased.
    for (auto at = _ledger.begin(); confirmed > KEPT_CONFIRMED && at != _ledger.end();)
        if (at->confirmed && at + 1 != _ledger.end()) {
            at = _ledger.erase(at);
            --confirmed;
        } else {
            ++at;
        }
    return WriteLedger();
}

SandboxStore::LedgerFile SandboxStore::ReadLedgerFile(const std::string& path) {
    LedgerFile file;
    if (!AtomicFile::IsReplaceable(path)) return file;
    std::vector<uint8_t> bytes;
    try {
        bytes = AtomicFile::ReadAll(path);
    } catch (const std::system_error&) {
        return file;   // no ledger yet
    }
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so falls into the branch below.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object() || !json.contains("transactions") || !json["transactions"].is_array()) {
        Log::Line("sandbox store: the ledger " + path + " does not read; starting an empty one");
        return file;
    }
    file.next = json.value("next", int64_t(1));
    for (const auto& entry : json["transactions"]) {
        if (!entry.is_object()) continue;
        Transaction t{entry.value("id", std::string()), entry.value("product", std::string()),
                      entry.value("confirmed", false)};
        // An entry without an id is dropped, as no confirmation could name it.
        if (!t.id.empty()) file.transactions.push_back(std::move(t));
    }
    // The next number is at least one above the count of entries: a file with three transactions
    // and no "next" gives 4 instead of 1.
    file.next = std::max<int64_t>(file.next, int64_t(file.transactions.size()) + 1);
    return file;
}

void SandboxStore::ReadLedger() {
    LedgerFile file = ReadLedgerFile(LedgerPath());
    _ledger = std::move(file.transactions);
    _next = file.next;
}

bool SandboxStore::WriteLedger() {
    nlohmann::json list = nlohmann::json::array();
    for (const Transaction& t : _ledger) list.push_back({{"id", t.id}, {"product", t.product}, {"confirmed", t.confirmed}});
    const std::string text = nlohmann::json{{"next", _next}, {"transactions", list}}.dump(1);
    try {
        AtomicFile::Write(LedgerPath(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        return true;
    } catch (const std::system_error& e) {
        Log::Line(std::string("sandbox store: the ledger was not written: ") + e.what());
        return false;
    }
}
