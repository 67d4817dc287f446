// The leaderboard over the game's web service, against a board server of the test's own: the
// account made on the first report and kept for the user alone, coalesced reports, the pages
// read strictly, and the dialog behind the main screen's button.
#include "engine/platform/WebLeaderboard.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/RecordingLeaderboard.h"
#include "engine/platform/WebRequests.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/CloudAccount.h"
#include "game/services/GameLeaderboard.h"
#include "game/services/GameServer.h"
#include "game/services/LeaderboardModal.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"
#include "tests/support/LoopbackServer.h"

namespace {
// The one token this server hands out and accepts. Tests that don't check how an account is made
// save it themselves beforehand.
constexpr const char* TOKEN = "0123456789ABCDEFGHJKMNPQRS";
constexpr const char* BOARD = "hopisle_communication_total";

// The handlers run on the server's side while the test works in its own thread, so the scores and
// the page are guarded by mutex and the account counter is atomic.
class BoardServer {
public:
    BoardServer() {
        server.http.Post("/api/v1/accounts", [this](const httplib::Request&, httplib::Response& res) {
            // Each request gets the same token, so a client that asked for a second account would
            // show up in this count and nowhere else.
            ++accounts;
            res.status = 201;
            res.set_content(std::string(R"({"token":")") + TOKEN + "\"}", "application/json");
        });
        server.http.Post(
            R"(/api/v1/leaderboard/([A-Za-z0-9_.-]+)/scores)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard<std::mutex> lock(mutex);
                // A report without the right bearer token is answered 401 and not recorded, so a
                // score that reaches the list also proves the token was sent with it.
                if (req.get_header_value("Authorization") != std::string("Bearer ") + TOKEN) {
                    res.status = 401;
                    res.set_content(R"({"error":"unauthorized","message":"who are you"})", "application/json");
                    return;
                }
                // Parsing with exceptions off gives a discarded value for bad text. In an object
                // without a score, -1 is recorded, which no test reports, so the comparison fails
                // visibly.
                const auto body = nlohmann::json::parse(req.body, nullptr, false);
                scores.push_back(body.value("score", int64_t(-1)));
                res.set_content(R"({"best":)" + std::to_string(scores.back()) + R"(,"rank":3})", "application/json");
            });
        server.http.Get(R"(/api/v1/leaderboard/([A-Za-z0-9_.-]+))",
                        [this](const httplib::Request& req, httplib::Response& res) {
                            std::lock_guard<std::mutex> lock(mutex);
                            // Unlike the score route, this one turns nobody away. It keeps the
                            // limit and the Authorization header of the latest request for the
                            // test to compare.
                            lastPageQuery = req.get_param_value("limit");
                            lastPageAuthorization = req.get_header_value("Authorization");
                            res.status = pageStatus;
                            res.set_content(page, "application/json");
                        });
        server.Start();
    }
    // Returns a copy made under the lock, so the test can index it while further reports come in.
    std::vector<int64_t> Scores() {
        std::lock_guard<std::mutex> lock(mutex);
        return scores;
    }
    // Sets the answer for the page requests that follow; it stays until the next call, so call it
    // before LoadScores.
    void Page(const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex);
        page = body;
        pageStatus = status;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::atomic<int> accounts{0};
    std::vector<int64_t> scores;
    std::string page = R"({"board":"b","top":[],"you":null})";
    int pageStatus = 200;
    std::string lastPageQuery, lastPageAuthorization;
};

