// The shop played headless on the sandbox store: every purchase is credited exactly once across
// restarts, however the store delivers it (twice, after a stop before the credit or before the
// confirmation, with the confirmation failing offline, or with no purchase open); a second
// purchase waits for the first; the exchanges take and give once and refuse when gold is short.
#include <algorithm>
#include <memory>
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/SandboxStore.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/NativeMessenger.h"
#include "game/services/Purchaser.h"
#include "game/services/ShopConfirmModal.h"
#include "game/services/ShopItemModal.h"
#include "game/services/ShopModal.h"
#include "game/services/ShopSandboxSheetModal.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// Start and Restart set the same moment, so a restarted game does not depend on the machine's time
// or on how long the first one ran.
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";
// Row index as OnClickItem takes it. The row after it sells item_4, which the waiting test relies
// on when it presses ITEM_3_ROW + 1.
constexpr int ITEM_3_ROW = 4;   // item_3: 1,250 gold
constexpr int64_t ITEM_3_GOLD = 1250;

// A store that takes the confirmation as the process ending right there: nothing reaches it.
class StopAtConfirmStore : public SandboxStore {
public:
    // The base class is not called, so the sandbox ledger keeps the purchase unconfirmed although
    // the gold is already credited. The restarts do not install this store, so there the
    // confirmation can succeed.
    bool ConfirmPendingPurchase(const std::string&) override { return false; }
};

class ShopScenario : public ScenarioTest {
protected:
    // A returning player with no gold; the record is on the disk before anything is bought.
    static void Start(HeadlessGame& game, int64_t gold = 0) {
        // The record is filled in before the first frames run, so the game loads with these
        // values. ASSERT macros return from the function they stand in, so this helper has to stay
        // void, and a failure here ends Start but not the test that called it.
        game.SetClock(CLOCK);
        OpeningSeen();
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        record->_lv = 30;
        record->_gold = gold;
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
        ASSERT_TRUE(record->Save());
        ASSERT_TRUE(Purchaser::Instance()->IsInitialized());
    }
    // A later start on the same data folder: the record as it was last saved.
    static void Restart(HeadlessGame& game) {
        game.SetClock(CLOCK);
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }
    static ShopModal* Shop() { return DialogKit::Find<ShopModal>(ShopModal::NAME); }
    static ShopConfirmModal* Confirm() { return DialogKit::Find<ShopConfirmModal>(ShopConfirmModal::NAME); }
    static SandboxStore& Sandbox() { return *Store::Sandbox(); }
    // Serves both kinds of row: a gold pack opens the store's payment sheet, an exchange row the
    // confirmation dialog. The frame after the press lets either appear before the test looks for
    // it.
    static void OpenShopAndBuy(HeadlessGame& game, int row) {
        Shop()->Open();
        game.RunSeconds(0.5f);
        Shop()->OnClickItem(row);
        game.RunFrames(1);
    }
    static int Granted(const std::string& transaction) {
        const auto& ledger = PlayerData::Instance()->_grantedTransactionIds;
        // Counting instead of searching makes a transaction entered twice show up as 2 where the
        // test expects 1.
        return int(std::count(ledger.begin(), ledger.end(), transaction));
    }
};
}   // namespace

