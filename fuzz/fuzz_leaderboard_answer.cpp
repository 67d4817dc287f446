// Reads arbitrary bytes as each of the leaderboard service's answers (a new account, a report,
// a page): no crash or hang on any input, and what is read keeps to what the game relies on.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/WebLeaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto token = WebLeaderboard::ReadAccount(body)) {
        // A token goes into a header line as it is: letters and digits only, of a sane length.
        if (token->size() < 16 || token->size() > 128) std::abort();
        for (char c : *token)
            if (!std::isalnum(static_cast<unsigned char>(c))) std::abort();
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
