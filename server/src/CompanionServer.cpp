/*
 * Serves accounts, cloud saves, score boards, a clock, a web page and picture ads over HTTP,
 * backed by one store. The constructor opens the store and mounts the routes, Bind takes the port,
 * and Run then serves until Stop, in that order. A request passes the pre-routing handler and then
 * its route, which checks the values and calls the store. Refusals are JSON with a code and a
 * message, and the error handler gives httplib's own refusals the same form. Handlers run on pool
 * threads and share the store and the ad list.
 */
#include "server/src/CompanionServer.h"

#include "server/src/Wire.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <strings.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace hopisle::server {

namespace {

using nlohmann::json;

// Twice the save limit, because Base64 grows data by a third: a save of 1048576 bytes becomes
// 1398104 characters, and the JSON around it must fit as well.
constexpr std::size_t kMaxRequestBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxSaveBytes = 1024 * 1024;
// The refusal messages further down spell these limits out as text, so a number and its message
// have to change together.
constexpr std::int64_t kMaxScore = 1000000000;
constexpr int kReportsPerMinute = 30;
constexpr int kDefaultTopLimit = 20;
constexpr int kMaxTopLimit = 100;
constexpr std::size_t kKeepAliveRequests = 1000;

// httplib listens with a backlog of five; two hundred players connecting at once need more.
class HttpServer : public httplib::Server {
public:
    // Needs a bound socket. Calling listen again on a socket that already listens just gives it
    // the new backlog.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

// One pool thread takes a request from pre-routing to the log line, so a value per thread needs no
// lock. The zero value means that no start was noted.
thread_local std::chrono::steady_clock::time_point tRequestStart{};

// These answers carry tokens, saves and standings that change, so no cache may keep them.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    Reply(res, status, {{"error", code}, {"message", message}});
}

// Paths a person could read in the log: no control characters, bounded.
std::string LogPath(const std::string& path) {
    std::string out;
    // Without the cast, a UTF-8 byte above 0x7f would be negative where char is signed and would
    // turn into '?'. A path of 250 bytes comes out as its first 200 and three dots.
    for (char c : path.substr(0, 200)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return path.size() > 200 ? out + "..." : out;
}

// The addresses the server answers, whatever the method: another method there is a 405.
bool KnownPath(std::string_view path) {
    const auto oneSegment = [](std::string_view rest) { return !rest.empty() && rest.find('/') == rest.npos; };
    // Keep this list in step with the routes in Mount: a path missing here gets a 404 where a
    // wrong method should get a 405.
    if (path == "/ntpjson/" || path == "/lorvi/" || path == "/lorvi" || path == "/lorvi/info.php" ||
        path == "/api/v1/accounts" || path == "/api/v1/save")
        return true;
    if (path.starts_with("/lorvi/img/")) return oneSegment(path.substr(11));
    if (!path.starts_with("/api/v1/leaderboard/")) return false;
    // 20 is the length of the prefix just tested, and 7 that of "/scores".
    // "/api/v1/leaderboard/main/scores" leaves "main/scores" and then "main", which passes; "a/b"
    // does not.
    std::string_view board = path.substr(20);
    if (board.ends_with("/scores")) board.remove_suffix(7);
    return oneSegment(board);
}

// One greeting in English, Japanese and Traditional Chinese. Each section names its language, so
// browsers can choose fitting glyphs for characters the last two share.
constexpr const char* kWebPage = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Hop Isle</title>
<style>
body { margin: 0; font-family: sans-serif; background: linear-gradient(#8fd3ff, #e9f7ff); color: #3a2f33; }
main { max-width: 36em; margin: 0 auto; padding: 2em 1.2em; }
h1 { font-size: 2.4em; margin: 0 0 .3em; color: #e8708a; }
section { background: #fff; border-radius: 1em; padding: 1em 1.2em; margin: 1em 0; box-shadow: 0 .2em .6em #0002; }
</style>
</head>
<body>
<main>
<h1>Hop Isle</h1>
<section lang="en"><p>A small island of 20 &times; 20 tiles: clear the land, grow food and make friends with the
bunnies who hop by. Thank you for playing!</p></section>
<section lang="ja"><p>20&times;20マスの小さな島で、土地をひらき、ごはんを育てて、遊びに来るうさぎたちと仲良くなろう。
遊んでくれてありがとう！</p></section>
<section lang="zh-Hant"><p>在20&times;20格的小島上開墾土地、種植食物，和來玩的兔子們成為好朋友。謝謝你的遊玩！</p></section>
</main>
</body>
</html>
)";

}   // namespace

// Mount comes last because its handlers take references to the store, which must exist by then.
CompanionServer::CompanionServer(ServerOptions options) : _options(std::move(options)) {
    _store = OpenStore(_options.db);
    _ads = _options.adsFile.empty() ? BuiltInAds() : LoadAds(_options.adsFile);
    _http = std::make_unique<HttpServer>();
    Mount();
}

// Defined here and not in the header, where httplib::Server is only declared: unique_ptr needs the
// full type to delete it.
CompanionServer::~CompanionServer() = default;

int CompanionServer::Bind() {
    if (_options.port == 0) {
        _port = _http->bind_to_any_port(_options.listen);
        if (_port <= 0) throw std::runtime_error("cannot listen on " + _options.listen);
    } else {
        if (!_http->bind_to_port(_options.listen, _options.port))
            throw std::runtime_error("cannot listen on " + _options.listen + ":" + std::to_string(_options.port));
        _port = _options.port;
    }
    // The cast holds because the constructor puts an HttpServer into _http. The call has to follow
    // the bind, which creates the socket.
    static_cast<HttpServer&>(*_http).WidenBacklog();
    return _port;
}

void CompanionServer::Run() { _http->listen_after_bind(); }

void CompanionServer::Stop() { _http->stop(); }

// The port comes from _port, so without a public URL the result is right only after Bind. Trailing
// slashes are dropped because callers append a path that begins with one.
std::string CompanionServer::BaseUrl() const {
    if (!_options.publicUrl.empty()) {
        std::string url = _options.publicUrl;
        while (url.ends_with("/")) url.pop_back();
        return url;
    }
    // A colon in the listen address means IPv6, which a URL takes in brackets: ::1 becomes [::1],
    // which keeps its colons apart from the port's.
    const bool v6 = _options.listen.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + _options.listen + "]" : _options.listen) + ":" + std::to_string(_port);
}

void CompanionServer::Mount() {
    httplib::Server& http = *_http;
    Store& store = *_store;
    const int threads = _options.threads;
    // httplib takes ownership of the pool. A thread stays with its connection while that is kept
    // alive, so this number bounds the connections served at once and further ones wait.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_payload_max_length(kMaxRequestBytes);
    http.set_read_timeout(10);
    http.set_write_timeout(10);
    // In seconds, like the two above. An idle connection holds a pool thread, and this is how soon
    // the thread comes free again.
    http.set_keep_alive_timeout(5);
    http.set_keep_alive_max_count(kKeepAliveRequests);
    http.set_tcp_nodelay(true);

    // Kept as a named handler because both the route and the pre-routing handler use it. The token
    // leaves the server only in this answer; the store is given its hash. When the store refuses
    // an account, a fresh token is tried, three times in all.
    const httplib::Server::Handler createAccount = [&store](const httplib::Request&, httplib::Response& res) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::string token = NewToken();
            const std::string hash = Sha256Hex(token);
            // A hash that starts with 3fa9 makes "Player 3FA9". Four hex digits give 65536 names,
            // so a name does not identify an account.
            std::string tag = hash.substr(0, 4);
            for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (store.CreateAccount(hash, "Player " + tag, NowMillis())) return Reply(res, 201, {{"token", token}});
        }
        Fail(res, 500, "server_error", "no new account could be made");
    };

    http.set_pre_routing_handler([createAccount](const httplib::Request& req, httplib::Response& res) {
        tRequestStart = std::chrono::steady_clock::now();
        // A POST or PUT with neither Content-Length nor Transfer-Encoding has no body; httplib
        // would wait for one until the read time-out, so these are answered here.
        const bool mayHaveBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                                 req.method == "DELETE" || req.method == "PRI";
        // With either header httplib can tell where the body ends, so normal routing goes on.
        if (!mayHaveBody || req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        // The two routes that cannot work without a body. KnownPath makes sure that a single board
        // name stands before "/scores".
        const bool takesBody = (req.method == "PUT" && req.path == "/api/v1/save") ||
                               (req.method == "POST" && req.path.starts_with("/api/v1/leaderboard/") &&
                                req.path.ends_with("/scores") && KnownPath(req.path));
        // Making an account needs no body, so a bare POST is a complete request and is served
        // here.
        if (req.method == "POST" && req.path == "/api/v1/accounts") {
            createAccount(req, res);
        } else if (takesBody) {
            Fail(res, 411, "length_required", "send the body with a Content-Length");
        } else if (KnownPath(req.path)) {
            Fail(res, 405, "method_not_allowed", "this address does not take " + req.method);
        } else {
            Fail(res, 404, "not_found", "there is nothing at this address");
        }
        return httplib::Server::HandlerResponse::Handled;
    });
    if (_options.logRequests) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // The start is cleared once read. A request refused before pre-routing then logs 0.0
            // instead of the time since an earlier request on this thread.
            const auto start = tRequestStart;
            tRequestStart = {};
            const double ms = start == std::chrono::steady_clock::time_point{}
                                  ? 0.0
                                  : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                        .count();
            char took[32];
            std::snprintf(took, sizeof took, "%.1f", ms);
            // One write per line, so lines of parallel requests never interleave.
            const std::string line = req.method + " " + LogPath(req.path) + " " + std::to_string(res.status) + " " + took +
                                     " ms\n";
            // The result is taken only to satisfy the compiler; a log line that cannot be written
            // does not disturb the answer.
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
        });
    }
    // Answers httplib makes itself (no route, too long, unreadable) get our JSON too.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // A body means that a handler has already written its own refusal, which must not be
        // replaced.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        switch (res.status) {
            case 404:
                // httplib reports 404 for a known address with the wrong method too. DELETE on
                // /api/v1/save therefore becomes a 405, while an address not in KnownPath stays a
                // 404.
                if (KnownPath(req.path)) Fail(res, 405, "method_not_allowed", "this address does not take " + req.method);
                else Fail(res, 404, "not_found", "there is nothing at this address");
                break;
            case 413: Fail(res, 413, "too_large", "the request is over 2 MiB"); break;
            case 414: Fail(res, 414, "too_large", "the address is too long"); break;
            case 400: Fail(res, 400, "bad_request", "the request could not be read"); break;
            default:
                if (res.status >= 500) Fail(res, res.status, "server_error", "the server could not answer");
                else Fail(res, res.status, "bad_request", "the request was refused");
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    // The exception's text goes to stderr only, and the client gets a fixed sentence. Something
    // thrown that is not a std::exception is logged as "unknown".
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        const std::string line = "error in " + req.method + " " + LogPath(req.path) + ": " + what + "\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
        Fail(res, 500, "server_error", "the server could not answer");
    });

    // The account behind "Authorization: Bearer <token>", if any.
    const auto authorise = [&store](const httplib::Request& req) -> std::optional<Account> {
        const std::string header = req.get_header_value("Authorization");
        // A missing header reads as an empty string and fails the length test. The scheme's name
        // is compared without regard to case, as HTTP asks.
        if (header.size() < 7 || strncasecmp(header.c_str(), "Bearer ", 7) != 0) return std::nullopt;
        const std::string token = CanonicalToken(header.substr(7));
        if (token.empty()) return std::nullopt;
        // Looked up by hash, since createAccount stored only that.
        return store.FindAccount(Sha256Hex(token));
    };
    const auto unauthorised = [](httplib::Response& res) {
        Fail(res, 401, "unauthorized", "send the account's token as Authorization: Bearer <token>");
    };

    http.Get("/ntpjson/", [](const httplib::Request&, httplib::Response& res) {
        // The clock is read once, so both time fields name the same second.
        const std::int64_t seconds = NowMillis() / 1000;
        Reply(res, 200, {{"id", "hopisle"}, {"it", FormatUtcSeconds(seconds)}, {"st", seconds}});
    });

    const auto page = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kWebPage, "text/html; charset=utf-8");
    };
    // Paths are matched exactly, so the form without the slash needs its own route.
    http.Get("/lorvi/", page);
    http.Get("/lorvi", page);

    http.Get("/lorvi/info.php", [this](const httplib::Request&, httplib::Response& res) {
        // The list is built for each request because BaseUrl may need the port, which is not known
        // yet when the routes are mounted.
        json list = json::array();
        for (const HouseAd& ad : _ads.ads)
            list.push_back({{"urlschemes", ad.urlschemes},
                            {"imageurl", BaseUrl() + "/lorvi/img/" + ad.name + ".png"},
                            {"iosurl", ad.iosurl},
                            {"androidurl", ad.androidurl}});
        Reply(res, 200, {{"orlamad", list}});
    });
    http.Get(R"(/lorvi/img/([^/]+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
        // The capture leaves the ending out: "cat.png" looks up "cat".
        const HouseAd* ad = _ads.Find(req.matches[1]);
        if (!ad) return Fail(res, 404, "not_found", "there is no such picture");
        // Unlike the JSON answers, a picture may be kept by any cache, for 86400 seconds or one
        // day.
        res.set_header("Cache-Control", "public, max-age=86400");
        res.set_content(ad->png, "image/png");
    });

    http.Post("/api/v1/accounts", createAccount);

    // The copy capture matters: authorise and unauthorised are locals of Mount and are gone when
    // requests arrive. The store outlives Mount, so a reference to it will do.
    http.Get("/api/v1/save", [=, &store](const httplib::Request& req, httplib::Response& res) {
        const auto account = authorise(req);
        if (!account) return unauthorised(res);
        const auto save = store.GetSave(account->id);
        if (!save) return Fail(res, 404, "no_save", "this account has no save in the cloud yet");
        Reply(res, 200, {{"data", Base64Encode(save->data)}, {"savedAt", FormatUtcMillis(save->savedAtMillis)}});
    });

    http.Put("/api/v1/save", [=, &store](const httplib::Request& req, httplib::Response& res) {
        const auto account = authorise(req);
        if (!account) return unauthorised(res);
        // With false as the last argument, bad JSON gives a discarded value instead of an
        // exception. That is not an object, so the next test turns it into a 400.
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("data") || !body["data"].is_string() || !body.contains("savedAt") ||
            !body["savedAt"].is_string())
            return Fail(res, 400, "bad_request", "send {\"data\": Base64 text, \"savedAt\": UTC time}");
        const auto& text = body["data"].get_ref<const std::string&>();
        const auto data = Base64Decode(text);
        if (!data || data->empty()) return Fail(res, 400, "bad_request", "\"data\" is not standard Base64 of a save");
        // The limit applies to the decoded bytes, not to the longer Base64 text.
        if (data->size() > kMaxSaveBytes) return Fail(res, 413, "too_large", "a save may be 1 MiB at most");
        const auto savedAt = ParseUtcMillis(body["savedAt"].get_ref<const std::string&>());
        if (!savedAt)
            return Fail(res, 400, "bad_request", "\"savedAt\" must be a UTC time such as 2026-12-25T08:00:00.123Z");
        // The store decides whether this save goes in. When it does not, the 409 carries the time
        // of the save in the cloud, so the client can compare it with its own.
        const PutOutcome outcome = store.PutSave(account->id, *data, *savedAt, NowMillis());
        if (!outcome.stored)
            return Reply(res, 409,
                         {{"error", "older_than_cloud"},
                          {"savedAt", FormatUtcMillis(outcome.cloudSavedAtMillis)},
                          {"message", "the cloud holds a later save"}});
        Reply(res, 200, {{"savedAt", FormatUtcMillis(outcome.cloudSavedAtMillis)}});
    });

    http.Post(R"(/api/v1/leaderboard/([^/]+)/scores)", [=, &store](const httplib::Request& req, httplib::Response& res) {
        const auto account = authorise(req);
        if (!account) return unauthorised(res);
        const std::string board = req.matches[1];
        if (!ValidBoardName(board))
            return Fail(res, 400, "bad_request", "a board is named by 1 to 64 letters, digits, _ . or -");
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("score") || !body["score"].is_number_integer())
            return Fail(res, 400, "bad_request", "send {\"score\": a whole number}");
        const json& score = body["score"];
        // The parser holds whole numbers without a minus sign as unsigned. Comparing them as such
        // keeps a value like 18446744073709551615 from wrapping to -1, while -5 takes the signed
        // arm and fails there. 1.0 is no integer to the parser and was refused above.
        const bool inRange = score.is_number_unsigned()
                                 ? score.get<std::uint64_t>() <= std::uint64_t(kMaxScore)
                                 : score.get<std::int64_t>() >= 0 && score.get<std::int64_t>() <= kMaxScore;
        if (!inRange) return Fail(res, 422, "out_of_range", "a score is 0 to 1000000000");
        const ScoreOutcome outcome = store.ReportScore(account->id, board, score.get<std::int64_t>(), NowMillis(),
                                                       kReportsPerMinute);
        if (outcome.rateLimited) {
            // In seconds: a full minute, the span the rate is counted over.
            res.set_header("Retry-After", "60");
            return Fail(res, 429, "rate_limited", "at most 30 scores a minute");
        }
        Reply(res, 200, {{"best", outcome.standing.score}, {"rank", outcome.standing.rank}});
    });

    http.Get(R"(/api/v1/leaderboard/([^/]+))", [=, &store](const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!ValidBoardName(board))
            return Fail(res, 400, "bad_request", "a board is named by 1 to 64 letters, digits, _ . or -");
        int limit = kDefaultTopLimit;
        if (req.has_param("limit")) {
            const std::string text = req.get_param_value("limit");
            // At most nine digits means at most 999999999, which fits an int, so stoi cannot
            // throw. "abc" gets a 400, "0" and "101" get a 422, and "007" counts as 7.
            if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
                return Fail(res, 400, "bad_request", "limit is a whole number");
            limit = std::stoi(text);
            if (limit < 1 || limit > kMaxTopLimit) return Fail(res, 422, "out_of_range", "limit is 1 to 100");
        }
        std::optional<Account> account;
        // The board can be read without an account, but a token that is sent must be valid. A
        // client with a bad one gets a 401 instead of an answer that silently lacks its own
        // standing.
        if (req.has_header("Authorization")) {
            account = authorise(req);
            if (!account) return unauthorised(res);
        }
        json top = json::array();
        for (const BoardRow& row : store.Top(board, limit))
            top.push_back({{"rank", row.rank}, {"name", row.name}, {"score", row.score}});
        // Stays null without an account or when the account has no standing on this board; the key
        // is in the answer either way.
        json you = nullptr;
        if (account)
            if (const auto standing = store.StandingOf(board, account->id))
                you = {{"rank", standing->rank}, {"score", standing->score}};
        Reply(res, 200, {{"board", board}, {"top", top}, {"you", you}});
    });
}

}   // namespace hopisle::server
