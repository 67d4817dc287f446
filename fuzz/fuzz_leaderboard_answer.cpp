// Reads arbitrary bytes as each of the leaderboard service's answers (a new account, a report,
// a page): no crash or hang on any input, and what is read keeps to what the game relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/WebLeaderboard.h"
#include "game/services/CloudAccount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto token = WebLeaderboard::ReadAccount(body)) {
        // A token goes into a header and a file line as it is.
        if (!CloudAccount::IsToken(*token)) std::abort();
    }
    if (const auto report = WebLeaderboard::ReadReport(body)) {
        if (report->best < 0 || report->rank < 1) std::abort();
    }
    if (const auto page = WebLeaderboard::ReadPage(body)) {
        if (!page->ok) std::abort();
        for (const LeaderboardRow& row : page->top)
            if (row.rank < 1 || row.score < 0 || row.name.size() > 64) std::abort();
        if (page->you && (page->you->rank < 1 || page->you->score < 0)) std::abort();
    }
    return 0;
}
