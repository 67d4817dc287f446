// The soak player at the shop: what it buys, and whether the purse grew by what the screen said,
// once.
#include <algorithm>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/SandboxStore.h"
#include "engine/ui/ScrollList.h"
#include "game/core/Config.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"
#include "game/progress/PlayerData.h"
#include "game/services/Purchaser.h"
#include "game/services/ShopConfirmModal.h"
#include "game/services/ShopModal.h"
#include "game/services/ShopSandboxSheetModal.h"
#include "game/ui/DialogKit.h"

using namespace SoakScreen;

namespace {
ShopModal* OpenShop() {
    auto* shop = DialogKit::Find<ShopModal>(ShopModal::NAME);
    return shop && shop->IsShown() && shop->_loopListView ? shop : nullptr;
}

// The card of the row, the whole of which is its button.
SceneObject* Card(int row) {
    ShopModal* shop = OpenShop();
    return FindDeep(shop ? shop->_loopListView->GetShownItemByIndex(row) : nullptr, "Content");
}

std::string Signed(int64_t n) { return (n >= 0 ? "+" : "") + std::to_string(n); }

// The purchases the store delivers again on a redelivery (every pending one and the last) that
// the record has not granted yet: all a redelivery may pay.
std::vector<SandboxStore::Transaction> Ungranted(const SandboxStore& store) {
    std::vector<SandboxStore::Transaction> owed;
    const auto& ledger = store.Ledger();
    for (size_t i = 0; i < ledger.size(); ++i)
        if ((!ledger[i].confirmed || i + 1 == ledger.size()) &&
            !Purchaser::WasGranted(*PlayerData::Instance(), ledger[i].id))
            owed.push_back(ledger[i]);
    return owed;
}

int64_t GoldOf(const std::vector<SandboxStore::Transaction>& purchases) {
    int64_t gold = 0;
    for (const auto& t : purchases) gold += Purchaser::GoldOf(t.product);
    return gold;
}
}   // namespace

std::string SoakPlayer::Shop(MainLoop& loop) {
    if (!CloseDialogs(loop)) return "shop-missed";
    const int64_t gold = PlayerData::Instance()->GetGold();
    // The ad or a pack mostly; an exchange when the purse pays for it (and now and then when it
    // does not, to see it refused). The cheap packs far more often than the dear ones, so the
    // island's gold stays near what a player earns.
    int row = ShopModal::AD_ROW;
    const int roll = Pick(100);
    if (roll < 25 && (gold >= Config::SILVER_PRICE_1000 || Chance(0.2)))
        row = gold >= Config::SILVER_PRICE_100000 && Chance(0.4) ? ShopModal::SILVER_100000_ROW : ShopModal::SILVER_1000_ROW;
    else if (roll >= 60) {
        const int pack = Pick(200);   // rows 6 (item_5, 100 gold) up to 1 (item_0, 13,100 gold)
        row = pack < 100 ? 6 : pack < 150 ? 5 : pack < 178 ? 4 : pack < 192 ? 3 : pack < 198 ? 2 : 1;
    }
    // The shop's own button, or the plus on the gold bar (at the first offer) or on the silver
    // bar (at the exchanges).
    static const char* OPENERS[] = {"shopButton", "iapGoldButton", "iapCoinButton"};
    auto open = [&](const std::string& opener) {
        if (opener == "shopButton" && !Touchable(SceneObject::Find(opener))) OpenCharaGroup(loop);
        return PressNamed(loop, opener.c_str(), 0.6f) && OpenShop();
    };
    const int first = row >= ShopModal::SILVER_100000_ROW && Chance(0.6) ? 2 : Pick(3);
    bool opened = false;
    for (int i = 0; i < 3 && !opened; ++i) opened = open(OPENERS[(first + i) % 3]);
    // Hidden buttons (the stand's view, the UI switched off) come back with the island.
    for (int i = 0; i < 3 && !opened && (i > 0 || ShowIsland(loop)); ++i) opened = open(OPENERS[(first + i) % 3]);
    if (!opened)
        return Missed(loop, "shop",
                      "the shop did not open: shopButton " + WhyNotTouchable(SceneObject::Find("shopButton")) +
                          ", iapGoldButton " + WhyNotTouchable(SceneObject::Find("iapGoldButton")));
    if (!SwipeListTo(loop, OpenShop()->_loopListView, row))
        return Missed(loop, "shop",
                      "the list stopped at row " + std::to_string(OpenShop()->_loopListView->GetNearestItemIndex()) +
                          ", not " + std::to_string(row));
    const std::string kind = row == ShopModal::AD_ROW              ? WatchAdForGold(loop)
                             : row >= ShopModal::SILVER_100000_ROW ? Exchange(loop, row)
                                                                   : BuyPack(loop, row);
    const std::string detail = _detail;
    if (!_wantsKill) CloseDialogs(loop);   // a kill leaves everything as it is
    _detail = detail;
    return kind;
}