// Polls the requests and the board, as the main loop does each frame, at a real pace until
// done() or a few seconds pass.
template <class F>
bool PollUntil(Leaderboard& board, F done, double seconds = 5.0) {
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // single poll. A false result means the time ran out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        WebRequests::Poll();
        board.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class LeaderboardTest : public ScenarioTest {
protected:
    void TearDown() override {
        // Both are set through static calls and would carry over into the next test. TearDown runs
        // before the fixture's members are destroyed, so they are put back while boards still
        // exists.
        GameServer::SetBase("");
        Leaderboard::SetDevice(nullptr);
    }
    BoardServer boards;
};

TEST_F(LeaderboardTest, TheFirstReportMakesAnAccountKeptForTheUserAloneAndLaterOnesUseIt) {
    GameServer::SetBase(boards.server.Base());
    GameLeaderboard::Install();
    Leaderboard& board = Leaderboard::Device();
    ASSERT_TRUE(board.Online());
    board.ReportScore(BOARD, 7);
    // The request goes over a real connection, so the test polls until the score has arrived. By
    // then the whole chain has worked: account made, token received, report sent with it.
    ASSERT_TRUE(PollUntil(board, [&] { return boards.Scores().size() == 1; }));
    EXPECT_EQ(boards.Scores()[0], 7);
    EXPECT_EQ(boards.accounts.load(), 1);

    const std::string path = CloudAccount::TokenPath(dataDir);
    // The word struct is needed here because stat is also the name of the function called on the
    // next line.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CloudAccount::Token(dataDir), TOKEN);

    // A second board object (the next run) reads the kept account instead of making one.
    GameLeaderboard::Install();
    // Device() is asked again because the reference above may belong to the board that was
    // replaced. Casting a pointer gives null on a wrong type, which the check below reports.
    auto* next = dynamic_cast<WebLeaderboard*>(&Leaderboard::Device());
    ASSERT_NE(next, nullptr);
    next->ReportScore(BOARD, 8);
    ASSERT_TRUE(PollUntil(*next, [&] { return boards.Scores().size() == 2; }));
    EXPECT_EQ(boards.accounts.load(), 1);
}

TEST_F(LeaderboardTest, ReportsOnEveryTapGoOneAtATimeWithTheLatestScore) {
    // With the token saved beforehand no account has to be made, so the timing below is that of
    // the reports alone.
    ASSERT_TRUE(CloudAccount::Save(dataDir, TOKEN));
    WebLeaderboard board({.baseUrl = boards.server.Base(),
                          .readToken = [this] { return CloudAccount::Token(dataDir); },
                          .saveToken = {},
                          .minReportInterval = 0.4});
    const auto start = std::chrono::steady_clock::now();
    // Sixty taps take at least 0.6 seconds, longer than the 0.4 second interval, so scores pile up
    // while a report has to wait and the later ones replace them.
    for (int score = 1; score <= 60; ++score) {   // a tap every 10 ms
        board.ReportScore(BOARD, score);
        WebRequests::Poll();
        board.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The last score has to arrive even though no further tap follows it; coalescing may drop the
    // scores between, not the final one.
    ASSERT_TRUE(PollUntil(board, [&] { return !boards.Scores().empty() && boards.Scores().back() == 60; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<int64_t> sent = boards.Scores();
    // Reports at least 0.4 seconds apart number at most the elapsed time divided by 0.4, plus the
    // first. For 0.9 seconds that is 3.25, so three at most. The time is measured, so a slow
    // machine only widens the limit.
    EXPECT_LE(double(sent.size()), seconds / 0.4 + 1.0);
    // The first tap is sent as it is, without waiting for later scores to replace it.
    EXPECT_EQ(sent.front(), 1);
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_EQ(board.ReportsSent(), int(sent.size()));
    // The server records a score before its answer is back at the client, so the board can still
    // be busy here and needs some more polls.
    PollUntil(board, [&] { return board.Idle(); });
    EXPECT_TRUE(board.Idle());
}

TEST_F(LeaderboardTest, PagesAreReadStrictlyAndAFailedOneSaysSo) {
    ASSERT_TRUE(CloudAccount::Save(dataDir, TOKEN));
    WebLeaderboard board({.baseUrl = boards.server.Base(), .readToken = [this] { return CloudAccount::Token(dataDir); }});
    struct Case {
        const char* body;
        int status;
        bool ok;
    };
    // A page is taken whole or refused whole. An empty list with no place for the player is valid,
    // while an empty object is not, nor is a rank written as a string or a score below zero.
    const Case cases[] = {
        {R"({"board":"b","top":[{"rank":1,"name":"Player 3F2A","score":120},{"rank":2,"name":"Player 0B1C","score":90}],"you":{"rank":2,"score":90}})",
         200, true},
        {R"({"board":"b","top":[],"you":null})", 200, true},
        {R"({"error":"server_error","message":"oops"})", 500, false},
        {"{}", 200, false},
        {"not json", 200, false},
        {R"({"top":[{"rank":"1","name":"x","score":1}]})", 200, false},
        {R"({"top":[{"rank":1,"name":"x","score":-5}]})", 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        boards.Page(c.body, c.status);
        // The optional tells a callback that has not come yet from one that came with a failed
        // page. Being declared in the loop, it starts empty for each case.
        std::optional<LeaderboardPage> page;
        board.LoadScores(BOARD, 10, [&](const LeaderboardPage& p) { page = p; });
        ASSERT_TRUE(PollUntil(board, [&] { return page.has_value(); }));
        EXPECT_EQ(page->ok, c.ok);
        if (!c.ok) {
            EXPECT_FALSE(page->error.empty());
        }
    }
    EXPECT_EQ(boards.lastPageQuery, "10");
    EXPECT_EQ(boards.lastPageAuthorization, std::string("Bearer ") + TOKEN);

    // The same board reads a good page again after the failures, this time to check the values
    // themselves.
    boards.Page(cases[0].body);
    std::optional<LeaderboardPage> page;
    board.LoadScores(BOARD, 10, [&](const LeaderboardPage& p) { page = p; });
    ASSERT_TRUE(PollUntil(board, [&] { return page.has_value(); }));
    ASSERT_EQ(page->top.size(), 2u);
    EXPECT_EQ(page->top[0].name, "Player 3F2A");
    EXPECT_EQ(page->top[1].score, 90);
    ASSERT_TRUE(page->you.has_value());
    EXPECT_EQ(page->you->rank, 2);
}

TEST_F(LeaderboardTest, TheTokenFileHoldsOnlyATokenAndIsNeverTakenFromElsewhere) {
    EXPECT_EQ(CloudAccount::Token(dataDir), "") << "none yet";
    // Save refuses text that is too short, has spaces or has a line break, and returns false each
    // time.
    EXPECT_FALSE(CloudAccount::Save(dataDir, "short"));
    EXPECT_FALSE(CloudAccount::Save(dataDir, "has spaces in it and more"));
    EXPECT_FALSE(CloudAccount::Save(dataDir, "line\nbreak0123456789"));
    // No Save has succeeded yet and a stream does not create folders, so the test makes this one.
    // Writing past Save checks that Token judges what it reads as well.
    std::filesystem::create_directories(dataDir + "/cloud");
    std::ofstream(CloudAccount::TokenPath(dataDir)) << "Bearer: not a token\n";
    EXPECT_EQ(CloudAccount::Token(dataDir), "");
    ASSERT_TRUE(CloudAccount::Save(dataDir, TOKEN));
    EXPECT_EQ(CloudAccount::Token(dataDir), TOKEN);
}

class LeaderboardDialogTest : public LeaderboardTest {
protected:
    // The returned dialog belongs to the running game, so use it only while game lives. The checks
    // are EXPECT because gtest's ASSERT needs a function that returns void.
    LeaderboardModal& OpenDialog(HeadlessGame& game) {
        game.SetClock("2026-12-25T10:00:00+09:00");
        OpeningSeen();
        PlayerData::Instance()->_tutorialState = 150;
        EXPECT_TRUE(game.RunUntil([] { return GameManager::Instance() && GameManager::Instance()->IsDoneLoading(); }, 8));
        EXPECT_EQ(PlayScript(game, "tap leaderboardButton"), "");
        auto* modal = DialogKit::Find<LeaderboardModal>(LeaderboardModal::NAME);
        EXPECT_NE(modal, nullptr);
        EXPECT_TRUE(modal->IsShown());
        return *modal;
    }
};

TEST_F(LeaderboardDialogTest, WithNoServerTheDialogSaysThePlayIsOffline) {
    // The fixture's server is running here too, but no base address leads the game to it.
    HeadlessGame game(dataDir);
    LeaderboardModal& modal = OpenDialog(game);
    ASSERT_NE(Leaderboard::Recording(), nullptr) << "the twin stands in";
    EXPECT_EQ(modal._statusText->text, GameManager::GetString("leaderboard_offline"));
    EXPECT_FALSE(modal._rows[0]->ActiveSelf());
}

TEST_F(LeaderboardDialogTest, TheDialogListsTheTopAndThePlayersPlace) {
    // The token, the page and the address are all in place before the game is created, so it finds
    // them from its start.
    ASSERT_TRUE(CloudAccount::Save(dataDir, TOKEN));
    boards.Page(
        R"({"board":"b","top":[{"rank":1,"name":"Player 3F2A","score":1200},{"rank":2,"name":"Player 0B1C","score":90}],"you":{"rank":2,"score":90}})");
    GameServer::SetBase(boards.server.Base());
    HeadlessGame game(dataDir);
    LeaderboardModal& modal = OpenDialog(game);
    EXPECT_EQ(modal._statusText->text, GameManager::GetString("leaderboard_loading"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The answer takes real time while the dialog changes with the game's frames, so each pass
    // runs a frame and then sleeps. The deadline keeps a missing answer from hanging the test.
    while (!modal._rows[0]->ActiveSelf() && std::chrono::steady_clock::now() < until) {
        game.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(modal._rows[0]->ActiveSelf());
    EXPECT_TRUE(modal._rows[1]->ActiveSelf());
    // The page has two entries, so the third row stays hidden.
    EXPECT_FALSE(modal._rows[2]->ActiveSelf());
    EXPECT_EQ(modal._nameTexts[0]->text, "Player 3F2A");
    EXPECT_EQ(modal._scoreTexts[0]->text, "1,200");
    EXPECT_EQ(modal._statusText->text, "");
    // Of the player's rank 2 and score 90, only the rank contains this digit.
    EXPECT_NE(modal._youText->text.find('2'), std::string::npos);
}

}   // namespace
