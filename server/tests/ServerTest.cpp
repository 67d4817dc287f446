// hopisle-server on loopback, the same suite on SQLite and on PostgreSQL.
#include "server/src/Wire.h"
#include "server/tests/ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hopisle::server::test {

namespace {

using nlohmann::json;

// Base64 lets any byte travel inside JSON. The time is passed on unchecked, so tests can also send
// malformed ones.
json SaveBody(const std::string& bytes, const std::string& savedAt) {
    return {{"data", Base64Encode(bytes)}, {"savedAt", savedAt}};
}

// Sends the bytes as they are and returns what comes back within 3 s.
std::string RawRequest(int port, const std::string& request) {
    // A plain socket, because an HTTP library may add headers of its own, and the callers need a
    // request without Content-Length. One read of up to 1024 bytes is enough for them, as they
    // look only at the status line. The reply stays empty when connecting, sending or waiting
    // fails.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::write(s, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        pollfd p{.fd = s, .events = POLLIN, .revents = 0};
        char buffer[1024];
        ssize_t n = 0;
        if (::poll(&p, 1, 3000) > 0 && (n = ::read(s, buffer, sizeof buffer)) > 0)
            reply.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(s);
    return reply;
}

// Instantiated once per backend further down, so each test body here must hold for both. SetUp
// gives each run a database of its own, which is why tests can count on empty boards and new
// accounts.
class ServerTest : public ServerFixture {};

// Follows one save through its life: none yet, stored, refused as older, replaced at the same
// time, replaced by a later one. A second account then shows that saves are kept apart.
TEST_P(ServerTest, AccountsAndTheNewestSaveWins) {
    auto server = Start();
    Client client(server->Port());
    const std::string alice = NewAccount(client);
    const std::string bob = NewAccount(client);
    EXPECT_EQ(CanonicalToken(alice), alice);
    EXPECT_EQ(alice.size(), 26u);
    EXPECT_NE(alice, bob);

    // A valid token without a save gets its own error, different from that of a bad token.
    EXPECT_EQ(client.Call("GET", "/api/v1/save", "", alice).body["error"], "no_save");

    // 70000 bytes become 93336 Base64 characters, so the round trip covers a body much longer than
    // the short strings used elsewhere.
    const std::string save(70000, '\x7f');
    Answer put = client.CallJson("PUT", "/api/v1/save", SaveBody(save, "2026-12-25T08:00:00.123Z"), alice);
    ASSERT_EQ(put.status, 200) << put.raw;
    EXPECT_EQ(put.body["savedAt"], "2026-12-25T08:00:00.123Z");
    Answer got = client.Call("GET", "/api/v1/save", "", alice);
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(Base64Decode(got.body["data"].get<std::string>()), save);
    EXPECT_EQ(got.body["savedAt"], "2026-12-25T08:00:00.123Z");

    // An older copy is refused with the cloud's time; the same time or a later one is stored.
    Answer older = client.CallJson("PUT", "/api/v1/save", SaveBody("old", "2026-12-25T08:00:00.122Z"), alice);
    // The refused time is just 1 ms before the stored one, .122 against .123, so a comparison in
    // whole seconds would fail here.
    EXPECT_EQ(older.status, 409);
    EXPECT_EQ(older.body["error"], "older_than_cloud");
    EXPECT_EQ(older.body["savedAt"], "2026-12-25T08:00:00.123Z");
    EXPECT_EQ(client.CallJson("PUT", "/api/v1/save", SaveBody("same", "2026-12-25T08:00:00.123Z"), alice).status, 200);
    // A time sent without a fraction comes back with ".000": the answer holds the time in a fixed
    // form with milliseconds, not the text the client sent.
    EXPECT_EQ(client.CallJson("PUT", "/api/v1/save", SaveBody("new", "2026-12-25T09:00:00Z"), alice).body["savedAt"],
              "2026-12-25T09:00:00.000Z");
    EXPECT_EQ(Base64Decode(client.Call("GET", "/api/v1/save", "", alice).body["data"].get<std::string>()), "new");

    // Bob's account is his own.
    EXPECT_EQ(client.Call("GET", "/api/v1/save", "", bob).status, 404);
}

// The cases run in order on one account. Only the first is accepted, so the last check can tell
// that no refused body replaced it.
TEST_P(ServerTest, BadSavesAreRefusedWithTheirReason) {
    auto server = Start();
    Client client(server->Port());
    const std::string token = NewAccount(client);
    const std::string mib(1024 * 1024, 'x');
    const std::string at = "2026-12-25T08:00:00.000Z";
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* error;
    };
    // The 1 MiB limit is on the decoded bytes: 1048576 of them make 1398104 Base64 characters, and
    // that is accepted. Two MiB of data make 2796204 characters, so that request is over 2 MiB as
    // a whole, yet the client gets the same 413 and error. A null error marks the case that must
    // succeed.
    const std::vector<Case> cases = {
        {"1 MiB exactly", SaveBody(mib, at).dump(), 200, nullptr},
        {"a byte over 1 MiB", SaveBody(mib + "x", at).dump(), 413, "too_large"},
        {"a request over 2 MiB", SaveBody(mib + mib, at).dump(), 413, "too_large"},
        {"not JSON", "{\"data\":", 400, "bad_request"},
        {"a JSON array", "[]", 400, "bad_request"},
        {"no time", json{{"data", "eA=="}}.dump(), 400, "bad_request"},
        {"data as a number", json{{"data", 5}, {"savedAt", at}}.dump(), 400, "bad_request"},
        {"Base64 with a space", json{{"data", "eA= ="}, {"savedAt", at}}.dump(), 400, "bad_request"},
        {"Base64 unpadded", json{{"data", "eA"}, {"savedAt", at}}.dump(), 400, "bad_request"},
        {"URL-safe Base64", json{{"data", "-_-_"}, {"savedAt", at}}.dump(), 400, "bad_request"},
        {"an empty save", json{{"data", ""}, {"savedAt", at}}.dump(), 400, "bad_request"},
        {"a local time", SaveBody("x", "2026-12-25T08:00:00.000+09:00").dump(), 400, "bad_request"},
        {"February 30th", SaveBody("x", "2026-02-30T08:00:00.000Z").dump(), 400, "bad_request"},
        {"a time in words", SaveBody("x", "yesterday").dump(), 400, "bad_request"},
    };
    for (const Case& c : cases) {
        const Answer a = client.Call("PUT", "/api/v1/save", c.body, token);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.raw.substr(0, 200);
        if (c.error) {
            EXPECT_EQ(a.body.value("error", ""), c.error) << c.what;
            EXPECT_FALSE(a.body.value("message", "").empty()) << c.what;
        }
    }
    // The one that fit is the one kept.
    EXPECT_EQ(Base64Decode(client.Call("GET", "/api/v1/save", "", token).body["data"].get<std::string>())->size(),
              mib.size());
}

