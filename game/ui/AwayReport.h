#pragma once
// What happened on the island while the player was away, read from the player record as it was
// when they left: farms that ripened, the visitor that came and went (and its gift), the one
// that waits at the stand now, island bunnies that got hungry, a new day's login bonus.
// Everything is worked out from the record's times and the device clock; nothing is stored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlayerData;

struct AwayReport {
    // Shorter absences tell nothing worth a card.
    static constexpr int32_t MIN_AWAY_SECONDS = 3600;

    struct Visit {
        int kind = 0;
        int giftPrice = -1;   // the record's gift price: -1 for 30 gold, else that much silver
    };
    struct Line {
        std::string icon;   // a sprite of the screen atlas
        std::string text;
    };

    int ripeFarms = 0;                   // farms full now that were not when the player left
    std::optional<Visit> visitorLeft;    // came (or was there) and left while away
    std::optional<int> visitorWaiting;   // arrived while away and is still at the stand
    std::vector<int> hungry;             // kinds on the island that got hungry meanwhile
    bool loginBonus = false;             // a new UTC day opened a login bonus

    bool Empty() const { return ripeFarms == 0 && !visitorLeft && !visitorWaiting && hungry.empty() && !loginBonus; }

    // The report for an absence from leftAt (Unix seconds) until now. The record is the one the
    // player left: before the game has reaped, fed or cleared the stand since. Empty when the
    // absence is unknown (0) or not longer than MIN_AWAY_SECONDS.
    static AwayReport Compute(const PlayerData& record, int32_t leftAt);

    // The card's lines, short and in the player's language.
    std::vector<Line> Lines() const;
};
