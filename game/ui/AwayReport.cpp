/*
 * Works out what changed on the island between leaving and now, then words it. Compute compares
 * the state at the two times, using the record it is given, and notes what crossed a threshold in
 * between; what was already so at leaving is mostly left out. Lines turns those findings into
 * icons and texts in a fixed order. Names are looked up in the live record at that point, not in
 * the one passed to Compute.
 */
#include "game/ui/AwayReport.h"

#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/NumberFormat.h"
#include "game/bunnies/Player.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/farm/TileManager.h"
#include "game/progress/MapData.h"
#include "game/progress/PlayerData.h"
#include "game/visitors/GiftModal.h"

namespace {
int DateOf(int64_t unixSeconds) { return CivilTime::FromMs(unixSeconds * 1000).DateNumber(); }

int RipenedFarms(const PlayerData& record, int32_t leftAt, int64_t nowMs) {
    int ripe = 0;
    for (size_t i = 0; i < record._mapdataString.size(); ++i) {
        const std::optional<MapData> tile = MapData::FromEntry(record._mapdataString[i]);
        if (!tile || tile->type != MapData::TYPE_FARM) continue;
        // A farm counts if it had seconds left to grow at leaving and has none now. One that was
        // ripe already, or is still growing, does not. Times are in milliseconds here, hence the
        // factor 1000.
        if (TileManager::GetFarmMaxFoodSec(*tile, int64_t(leftAt) * 1000) > 0 &&
            TileManager::GetFarmMaxFoodSec(*tile, nowMs) == 0)
            ++ripe;
    }
    return ripe;
}

std::string Str(const std::string& key) { return GameManager::GetString(key); }
}   // namespace

AwayReport AwayReport::Compute(const PlayerData& record, int32_t leftAt) {
    AwayReport report;
    const int64_t nowMs = DeviceClock::NowUtcMs();
    const int32_t now = UnixTime::Now();
    // A leave time of zero or less gives an empty report, and so does an absence of exactly the
    // minimum. A clock set back makes the difference negative and ends here too.
    if (leftAt <= 0 || now - int64_t(leftAt) <= MIN_AWAY_SECONDS) return report;

    report.ripeFarms = RipenedFarms(record, leftAt, nowMs);

    // The stand: food set out, the visitor's arrival after its wait and its stay after that.
    const int32_t foodTime = record.GetFoodTime(0);
    if (foodTime > 0 && record.ReceivedGift(0) == -1) {
        // Food set out at 1000 with a wait of 3000 and a stay of 1800 gives an arrival at 4000 and
        // an end at 5800. For a player who left at 1200, a return at 5000 finds the visitor
        // waiting and a return at 6000 finds it gone.
        const int64_t arrival = int64_t(foodTime) + record.GetSpawnTime();
        const int64_t end = arrival + record.GetStayTime();
        const int kind = record._nextSpawnType.empty() ? 0 : record._nextSpawnType[0];
        // The first case needs just the end to fall within the absence, so a visitor already there
        // at leaving counts as well. The second needs the arrival to fall within it. At most one
        // of the two is set.
        if (end <= now && end > leftAt) report.visitorLeft = Visit{kind, record.GetGiftPrice(0)};
        else if (arrival > leftAt && arrival < now && now < end) report.visitorWaiting = kind;
    }

    for (int kind : record.GetGrazingTypes()) {
        if (kind < 0 || record.GetCharaStatus(kind) != 2) continue;
        // Reports a bunny whose value was at or above the limit at leaving and is below it now, so
        // one that was hungry before is not repeated.
        if (record.GetHungryNumAt(kind, leftAt) >= Player::HUNGRY_BELOW && record.GetHungryNum(kind) < Player::HUNGRY_BELOW)
            report.hungry.push_back(kind);
    }

    // The date must have changed as well: leaving at 23:00 and returning at 01:00 qualifies, 10:00
    // to 15:00 on one day does not.
    report.loginBonus = record.CanReceiveLoginBonus() && DateOf(leftAt) < DateOf(now);
    return report;
}

std::vector<AwayReport::Line> AwayReport::Lines() const {
    std::vector<Line> lines;
    // A visitor with status 0 is called "someone" instead of by name.
    auto name = [](int kind) {
        const PlayerData* record = PlayerData::Instance();
        return record->GetCharaStatus(kind) == 0 ? Str("away_visitor_someone") : GameManager::GetPlayerName(kind);
    };
    if (ripeFarms == 1) lines.push_back({"icon_food", Str("away_farm")});
    else if (ripeFarms > 1) lines.push_back({"icon_food", FormatNumber(Str("away_farms"), ripeFarms)});
    if (visitorLeft) {
        // A negative price selects the gold text with the fixed GOLD_GIFT amount. Otherwise the
        // price is silver, grouped by thousands first, so 1500 reads 1,500.
        const std::string gift = visitorLeft->giftPrice < 0 ? FormatNumber(Str("away_gift_gold"), GiftModal::GOLD_GIFT)
                                                            : FormatNumber(Str("away_gift_silver"),
                                                                           FormatNumber("{0:#,0}", visitorLeft->giftPrice));
        lines.push_back({"icon_pig", FormatNumber(Str("away_visitor_left"), name(visitorLeft->kind), gift)});
    }
    if (visitorWaiting) lines.push_back({"bunny_face", FormatNumber(Str("away_visitor_waiting"), name(*visitorWaiting))});
    // A single bunny is named; from two on, the line gives their number.
    if (hungry.size() == 1) lines.push_back({"balloon_hungry", FormatNumber(Str("away_hungry"), name(hungry[0]))});
    else if (hungry.size() > 1)
        lines.push_back({"balloon_hungry", FormatNumber(Str("away_hungry_many"), int(hungry.size()))});
    if (loginBonus) lines.push_back({"icon_box", Str("away_login_bonus")});
    return lines;
}