// The number of requests matters in this test, because the log lines are counted at the end. A
// request added here changes that sum.
TEST_P(ServerTest, TokensAreCheckedAndTheLogHoldsNeitherTokenNorSave) {
    auto server = Start();
    Client client(server->Port());
    const std::string token = NewAccount(client);
    const std::string save = "a save that must never reach the log";
    ASSERT_EQ(client.CallJson("PUT", "/api/v1/save", SaveBody(save, "2026-12-25T08:00:00.000Z"), token).status, 200);

    std::string lower = token;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(client.Call("GET", "/api/v1/save", "", lower).status, 200) << "tokens are read ignoring case";

    std::string wrong = token;
    // Changing one character within the alphabet leaves a well-formed token that belongs to no
    // account, so this reaches the account lookup and not just the format check.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    // In order: no Authorization header at all, a well-formed but unknown token, one of 25
    // characters, one of 27, and one with a U, which the token alphabet leaves out.
    for (const std::string& bad : {std::string(), wrong, token.substr(1), token + "0", std::string("U") + token.substr(1)}) {
        for (const char* method : {"GET", "PUT"}) {
            const Answer a = client.CallJson(method, "/api/v1/save", SaveBody("x", "2027-01-01T00:00:00Z"), bad);
            EXPECT_EQ(a.status, 401) << method << " with \"" << bad << "\"";
            EXPECT_EQ(a.body.value("error", ""), "unauthorized");
        }
        EXPECT_EQ(client.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", 1}}, bad).status, 401);
    }
    httplib::Client raw("127.0.0.1", server->Port());
    // The token is valid here but the scheme is not Bearer, so the scheme must be checked too.
    EXPECT_EQ(raw.Get("/api/v1/save", {{"Authorization", "Basic " + token}})->status, 401);

    client.HangUp();   // first, so that the server need not wait out the idle time
    server->Stop();
    // Read after the server has ended, so lines for the last requests are already in the file.
    const std::string log = ReadLog();
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(lower), std::string::npos);
    // The save travels as Base64, so that is the form in which it would show up in a logged body.
    EXPECT_EQ(log.find(Base64Encode(save)), std::string::npos);
    EXPECT_NE(log.find("PUT /api/v1/save 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /api/v1/save 401 "), std::string::npos) << log;
    // One line per request: 2 + 1 + 5 * 3 + 1.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 19) << log;
}