std::string SoakPlayer::BuyPack(MainLoop& loop, int row) {
    SandboxStore* store = Store::Sandbox();
    const std::string product = ShopModal::ProductOf(row);
    if (!store) return Missed(loop, "shop", "the store is not the sandbox");
    if (!PressIfShown(loop, Card(row), 0.3f) || store->OpenSheet() != product)
        return Missed(loop, "shop", product + " opened no payment sheet");
    PlayerData* record = PlayerData::Instance();
    const int purchases = store->PurchaseCount();
    // The sheet answered on its own buttons or by the store (as a phone's store sheet would be).
    auto answer = [&](const char* word, const char* button) {
        if (!(Chance(0.5) && PressIfShown(loop, InDialog(ShopSandboxSheetModal::NAME, button), 0.0f)))
            Script(loop, "store", std::string("store ") + word + (std::string(word) == "pay" ? " " + product : ""));
    };
    const int roll = Pick(100);
    if (roll < 20) {
        const bool cancel = roll < 10;
        const int64_t before = record->GetGold();
        answer(cancel ? "cancel" : "fail", cancel ? "SheetCancelButton" : "SheetFailButton");
        loop.RunFrames(2);
        Promise(record->GetGold() == before && store->PurchaseCount() == purchases && !store->OpenSheet(),
                product + " " + (cancel ? "cancelled" : "failed") + " pays nothing: gold " + std::to_string(before) +
                    " became " + std::to_string(record->GetGold()));
        _detail = product + (cancel ? " cancelled" : " failed");
        return "shop";
    }
    if (roll < 26) {
        // Paid, and the game dies before it hears of it: the next start must grant it, once.
        if (const std::string why = store->Pay(product); !why.empty()) return Missed(loop, "shop", why);
        store->TakeEvents();   // what the store told the dead game is lost with it
        _wantsKill = true;
        _detail = product + " paid as " + store->Ledger().back().id + ", killed before the grant";
        return "shop";
    }
    // Now and then the confirmation cannot reach the store: the grant stands, the purchase stays
    // pending and comes again (here on a redelivery, or at the next start) without paying again.
    const bool offline = roll < 38;
    if (offline) Script(loop, "store", "store offline");
    const int64_t before = record->GetGold();
    answer("pay", "SheetPayButton");
    const std::string id = store->PurchaseCount() == purchases + 1 ? store->Ledger().back().id : "";
    loop.RunUntil([&] { return !id.empty() && Purchaser::WasGranted(*record, id); }, 1.0f);
    const int64_t paid = record->GetGold() - before;
    const auto& granted = record->_grantedTransactionIds;
    const bool confirmed = !id.empty() && store->Ledger().back().confirmed;
    if (offline) Script(loop, "store", "store online");
    _detail = product + " paid as " + id + (offline ? " offline" : "") + ", " + Signed(paid) + " gold";
    if (!Promise(!id.empty(), product + " paid on its sheet is in the store's ledger")) return "shop";
    Promise(paid == Purchaser::GoldOf(product) && std::count(granted.begin(), granted.end(), id) == 1,
            product + " paid as " + id + " grants " + std::to_string(Purchaser::GoldOf(product)) +
                " gold once: " + Signed(paid));
    Promise(_ledger.FirstTime("purchase " + id), "purchase " + id + " is granted once across sessions");
    Promise(confirmed != offline, id + (offline ? " stays pending at a store out of reach" : " is confirmed at the store"));
    if (Chance(offline ? 0.5 : 0.2)) {
        // The store repeats itself: only what the record has not granted may pay.
        const std::vector<SandboxStore::Transaction> owed = Ungranted(*store);
        const int64_t again = record->GetGold();
        const std::string detail = _detail;
        Script(loop, "store", "store redeliver");
        _detail = detail;
        loop.RunFrames(2);
        Promise(record->GetGold() - again == GoldOf(owed), "a redelivery after " + id + " pays " +
                                                               std::to_string(GoldOf(owed)) +
                                                               " gold: " + Signed(record->GetGold() - again));
        for (const auto& t : owed) Promise(_ledger.FirstTime("purchase " + t.id), "purchase " + t.id + " is granted once");
        Promise(std::none_of(store->Ledger().begin(), store->Ledger().end(),
                             [](const SandboxStore::Transaction& t) { return !t.confirmed; }),
                "a redelivery confirms every granted purchase at the store");
        _detail += ", delivered again";
    }
    return "shop";
}