TEST_F(ShopScenario, EveryPurchaseIsCreditedExactlyOnceAcrossRestarts) {
    enum class Way { DeliveredTwice, StopBeforeCredit, StopBeforeConfirm, ConfirmOffline, NoPurchaseOpen };
    struct Case {
        const char* name;
        Way way;
    };
    for (Case c : {Case{"delivered twice", Way::DeliveredTwice}, Case{"stopped before the credit", Way::StopBeforeCredit},
                   Case{"stopped before the confirmation", Way::StopBeforeConfirm},
                   Case{"confirmation failing offline, retried at the next start", Way::ConfirmOffline},
                   Case{"delivered with no purchase open", Way::NoPurchaseOpen}}) {
        SCOPED_TRACE(c.name);
        // One folder for each case, outside the inner block: the restarts below need the first
        // game's record and ledger, while the next case must begin with neither.
        TempDataDir folder{"shop"};
        {
            HeadlessGame game(folder.String());
            // Installed before Start, because the Purchaser initializes during the frames that
            // Start runs.
            if (c.way == Way::StopBeforeConfirm) Store::SetDevice(std::make_unique<StopAtConfirmStore>());
            Start(game);
            EditorMessageAdapter::ClearShown();
            if (c.way == Way::NoPurchaseOpen) {
                ASSERT_EQ(PlayScript(game, "store pay item_3\n"), "");
                EXPECT_EQ(EditorMessageAdapter::Shown().back(), "ShowToast:" + GameManager::GetString("buy_delivered"));
            } else {
                OpenShopAndBuy(game, ITEM_3_ROW);
                ASSERT_EQ(Sandbox().OpenSheet().value_or(""), "item_3");
                // Offline begins only once the sheet is open, so the payment and the credit still
                // go through and just the confirmation fails.
                if (c.way == Way::ConfirmOffline) {
                    ASSERT_EQ(PlayScript(game, "store offline\n"), "");
                }
                // Pay goes straight to the store instead of through PlayScript, so no frame
                // follows in which the gold could be credited. The balance checks below are
                // skipped for this case; its credit is left to the next start.
                if (c.way == Way::StopBeforeCredit) {
                    ASSERT_EQ(Sandbox().Pay("item_3"), "");   // paid, and the game stops before its next frame
                } else {
                    ASSERT_EQ(PlayScript(game, "store pay item_3\n"), "");
                    EXPECT_FALSE(Shop()->IsShown()) << "a finished purchase closes the shop";
                }
            }
            if (c.way != Way::StopBeforeCredit) {
                EXPECT_EQ(PlayerData::Instance()->GetGold(), ITEM_3_GOLD);
                if (c.way == Way::DeliveredTwice || c.way == Way::NoPurchaseOpen) {
                    ASSERT_EQ(PlayScript(game, "store redeliver\nstore redeliver\n"), "");
                    EXPECT_EQ(PlayerData::Instance()->GetGold(), ITEM_3_GOLD) << "a repeated delivery pays nothing";
                }
                // Crediting and confirming are separate steps: the four cases that get here all
                // hold the gold, but the one stopped before confirming and the offline one still
                // have an unconfirmed entry.
                EXPECT_EQ(Sandbox().Ledger().back().confirmed, c.way == Way::DeliveredTwice || c.way == Way::NoPurchaseOpen);
            }
            // No quit: the game just stops (the record is what the purchase saved).
        }
        // The first restart finishes what was left open, the second shows that finishing it is not
        // repeated. Stopped before the credit, the gold goes from 0 to 1,250 in the first and is
        // still 1,250 in the second.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 2));
            HeadlessGame game(folder.String());
            Restart(game);
            const PlayerData& record = *PlayerData::Instance();
            EXPECT_EQ(record.GetGold(), ITEM_3_GOLD);
            // The ledger outlives the game in the case's folder. A single entry means that a
            // redelivery repeats the same transaction instead of adding another.
            ASSERT_EQ(Sandbox().Ledger().size(), 1u);
            EXPECT_TRUE(Sandbox().Ledger()[0].confirmed) << "the next start confirms what was granted";
            EXPECT_EQ(Granted(Sandbox().Ledger()[0].id), 1);
            EXPECT_TRUE(Purchaser::Instance()->GetPendingProducts().empty());
        }
    }
}

TEST_F(ShopScenario, ASecondPurchaseWaitsForTheFirstAndACancelSaysSo) {
    HeadlessGame game(dataDir);
    Start(game);
    EditorMessageAdapter::ClearShown();
    OpenShopAndBuy(game, ITEM_3_ROW);
    ASSERT_TRUE(Purchaser::Instance()->IsPurchasing());
    auto* sheet = DialogKit::Find<ShopSandboxSheetModal>(ShopSandboxSheetModal::NAME);
    EXPECT_TRUE(sheet->IsShown()) << "the sandbox shows its payment sheet";

    Shop()->OnClickItem(ITEM_3_ROW + 1);
    EXPECT_EQ(EditorMessageAdapter::Shown().back(), "ShowToast:" + GameManager::GetString("buy_busy"));
    // The same refusal asked of the Purchaser directly, without the shop. It comes back as the
    // return value, so the callbacks can stay empty.
    EXPECT_EQ(Purchaser::Instance()->BuyProductID(
                  "item_4", [](const StoreProduct&) {}, [](const StoreProduct&, StorePurchaseFailure) {}),
              BuyFailureReason::PurchaseInProgress);
    // The refused line leaves the item_3 sheet open, which the cancel below needs.
    EXPECT_EQ(PlayScript(game, "store pay item_4\n"), "line 1: the payment sheet open is for item_3, not item_4");

    ASSERT_EQ(PlayScript(game, "store cancel\n"), "");
    EXPECT_FALSE(sheet->IsShown()) << "answered by the script, the sheet closes";
    EXPECT_EQ(EditorMessageAdapter::Shown().back(), "ShowToast:" + GameManager::GetString("buy_cancel"));
    EXPECT_FALSE(Purchaser::Instance()->IsPurchasing());
    EXPECT_TRUE(Shop()->IsShown()) << "a cancelled purchase leaves the shop open";

    // A failed payment says nothing more; the next purchase goes through on the sheet's own button.
    const size_t said = EditorMessageAdapter::Shown().size();
    Shop()->OnClickItem(ITEM_3_ROW);
    game.RunFrames(1);
    ASSERT_EQ(PlayScript(game, "store fail\n"), "");
    // The count is compared because the last message is still the one from the cancel and would
    // prove nothing.
    EXPECT_EQ(EditorMessageAdapter::Shown().size(), said);
    Shop()->OnClickItem(ITEM_3_ROW + 1);
    game.RunFrames(1);
    ASSERT_EQ(PlayScript(game, "tap SheetPayButton\n"), "");
    // Start gave 0 gold, so the balance is item_4's amount alone: the cancelled and the failed
    // attempts at item_3 added nothing.
    EXPECT_EQ(PlayerData::Instance()->GetGold(), Purchaser::GoldOf("item_4"));
    EXPECT_EQ(Sandbox().PurchaseCount(), 1);
    EXPECT_EQ(PlayScript(game, "store fail\n"), "line 1: no payment sheet is open (tap a gold pack in the shop first)");
}

