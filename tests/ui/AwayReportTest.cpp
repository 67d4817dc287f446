// What the "while you were away" card tells, worked out from records as the player left them.
#include <functional>
#include <string>
#include <vector>

#include "game/progress/MapData.h"
#include "game/ui/AwayReport.h"
#include "tests/progress/RulesTestEnv.h"

namespace {
class AwayReportTest : public RulesTestEnv {
protected:
    static constexpr int32_t LEFT = NOW_S - 7200;   // two hours ago

    static void Farm(PlayerData& pd, int x, int32_t grownSecondsAtLeave) {
        MapData tile;
        tile.type = MapData::TYPE_FARM;
        tile.foodType = 0;   // a unit a minute
        tile.lv = 2;         // full after two minutes
        // Widened to 64 bits before the multiplication, because seconds since 1970 times 1000
        // overflow an int32_t. With 10 seconds grown at leaving, the farm is full 110 seconds
        // later; with 600 it was full 480 seconds before.
        tile.reapTime = double(int64_t(LEFT - grownSecondsAtLeave) * 1000);
        pd.SetMapData(x, 3, tile);
    }
    // The visitor arrives wait seconds after setting out. With 100 and 200 that is 100 seconds
    // after the player left; an hour's stay ends at 3700, well within the 7200 seconds away.
    static void Visit(PlayerData& pd, int32_t setOutBeforeLeaving, int32_t wait) {
        pd._foodTime[0] = LEFT - setOutBeforeLeaving;
        pd._spawnTime = wait;
        pd._nextSpawnType[0] = 4;   // rarity 1: stays an hour
        pd._receivedGift[0] = -1;
        pd._giftPrice[0] = 3000;
    }
    static void Bunny(PlayerData& pd, int kind, int fullnessAtLeave) {
        pd._charaStatus[size_t(kind)] = 2;
        pd.StartGrazing(kind);
        // Set after StartGrazing, so these values stand whatever that call writes.
        pd._hungryNum[size_t(kind)] = fullnessAtLeave;
        pd._hungryTime[size_t(kind)] = LEFT;
    }
};
}   // namespace

TEST_F(AwayReportTest, TellsOnlyWhatHappenedWhileThePlayerWasAway) {
    struct Case {
        const char* what;
        std::function<void(PlayerData&)> left;   // the record as the player left it
        int32_t leftAt;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing happened", [](PlayerData&) {}, LEFT, {}},
        {"farms full before leaving, a bunny hungry already, a visitor still on its way",
         [](PlayerData& pd) {
             Farm(pd, 2, 600);
             Bunny(pd, 3, 20);
             // Arrival is 7990 seconds after leaving, 790 seconds from now, so there is nothing to
             // tell yet.
             Visit(pd, 10, 8000);
         },
         LEFT,
         {}},
        {"two farms ripened, one was full already",
         [](PlayerData& pd) {
             Farm(pd, 2, 10);
             Farm(pd, 4, 100);
             Farm(pd, 6, 600);
         },
         LEFT,
         {"2 farms are ready to harvest!"}},
        {"a visitor came and left its gift",
         [](PlayerData& pd) { Visit(pd, 100, 200); },
         LEFT,
         {"A visitor came by and left you 3,000 silver!"}},
        {"a visitor that was there when the player left has gone",
         [](PlayerData& pd) {
             // This visitor arrived 2800 seconds before the player left and goes 800 seconds
             // after, so only its departure falls in the time away.
             Visit(pd, 3000, 200);
             pd._giftPrice[0] = -1;
             pd._charaStatus[4] = 1;
         },
         LEFT,
         {"Lucky came by and left you 30 gold!"}},
        {"a visitor arrived and waits",
         [](PlayerData& pd) { Visit(pd, 100, 5000); },
         LEFT,
         {"A visitor is waiting at the food stand!"}},
        {"a bunny on the island got hungry; one owned but not out on the island is not told",
         [](PlayerData& pd) {
             Bunny(pd, 3, 60);
             Bunny(pd, 5, 60);
             pd.EndGrazing(5);
         },
         LEFT,
         {"Lucky is getting hungry"}},
        {"the same, but only half an hour away",
         [](PlayerData& pd) {
             Farm(pd, 2, 10);
             Bunny(pd, 3, 60);
         },
         NOW_S - 1800,
         {}},
        {"a record from before the leaving time was kept", [](PlayerData& pd) { Farm(pd, 2, 10); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData pd = Fresh();
        pd._loginBonusDate = 20251223;   // today's bonus is taken
        c.left(pd);
        // The names are set on the shared record and not on pd, the record being reported on. The
        // statuses are copied over so the two agree about both bunnies.
        for (int kind : {3, 4}) PlayerData::Instance()->_charaStatus[size_t(kind)] = pd._charaStatus[size_t(kind)];
        PlayerData::Instance()->_charaName[3] = "Lucky";
        PlayerData::Instance()->_charaName[4] = "Lucky";
        const AwayReport report = AwayReport::Compute(pd, c.leftAt);
        std::vector<std::string> lines;
        for (const AwayReport::Line& line : report.Lines()) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines);
        // Empty() has to agree with the lines, so a report without lines also counts as empty.
        EXPECT_EQ(report.Empty(), c.lines.empty());
    }
}

// The login bonus line comes with a new UTC day only, in any time zone.
TEST_F(AwayReportTest, TheLoginBonusLineComesWithANewUtcDay) {
    struct Case {
        int64_t nowUtcSeconds;
        int offsetHours;
        bool newDay;
    };
    const int64_t midnight = 1'766'534'400;   // 2025-12-24T00:00:00Z
    // The offsets put the local date on the other side of midnight. Half past midnight UTC at -10
    // hours is still 14:30 on the 23rd, yet the bonus is due; 23:30 UTC at +14 hours is already
    // 13:30 on the 24th, yet it is not.
    for (Case c : {Case{midnight + 1800, 9, true}, Case{midnight + 1800, -10, true}, Case{midnight - 1800, 14, false}}) {
        SCOPED_TRACE(c.offsetHours);
        DeviceClock::SetNow(c.nowUtcSeconds * 1000);
        DeviceClock::SetUtcOffsetSeconds(c.offsetHours * 3600);
        PlayerData pd = Fresh();
        pd._loginBonusDate = 20251223;
        // The player left two hours before the clock's time, so in the first two cases the UTC day
        // changed during the absence.
        const AwayReport report = AwayReport::Compute(pd, int32_t(c.nowUtcSeconds - 2 * 3600));
        EXPECT_EQ(report.loginBonus, c.newDay);
    }
}