std::string SoakPlayer::Exchange(MainLoop& loop, int row) {
    int price = 0, silver = 0;
    ShopConfirmModal::Exchange(row == ShopModal::SILVER_100000_ROW ? ShopConfirmModal::SILVER_100000
                                                                   : ShopConfirmModal::SILVER_1000,
                               price, silver);
    PlayerData* record = PlayerData::Instance();
    auto unchanged = [record, gold = record->GetGold(), coins = record->GetSilver()] {
        return record->GetGold() == gold && record->GetSilver() == coins;
    };
    const bool affordable = record->GetGold() >= price;
    _detail = std::to_string(price) + " gold for " + std::to_string(silver) + " silver";
    if (!PressIfShown(loop, Card(row), 0.5f)) return Missed(loop, "shop", "the exchange's card is covered");
    if (!affordable) {
        Promise(!Shown(ShopConfirmModal::NAME) && unchanged(), "an exchange the purse does not pay for is refused");
        _detail += ", refused with too little gold";
        return "shop";
    }
    if (!Shown(ShopConfirmModal::NAME)) return Missed(loop, "shop", _detail + " asked for no confirmation");
    if (Chance(0.15)) {
        PressIfShown(loop, InDialog(ShopConfirmModal::NAME, "CancelButton"), 0.3f);
        Promise(OpenShop() && unchanged(), "a cancelled exchange goes back to the shop and changes nothing");
        _detail += ", cancelled";
        return "shop";
    }
    const int64_t gold = record->GetGold(), coins = record->GetSilver();
    if (!PressIfShown(loop, InDialog(ShopConfirmModal::NAME, "OkButton"), 0.0f))
        return Missed(loop, "shop", "the exchange's OK is covered");
    // A second press, as an impatient finger gives: the dialog is gone, so it takes nothing more.
    PressIfShown(loop, InDialog(ShopConfirmModal::NAME, "OkButton"), 0.0f);
    const int64_t spent = gold - record->GetGold(), gained = record->GetSilver() - coins;
    Promise(spent == price && gained == silver,
            "an exchange of " + _detail + " is made once: " + Signed(-spent) + " gold, " + Signed(gained) + " silver");
    return "shop";
}

std::string SoakPlayer::WatchAdForGold(MainLoop& loop) {
    RecordingRewardedAds* ads = RewardedAds::Recording();
    if (!ads) return Missed(loop, "shop", "the ads are not the recording's");
    if (!PressIfShown(loop, Card(ShopModal::AD_ROW), 0.5f)) return Missed(loop, "shop", "the ad's card is covered");
    if (!Shown(ShopConfirmModal::NAME)) return Missed(loop, "shop", "no ad loaded for the shop");
    if (!PressIfShown(loop, InDialog(ShopConfirmModal::NAME, "OkButton"), 0.2f) || !ads->IsShowing())
        return Missed(loop, "shop", "the shop's ad did not play");
    // Watched to its end it pays the gold; skipped, nothing.
    const bool watch = Chance(0.8);
    const int64_t gold = PlayerData::Instance()->GetGold();
    Script(loop, "ad", watch ? "ad watch\nwait 0.5" : "ad close\nwait 0.5");
    const int64_t paid = PlayerData::Instance()->GetGold() - gold;
    _detail = std::string("ad ") + (watch ? "watched, " : "skipped, ") + Signed(paid) + " gold";
    Promise(paid == (watch ? ShopModal::AD_GOLD : 0),
            "the shop's ad " + std::string(watch ? "watched pays " : "skipped pays ") +
                std::to_string(watch ? ShopModal::AD_GOLD : 0) + " gold: " + Signed(paid));
    return "shop";
}