TEST_F(ShopScenario, ExchangesTakeAndGiveOnceAndRefuseWhenGoldIsShort) {
    struct Case {
        int row;
        int64_t gold;
        bool opens;
        int64_t goldAfter, silverGained;
    };
    // Each exchange has one case that can pay and one that is a single gold short: 4000 leaves 0
    // and 3999 is refused; 120 pays 50 and leaves 70, and 49 is refused.
    for (Case c :
         {Case{ShopModal::SILVER_100000_ROW, 4000, true, 0, 100000},
          Case{ShopModal::SILVER_100000_ROW, 3999, false, 3999, 0}, Case{ShopModal::SILVER_1000_ROW, 120, true, 70, 1000},
          Case{ShopModal::SILVER_1000_ROW, 49, false, 49, 0}}) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " with " + std::to_string(c.gold) + " gold");
        // Declared before the game, so at the end of each round the game is destroyed first and
        // its folder after it.
        TempDataDir folder{"shop"};
        HeadlessGame game(folder.String());
        Start(game, c.gold);
        PlayerData* record = PlayerData::Instance();
        // Start sets no silver, so the gain is measured from whatever the record begins with.
        const int64_t silver = record->GetSilver();
        OpenShopAndBuy(game, c.row);
        EXPECT_EQ(Confirm()->IsShown(), c.opens);
        EXPECT_EQ(Shop()->IsShown(), !c.opens) << "the shop hands over to the confirmation";
        if (c.opens) {
            Confirm()->Exec();
            // The row that starts with 120 gold is the telling one: its remaining 70 could pay
            // another 50, so a press that counted twice would leave 20 gold and give 2,000 silver.
            Confirm()->Exec();   // a second press reaches a closed dialog
            game.RunFrames(2);
            EXPECT_FALSE(Confirm()->IsShown());
            EXPECT_FALSE(Shop()->IsShown()) << "confirming closes both";
        }
        EXPECT_EQ(record->GetGold(), c.goldAfter);
        EXPECT_EQ(record->GetSilver(), silver + c.silverGained);
    }
    // Cancelling goes back to the shop with nothing exchanged.
    HeadlessGame game(dataDir);
    // 5000 gold covers the exchange, so an unchanged balance comes from the cancel and not from a
    // refusal.
    Start(game, 5000);
    OpenShopAndBuy(game, ShopModal::SILVER_1000_ROW);
    ASSERT_TRUE(Confirm()->IsShown());
    ASSERT_EQ(PlayScript(game, "tap CancelButton\n"), "");
    EXPECT_TRUE(Shop()->IsShown());
    EXPECT_EQ(PlayerData::Instance()->GetGold(), 5000);
}

TEST_F(ShopScenario, PricesShowAPlaceholderUntilTheStoreIsReady) {
    HeadlessGame game(dataDir);
    // Set before any frame runs, so that the initialization at startup is the one that fails.
    // Start cannot be used here because it asserts an initialized Purchaser; the steps needed from
    // it are repeated below.
    Store::Sandbox()->FailNextInitialize();
    game.SetClock(CLOCK);
    OpeningSeen();
    PlayerData::Instance()->_tutorialState = 150;
    game.RunSeconds(6);
    ASSERT_FALSE(Purchaser::Instance()->IsInitialized());
    Shop()->Open();
    game.RunSeconds(0.5f);
    // Looks the row up again on each call, since the list view returns only rows it currently
    // shows and the text changes once the store answers.
    auto price = [] {
        SceneObject* row = Shop()->_loopListView->GetShownItemByIndex(1);
        return row ? row->GetComponent<ShopItemModal>()->_priceText->text : "no row";
    };
    EXPECT_EQ(price(), Purchaser::PRICE_PLACEHOLDER);
    Shop()->OnClickItem(1);
    EXPECT_FALSE(Store::Sandbox()->OpenSheet()) << "nothing starts before the store is ready";

    // The shop stays open meanwhile, so the new price has to reach a row that is already on
    // screen.
    Purchaser::Instance()->Initialize();   // tried again, the store answers
    game.RunFrames(2);
    EXPECT_EQ(price(), "¥9,800");
}