TEST_P(ServerTest, LeaderboardKeepsEachAccountsBestAndRanksThem) {
    auto server = Start();
    Client client(server->Port());
    const std::string a = NewAccount(client), b = NewAccount(client), c = NewAccount(client);
    // Each call counts as a report by that account. Account a makes 12 in this test, refused ones
    // included, which stays below the limit of 30 a minute.
    const auto report = [&](const std::string& token, const json& score, const std::string& board = "level") {
        return client.CallJson("POST", "/api/v1/leaderboard/" + board + "/scores", {{"score", score}}, token);
    };
    EXPECT_EQ(report(a, 50).body, (json{{"best", 50}, {"rank", 1}}));
    EXPECT_EQ(report(a, 30).body, (json{{"best", 50}, {"rank", 1}})) << "a lower score keeps the best";
    EXPECT_EQ(report(b, 80).body, (json{{"best", 80}, {"rank", 1}}));
    // The rank is one more than the number of accounts with a higher score. Only b's 80 beats 50,
    // so a and c both have rank 2.
    EXPECT_EQ(report(c, 50).body, (json{{"best", 50}, {"rank", 2}})) << "equal scores share a rank";
    EXPECT_EQ(report(a, 1000000000).body, (json{{"best", 1000000000}, {"rank", 1}}));
    // Boards are separate, so 0 is first on a board with no other score. It is also the lowest
    // score allowed, and the name shows that dots, underscores, digits and hyphens are accepted.
    EXPECT_EQ(report(c, 0, "other.board_2-x").body, (json{{"best", 0}, {"rank", 1}}));

    // Whole numbers outside 0 to 1000000000 get 422. The last one, 2 to the power 63, does not fit
    // a signed 64-bit integer and must still be answered as out of range.
    for (const json& bad : {json(-1), json(1000000001), json(std::uint64_t(1) << 63)}) {
        const Answer out = report(a, bad);
        EXPECT_EQ(out.status, 422) << bad;
        EXPECT_EQ(out.body.value("error", ""), "out_of_range");
    }
    // A value that is not a whole number is a malformed request, hence 400 and not 422.
    for (const json& bad : {json(2.5), json("7"), json(nullptr)}) EXPECT_EQ(report(a, bad).status, 400) << bad;
    EXPECT_EQ(client.Call("POST", "/api/v1/leaderboard/level/scores", "{", a).status, 400);
    EXPECT_EQ(report(a, 1, std::string(65, 'x')).status, 400);
    // The path is decoded before the name is checked: "a%20b" is a name with a space.
    EXPECT_EQ(report(a, 1, "a%20b").status, 400);

    const Answer top = client.Call("GET", "/api/v1/leaderboard/level", "", c);
    ASSERT_EQ(top.status, 200) << top.raw;
    EXPECT_EQ(top.body["board"], "level");
    ASSERT_EQ(top.body["top"].size(), 3u);
    EXPECT_EQ(top.body["top"][0]["score"], 1000000000);
    // The name is not known beforehand, so it is copied from the answer. The comparison still
    // proves that the entry has these three fields and no others, such as a token.
    EXPECT_EQ(top.body["top"][1], (json{{"rank", 2}, {"name", top.body["top"][1]["name"]}, {"score", 80}}));
    EXPECT_EQ(top.body["top"][2]["rank"], 3);
    const std::string name = top.body["top"][0]["name"];
    // "Player " is 7 characters and 4 upper-case hex digits follow, 11 in all; the search starts
    // at index 7 to look at the digits only.
    EXPECT_TRUE(name.size() == 11 && name.starts_with("Player ") &&
                name.find_first_not_of("0123456789ABCDEF", 7) == std::string::npos)
        << name;
    // The "you" part belongs to the account whose token was sent, here c. With a now at 1000000000
    // and b at 80, its 50 has moved to rank 3.
    EXPECT_EQ(top.body["you"], (json{{"rank", 3}, {"score", 50}}));

    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level?limit=1").body["top"].size(), 1u);
    // The board can be read without a token, and "you" is then null. A token that is sent but not
    // valid gives 401 below; it is not treated as absent.
    EXPECT_TRUE(client.Call("GET", "/api/v1/leaderboard/level").body["you"].is_null());
    // A board without reports is an empty list, not a 404.
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/empty", "", a).body,
              (json{{"board", "empty"}, {"top", json::array()}, {"you", nullptr}}));
    // As with scores, a number out of range gives 422 and text that is no number gives 400.
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level?limit=0").status, 422);
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level?limit=101").status, 422);
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level?limit=ten").status, 400);
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level", "", "NOTATOKEN").status, 401);
}

