// The sandbox store keeps what was paid in its ledger file until it is confirmed: a new store
// on the same folder (the next start) delivers it again; a confirmed one is not, unless the
// store is told to repeat itself.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/SandboxStore.h"
#include "tests/support/TempDataDir.h"

namespace {
const std::vector<StoreProductDefinition> CATALOGUE = {{"a", StoreProductType::Consumable, "", "", "¥100"},
                                                       {"b", StoreProductType::Consumable, "", "", "¥500"}};

// Keeps the deliveries and drops other events from the batch taken. The list returned by
// TakeEvents lives until the loop ends.
std::vector<StoreEvent> Delivered(StoreService& store) {
    std::vector<StoreEvent> out;
    for (StoreEvent& e : store.TakeEvents())
        if (e.type == StoreEvent::Type::PurchaseDelivered) out.push_back(e);
    return out;
}
}   // namespace

TEST(SandboxStore, APaidPurchaseIsDeliveredAgainUntilConfirmed) {
    // Declared before the stores, so the folder outlives them and all three work on the same
    // ledger.
    TempDataDir data{"sandbox"};
    std::string transaction;
    {
        SandboxStore store;
        store.Initialize(CATALOGUE);
        EXPECT_EQ(store.Product("a")->localizedPrice, "¥100");
        store.InitiatePurchase("a", "");
        // The sheet for product a is still open, so this second request fails, and its failure is
        // the last event taken.
        store.InitiatePurchase("b", "");
        auto events = store.TakeEvents();
        ASSERT_EQ(events.back().type, StoreEvent::Type::PurchaseFailed);
        EXPECT_EQ(events.back().reason, StorePurchaseFailure::ExistingPurchasePending) << "one sheet at a time";
        ASSERT_EQ(store.Pay("a"), "");
        auto delivered = Delivered(store);
        ASSERT_EQ(delivered.size(), 1u);
        // Kept outside the block to compare with what the next store delivers after this one is
        // gone.
        transaction = delivered[0].product.transactionId;
        EXPECT_FALSE(delivered[0].product.receipt.empty());
    }   // stopped before the confirmation
    {
        SandboxStore store;
        store.Initialize(CATALOGUE);
        auto delivered = Delivered(store);
        ASSERT_EQ(delivered.size(), 1u) << "the next start delivers it again";
        EXPECT_EQ(delivered[0].product.transactionId, transaction);
        store.SetOnline(false);
        // A confirmation that fails leaves the purchase pending, so the same id can be confirmed
        // once the store is online again.
        EXPECT_FALSE(store.ConfirmPendingPurchase(transaction)) << "offline the store does not hear it";
        store.SetOnline(true);
        EXPECT_TRUE(store.ConfirmPendingPurchase(transaction));
        EXPECT_TRUE(store.PendingPurchases().empty());
        EXPECT_EQ(store.Redeliver(), 1) << "a store repeating itself sends the last one anyway";
    }
    SandboxStore store;
    store.Initialize(CATALOGUE);
    EXPECT_TRUE(Delivered(store).empty()) << "confirmed stays confirmed";
    ASSERT_EQ(store.Pay("b"), "") << "with no sheet open the store delivers of its own accord";
    auto delivered = Delivered(store);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_NE(delivered[0].product.transactionId, transaction) << "every payment is a transaction of its own";
    // Product c is not in CATALOGUE, so its payment must not end like those of a and b.
    EXPECT_NE(store.Pay("c"), "");
}

TEST(SandboxStore, ADamagedLedgerStartsEmpty) {
    TempDataDir data{"sandbox"};
    // The text is cut off in the middle of a value, so it does not parse. The temporary stream
    // closes at the end of this statement, which writes the text out before the store opens the
    // file.
    std::ofstream(data.String() + "/" + SandboxStore::LEDGER_FILE) << "{\"transactions\": [tru";
    SandboxStore store;
    store.Initialize(CATALOGUE);
    EXPECT_TRUE(store.Ledger().empty());
    EXPECT_EQ(store.Pay("a"), "");
    EXPECT_EQ(store.Ledger().size(), 1u);
}
