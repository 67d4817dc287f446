/*
 * Sends scores to a web board and fetches its pages; Poll() takes in the answers and starts
 * reports and account requests. ReportScore() just parks a score in _pending, while LoadScores()
 * sends its request at once and gets its callback from a later Poll(). A report needs _token, so
 * StartReport() first reads the stored one or asks for a new account, and the score stays pending
 * until a token is there. Answers pass through strict readers that yield nothing for a body of the
 * wrong shape. WebRequests::Poll() has to run as well, since it is what completes the requests.
 */
#include "engine/platform/WebLeaderboard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/WebRequests.h"

namespace {
constexpr size_t MAX_ANSWER_BYTES = 256 * 1024;

// Takes JSON integers only: 3 is read, while 3.0, "3" and a missing key give nothing.
std::optional<int64_t> WholeNumber(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

// Rows of the top list must carry a name; the caller's own row is read with withName false and
// keeps an empty one.
std::optional<LeaderboardRow> ReadRow(const nlohmann::json& row, bool withName) {
    if (!row.is_object()) return std::nullopt;
    const auto rank = WholeNumber(row, "rank");
    const auto score = WholeNumber(row, "score");
    if (!rank || !score || *rank < 1 || *score < 0) return std::nullopt;
    LeaderboardRow out{*rank, "", *score};
    if (withName) {
        const auto name = row.find("name");
        if (name == row.end() || !name->is_string()) return std::nullopt;
        out.name = name->get<std::string>();
        if (out.name.size() > 64) out.name.resize(64);   // a name never pushes the list apart
    }
    return out;
}
}   // namespace

WebLeaderboard::WebLeaderboard(Options options) : _options(std::move(options)) {}

WebLeaderboard::~WebLeaderboard() {
    // Abort() only marks the requests; the next WebRequests::Poll() ends them. The callbacks of
    // open pages are dropped without being called.
    if (_report) _report->Abort();
    if (_account) _account->Abort();
    for (PageRequest& page : _pages) page.request->Abort();
}

bool WebLeaderboard::IsBoardId(const std::string& boardId) {
    if (boardId.empty() || boardId.size() > 64) return false;
    return std::all_of(boardId.begin(), boardId.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

std::optional<std::string> WebLeaderboard::ReadAccount(const std::string& body) {
    // With exceptions switched off, broken JSON gives a discarded value, which is not an object
    // and so fails the next test.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto token = json.find("token");
    if (token == json.end() || !token->is_string()) return std::nullopt;
    std::string text = token->get<std::string>();
    // A token goes into a header line: letters and digits only, of a sane length.
    if (text.size() < 16 || text.size() > 128) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
        return std::nullopt;
    return text;
}

std::optional<WebLeaderboard::Reported> WebLeaderboard::ReadReport(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto best = WholeNumber(json, "best");
    const auto rank = WholeNumber(json, "rank");
    if (!best || !rank || *best < 0 || *rank < 1) return std::nullopt;
    return Reported{*best, *rank};
}

std::optional<LeaderboardPage> WebLeaderboard::ReadPage(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto top = json.find("top");
    if (top == json.end() || !top->is_array() || top->size() > 1000) return std::nullopt;
    LeaderboardPage page;
    page.ok = true;
    // One bad row refuses the whole page, so a callback gets either a complete list or an error.
    for (const auto& row : *top) {
        auto read = ReadRow(row, true);
        if (!read) return std::nullopt;
        page.top.push_back(std::move(*read));
    }
    // A missing or null "you" is a valid answer and leaves page.you as it was made; a malformed
    // one refuses the page.
    const auto you = json.find("you");
    if (you != json.end() && !you->is_null()) {
        auto read = ReadRow(*you, false);
        if (!read) return std::nullopt;
        page.you = std::move(*read);
    }
    return page;
}

std::vector<std::pair<std::string, std::string>> WebLeaderboard::Headers(bool withBody) const {
    std::vector<std::pair<std::string, std::string>> headers;
    if (withBody) headers.emplace_back("Content-Type", "application/json");
    // Without a token the header is left out altogether, which lets pages be loaded before there
    // is an account.
    if (!_token.empty()) headers.emplace_back("Authorization", "Bearer " + _token);
    return headers;
}

void WebLeaderboard::ReportScore(const std::string& boardId, int64_t score) {
    // The check here is what lets StartReport() put the board into the address without escaping
    // it.
    if (!IsBoardId(boardId) || score < 0) return;
    // The latest score replaces a waiting one, even a higher one: 50 and then 40 before the next
    // report sends 40.
    _pending[boardId] = score;
}

void WebLeaderboard::LoadScores(const std::string& boardId, int limit, std::function<void(const LeaderboardPage&)> done) {
    if (_token.empty() && _options.readToken) _token = _options.readToken();
    limit = std::clamp(limit, 1, 100);
    // A bad board id gives an empty address. Send() fails that request at once, so the caller
    // still gets its callback with an error from Poll(), never from inside this call.
    const std::string url = IsBoardId(boardId)
                                ? _options.baseUrl + "/api/v1/leaderboard/" + boardId + "?limit=" + std::to_string(limit)
                                : std::string();
    auto request = WebRequests::Send({.url = url,
                                      .headers = Headers(false),
                                      .timeoutSeconds = _options.timeoutSeconds,
                                      .maxResponseBytes = MAX_ANSWER_BYTES});
    _pages.push_back({std::move(request), std::move(done)});
}

bool WebLeaderboard::Idle() const { return !_report && !_account && _pending.empty() && _pages.empty(); }

void WebLeaderboard::Poll() {
    const Clock::time_point now = Clock::now();
    // Pages first: a callback may ask for another one.
    std::vector<PageRequest> finished;
    // Finished pages move to a list of their own before any callback runs: a callback that calls
    // LoadScores() appends to _pages, which could invalidate the iterator of this loop.
    for (auto it = _pages.begin(); it != _pages.end();) {
        if (it->request->IsDone()) {
            finished.push_back(std::move(*it));
            it = _pages.erase(it);
        } else {
            ++it;
        }
    }
    for (PageRequest& page : finished) {
        LeaderboardPage answer;
        if (!page.request->Succeeded()) {
            answer.error = page.request->Error();
        } else if (auto read = ReadPage(page.request->Body())) {
            answer = std::move(*read);
        } else {
            answer.error = "the board's answer does not read";
        }
        if (!answer.ok) Log::Line("leaderboard: " + answer.error);
        if (page.done) page.done(answer);
    }
    // Answers are taken in before the check for new work, so a token that arrives in this poll can
    // serve a waiting report in the same poll.
    if (_account && _account->IsDone()) FinishAccount(now);
    if (_report && _report->IsDone()) FinishReport();
    if (_report || _account || _pending.empty()) return;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(_options.minReportInterval));
    // _lastReport is empty until a report has gone out, so the first one does not wait. With an
    // interval of 5 s, a report sent at 10 s holds the next back until 15 s.
    if (_lastReport && now - *_lastReport < interval) return;
    StartReport(now);
}

void WebLeaderboard::StartReport(Clock::time_point now) {
    if (_token.empty() && _options.readToken) _token = _options.readToken();
    // The pending score is not touched on this path; it goes out once FinishAccount() has set the
    // token.
    if (_token.empty()) {
        if (now < _accountRetryAt) return;
        Log::Line("leaderboard: making an account");
        _account = WebRequests::Send({.method = "POST",
                                      .url = _options.baseUrl + "/api/v1/accounts",
                                      .timeoutSeconds = _options.timeoutSeconds,
                                      .maxResponseBytes = MAX_ANSWER_BYTES});
        return;
    }
    // One board goes per report, in the order of the ids. Its entry leaves the map now, so a score
    // reported during the flight makes a new entry instead of being erased with the old one.
    auto next = _pending.begin();
    _reportBoard = next->first;
    _reportScore = next->second;
    _pending.erase(next);
    _report = WebRequests::Send({.method = "POST",
                                 .url = _options.baseUrl + "/api/v1/leaderboard/" + _reportBoard + "/scores",
                                 .headers = Headers(true),
                                 .body = nlohmann::json{{"score", _reportScore}}.dump(),
                                 .timeoutSeconds = _options.timeoutSeconds,
                                 .maxResponseBytes = MAX_ANSWER_BYTES});
    _lastReport = now;
    ++_reportsSent;
}

void WebLeaderboard::FinishReport() {
    // Emptying _report frees the slot, so Poll() may start the next report right after this
    // returns.
    std::shared_ptr<WebRequest> done = std::move(_report);
    _report.reset();
    if (done->Succeeded()) {
        if (auto read = ReadReport(done->Body()))
            Log::Line("leaderboard: " + _reportBoard + " best " + std::to_string(read->best) + " rank " +
                      std::to_string(read->rank));
        else Log::Line("leaderboard: the report's answer does not read");
        return;
    }
    Log::Line("leaderboard: the report failed: " + done->Error());
    // A score that did not arrive goes again with the next report, unless a newer one waits.
    const long status = done->Status();
    // No HTTP answer, a 429 or a 5xx may pass with time, so the score is kept. Other refusals,
    // such as 400, would meet the same score again, so it is dropped.
    const bool worthRetrying = done->GetState() != WebRequest::State::Done || status == 429 || status >= 500;
    if (worthRetrying) _pending.try_emplace(_reportBoard, _reportScore);
}

void WebLeaderboard::FinishAccount(Clock::time_point now) {
    std::shared_ptr<WebRequest> done = std::move(_account);
    _account.reset();
    std::optional<std::string> token = done->Succeeded() ? ReadAccount(done->Body()) : std::nullopt;
    if (!token) {
        Log::Line("leaderboard: no account: " +
                  (done->Succeeded() ? std::string("the answer does not read") : done->Error()));
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(_options.minReportInterval));
        // A failed attempt waits one report interval too; otherwise each poll with a pending score
        // would ask for another account.
        _accountRetryAt = now + interval;
        return;
    }
    // A token that could not be saved is still used, so reports go on for as long as this object
    // lives.
    if (_options.saveToken && !_options.saveToken(*token)) Log::Line("leaderboard: the account could not be kept");
    _token = *token;
}