// The 31 reports must reach the server within one minute for the last to be refused.
TEST_P(ServerTest, MoreThanThirtyReportsAMinuteAreRefused) {
    auto server = Start();
    Client client(server->Port());
    const std::string a = NewAccount(client), b = NewAccount(client);
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(client.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", i}}, a).status, 200) << i;
    // 99 is higher than the 30 stored so far, so the check of "you" below would show it if the
    // refused report had been kept.
    const Answer limited = client.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", 99}}, a);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body.value("error", ""), "rate_limited");
    // The refused report changed nothing, and another account is not held back.
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level", "", a).body["you"]["score"], 30);
    EXPECT_EQ(client.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", 5}}, b).status, 200);
}

TEST_P(ServerTest, TimePageAndHouseAds) {
    auto server = Start();
    Client client(server->Port());
    // Whole seconds taken before and after the request enclose the server's own. This works
    // because both processes read the same machine's clock.
    const std::int64_t before = NowMillis() / 1000;
    const Answer time = client.Call("GET", "/ntpjson/");
    ASSERT_EQ(time.status, 200);
    EXPECT_EQ(time.body["id"], "hopisle");
    const std::int64_t st = time.body["st"].get<std::int64_t>();
    EXPECT_GE(st, before);
    EXPECT_LE(st, NowMillis() / 1000);
    EXPECT_EQ(time.body["it"], FormatUtcSeconds(st));

    const Answer page = client.Call("GET", "/lorvi/");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.contentType.starts_with("text/html"));
    EXPECT_NE(page.raw.find("Hop Isle"), std::string::npos);

    const Answer info = client.Call("GET", "/lorvi/info.php");
    ASSERT_EQ(info.status, 200);
    ASSERT_GE(info.body["orlamad"].size(), 1u);
    // Started without --public-url, the server builds picture links from its own loopback address
    // and port.
    const std::string base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/lorvi/img/";
    for (const json& ad : info.body["orlamad"]) {
        for (const char* key : {"urlschemes", "imageurl", "iosurl", "androidurl"}) EXPECT_TRUE(ad[key].is_string());
        const std::string url = ad["imageurl"];
        ASSERT_TRUE(url.starts_with(base)) << url;
        EXPECT_TRUE(ad["androidurl"].get<std::string>().starts_with("https://"));
        // Cuts the link down to its path, since the client already holds the host and port.
        const Answer picture = client.Call("GET", url.substr(url.find("/lorvi/")));
        EXPECT_EQ(picture.status, 200);
        EXPECT_EQ(picture.contentType, "image/png");
        EXPECT_TRUE(picture.raw.starts_with("\x89PNG\r\n\x1a\n"));
    }
    // Both the plain and the percent-encoded way out of the picture folder end in the ordinary
    // JSON 404. "/ntpjson" without its final slash is not the time page.
    for (const char* path : {"/lorvi/img/nothing.png", "/lorvi/img/../../etc/passwd", "/lorvi/img/%2e%2e%2fetc.png", "/",
                             "/api/v1/nothing", "/ntpjson"}) {
        const Answer a = client.Call("GET", path);
        EXPECT_EQ(a.status, 404) << path;
        EXPECT_EQ(a.body.value("error", ""), "not_found") << path;
    }
    // No token is sent, and the answer is still 405: the method is refused before the token is
    // looked at.
    EXPECT_EQ(client.Call("DELETE", "/api/v1/save").status, 405);

    // A bodiless POST (no Content-Length at all, as curl -X POST sends it) is answered at once.
    EXPECT_TRUE(RawRequest(server->Port(), "POST /api/v1/accounts HTTP/1.1\r\nHost: x\r\n\r\n").starts_with("HTTP/1.1 201"));
    // A save needs a body, so a PUT without a length gets 411. The missing token does not turn it
    // into a 401.
    EXPECT_TRUE(RawRequest(server->Port(), "PUT /api/v1/save HTTP/1.1\r\nHost: x\r\n\r\n").starts_with("HTTP/1.1 411"));
    EXPECT_EQ(client.Call("GET", "/api/v1/accounts").body.value("error", ""), "method_not_allowed");
}

TEST_P(ServerTest, ARestartKeepsTheData) {
    std::string token;
    {
        auto server = Start();
        {
            // The inner scope destroys the client, and with it the kept-alive connection, before
            // Stop() asks the server to end.
            Client client(server->Port());
            token = NewAccount(client);
            ASSERT_EQ(client.CallJson("PUT", "/api/v1/save", SaveBody("kept", "2026-12-25T08:00:00.000Z"), token).status,
                      200);
            ASSERT_EQ(client.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", 12}}, token).status, 200);
        }
        EXPECT_EQ(server->Stop(), 0) << "SIGTERM ends the server cleanly";
    }
    // Same database, but port 0 may give another port, so a new client is needed. Only the token
    // is carried over.
    auto server = Start();
    Client client(server->Port());
    EXPECT_EQ(Base64Decode(client.Call("GET", "/api/v1/save", "", token).body["data"].get<std::string>()), "kept");
    EXPECT_EQ(client.Call("GET", "/api/v1/leaderboard/level", "", token).body["you"]["score"], 12);
    // The time of the save must have survived as well, otherwise this older copy would be
    // accepted.
    EXPECT_EQ(client.CallJson("PUT", "/api/v1/save", SaveBody("x", "2026-12-24T08:00:00.000Z"), token).status, 409);
}

// Two instantiations instead of one with two values, so that a test filter can choose a backend by
// its prefix. SetUp skips the PostgreSQL runs when no cluster could start.
INSTANTIATE_TEST_SUITE_P(Sqlite, ServerTest, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Postgres, ServerTest, ::testing::Values(Backend::Postgres), BackendName);

// Two server processes on one PostgreSQL: what one writes the other reads, and the report
// limit counts the reports through both.
class SharedPostgresTest : public ServerFixture {};

TEST_P(SharedPostgresTest, TwoServersShareOneDatabase) {
    // Both servers get the same _db from Start() and append to the same log file.
    auto first = Start();
    auto second = Start();
    Client one(first->Port()), two(second->Port());
    const std::string token = NewAccount(one);
    ASSERT_EQ(one.CallJson("PUT", "/api/v1/save", SaveBody("shared", "2026-12-25T08:00:00.000Z"), token).status, 200);
    EXPECT_EQ(Base64Decode(two.Call("GET", "/api/v1/save", "", token).body["data"].get<std::string>()), "shared");
    EXPECT_EQ(two.CallJson("PUT", "/api/v1/save", SaveBody("old", "2026-12-25T07:00:00.000Z"), token).status, 409);
    for (int i = 0; i < 30; ++i) {
        // Even i goes to two and odd i to one, 15 reports each. If each process counted by itself,
        // both would be at 15 and would accept the next report.
        Client& via = i % 2 ? one : two;
        ASSERT_EQ(via.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", i}}, token).status, 200);
    }
    EXPECT_EQ(one.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", 1}}, token).status, 429);
    EXPECT_EQ(two.CallJson("POST", "/api/v1/leaderboard/level/scores", {{"score", 1}}, token).status, 429);
}

INSTANTIATE_TEST_SUITE_P(Postgres, SharedPostgresTest, ::testing::Values(Backend::Postgres), BackendName);

// The program's flags and its ads file.
class ProgramTest : public ServerFixture {};

// RunServerToEnd returns only when the program ends, so a bad flag that was accepted would leave
// this test waiting. Code 2 means a wrong command line; a start that fails later gives 1, as in
// the tests below.
TEST_P(ProgramTest, BadFlagsAreRefusedWithExitCodeTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--port"}, {"--port", "70000"}, {"--port", "8x"}, {"--public-url", "ftp://x"}, {"--db="}}) {
        std::string output;
        EXPECT_EQ(RunServerToEnd(args, output), 2) << args[0];
        EXPECT_NE(output.find("hopisle-server: "), std::string::npos) << output;
    }
    std::string help;
    EXPECT_EQ(RunServerToEnd({"--help"}, help), 0);
    EXPECT_NE(help.find("--public-url"), std::string::npos);
}

TEST_P(ProgramTest, TheDefaultDatabaseLivesInTheDataFolder) {
    const auto data = _folder / "data";
    {
        // Made directly, because Start() would add --db and so hide the default. The folder does
        // not exist yet, so the server has to create it. The scope stops the server before the
        // file is looked for.
        ServerProcess server({"--data-dir", data.string()}, Log());
        ASSERT_TRUE(server.Started()) << ReadLog();
        EXPECT_EQ(server.FirstLine(), "listening on http://127.0.0.1:" + std::to_string(server.Port()));
    }
    EXPECT_TRUE(std::filesystem::exists(data / "hopisle-server.db"));
}

TEST_P(ProgramTest, AnAdsFileNamesTheAdsAndTheirPictures) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the server reads it.
    std::ofstream(_folder / "hop.png", std::ios::binary) << png;
    std::ofstream(_folder / "ads.json")
        << R"({"hop": {"picture": "hop.png", "androidurl": "https://example.com/hop", "iosurl": "https://example.com/i"}})";
    auto server = Start({"--ads", (_folder / "ads.json").string(), "--public-url", "https://ads.example.com/"});
    Client client(server->Port());
    // The final slash of the public address is not doubled in the link, and "urlschemes", absent
    // from the file, comes back as an empty string.
    EXPECT_EQ(client.Call("GET", "/lorvi/info.php").body, (json{{"orlamad",
                                                                 {{{"urlschemes", ""},
                                                                   {"imageurl", "https://ads.example.com/lorvi/img/hop.png"},
                                                                   {"iosurl", "https://example.com/i"},
                                                                   {"androidurl", "https://example.com/hop"}}}}}));
    EXPECT_EQ(client.Call("GET", "/lorvi/img/hop.png").raw, png);
    EXPECT_EQ(client.Call("GET", "/lorvi/img/carrotpatch.png").status, 404) << "only the configured map is served";

    // A map that names a missing picture or no store link stops the start with a message.
    for (const char* bad : {R"({"x": {"picture": "missing.png", "androidurl": "https://a"}})",
                            R"({"x": {"picture": "hop.png", "androidurl": "http://a"}})",
                            R"({"../x": {"picture": "hop.png", "androidurl": "https://a"}})", R"([1])"}) {
        // Opening the file again empties it, so each round tests one map alone. The last two are a
        // name that holds a path and an array where an object is expected.
        std::ofstream(_folder / "bad.json") << bad;
        std::string output;
        EXPECT_EQ(RunServerToEnd({"--ads", (_folder / "bad.json").string(), "--db", _db, "--port", "0"}, output), 1) << bad;
        EXPECT_NE(output.find("hopisle-server: "), std::string::npos) << output;
    }
}

TEST_P(ProgramTest, ADatabaseThatCannotBeUsedStopsTheStart) {
    std::ofstream(_folder / "not-a-database.db") << "these bytes are no SQLite file, not even its header";
    // One case per way to fail: a PostgreSQL address on port 1, where no server is expected, a
    // file with the wrong contents, and a path whose folder does not exist.
    for (const std::string& db : {std::string("postgresql://hopisle@127.0.0.1:1/nothing"),
                                  (_folder / "not-a-database.db").string(), (_folder / "no/such/folder/x.db").string()}) {
        std::string output;
        EXPECT_EQ(RunServerToEnd({"--db", db, "--port", "0"}, output), 1) << db;
        EXPECT_NE(output.find("hopisle-server: "), std::string::npos) << output;
        // ServerProcess takes that line as proof of a working server, so it must not appear before
        // the database is usable.
        EXPECT_EQ(output.find("listening on"), std::string::npos) << output;
    }
}

// Run on SQLite alone, so these tests need no PostgreSQL cluster.
INSTANTIATE_TEST_SUITE_P(Program, ProgramTest, ::testing::Values(Backend::Sqlite), BackendName);

// The wire helpers on their own.
TEST(WireTest, Base64FollowsTheStandard) {
    // Lengths 0 to 6 go through each padding twice. The last entry gives its length because it
    // ends in a zero byte; its bits split into 63, 63, 56 and 0, which are "/", "/", "4" and "A".
    const std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                                      {"f", "Zg=="},
                                                                      {"fo", "Zm8="},
                                                                      {"foo", "Zm9v"},
                                                                      {"foob", "Zm9vYg=="},
                                                                      {"fooba", "Zm9vYmE="},
                                                                      {"foobar", "Zm9vYmFy"},
                                                                      {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
        EXPECT_EQ(Base64DecodedSize(text), bytes.size()) << text;
    }
    // "Zh==" and "Zm9=" have the right shape but leave unused bits set: h is 33, binary 100001,
    // where "f" needs g, 100000. Refusing them gives each byte string just one accepted text.
    for (const char* bad : {"Zg", "Zg=", "Zh==", "Zm9=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(WireTest, TimesReadAndWriteInUtc) {
    EXPECT_EQ(ParseUtcMillis("2026-12-25T08:00:00.123Z"), 1798185600123);
    EXPECT_EQ(ParseUtcMillis("2026-12-25T08:00:00Z"), 1798185600000);
    // Digits beyond the third are cut off, so .1234567 is 123 ms. A shorter fraction is filled up:
    // .5 is 500 ms.
    EXPECT_EQ(ParseUtcMillis("2026-12-25T08:00:00.1234567Z"), 1798185600123);
    EXPECT_EQ(ParseUtcMillis("2024-02-29T23:59:59.5Z"), 1709251199500);
    EXPECT_EQ(FormatUtcMillis(1798185600123), "2026-12-25T08:00:00.123Z");
    EXPECT_EQ(FormatUtcMillis(1709251199005), "2024-02-29T23:59:59.005Z");
    EXPECT_EQ(FormatUtcSeconds(1798185600), "2026-12-25T08:00:00Z");
    // Refused here are, among others, a missing Z, a dot without digits, hour 24, February 29th in
    // a common year, a time before 1970 and a fraction of ten digits.
    for (const char* bad : {"", "2026-12-25 08:00:00Z", "2026-12-25T08:00:00", "2026-12-25T08:00:00.Z",
                            "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-12-25T24:00:00Z",
                            "2026-12-25T08:00:00.123Zjunk", "1969-12-31T23:59:59Z", "2026-12-25T08:00:00.0000000001Z"})
        EXPECT_FALSE(ParseUtcMillis(bad)) << bad;
}

TEST(WireTest, TokensAreTwentySixCrockfordCharacters) {
    const std::string token = NewToken();
    EXPECT_EQ(CanonicalToken(token), token);
    EXPECT_NE(NewToken(), token);
    // 130 bits: the last character carries 5 bits like every other, so all 32 show up.
    std::string lasts;
    // With 128 bits the last character would carry only 3 and show 8 different values. Over 2000
    // draws the chance that one of the 32 is missing is far below one in a billion billion, so
    // this does not fail at random.
    for (int i = 0; i < 2000; ++i) lasts += NewToken().back();
    // unique removes only neighbouring duplicates, so the characters are sorted first.
    std::sort(lasts.begin(), lasts.end());
    lasts.erase(std::unique(lasts.begin(), lasts.end()), lasts.end());
    EXPECT_EQ(lasts.size(), 32u);
    EXPECT_EQ(CanonicalToken("abcdefghjkmnpqrstvwxyz0123"), "ABCDEFGHJKMNPQRSTVWXYZ0123");
    // These are empty, one short, one too long, and one with I, L, O and U. Such letters are
    // refused, not read as the digits they resemble.
    for (const char* bad : {"", "ABCDEFGHJKMNPQRSTVWXYZ012", "ABCDEFGHJKMNPQRSTVWXYZ01234", "ILOUEFGHJKMNPQRSTVWXYZ0123"})
        EXPECT_EQ(CanonicalToken(bad), "") << bad;
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}   // namespace

}   // namespace hopisle::server::test
