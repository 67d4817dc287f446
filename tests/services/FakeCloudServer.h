/*
 * Answers the client's requests over real HTTP from a thread of its own, while the test looks at
 * and changes the same state directly. The constructor sets up the handlers, binds a free port and
 * returns once the server is running, so Base() can be used at once. A client first posts for an
 * account, then sends its token as a Bearer header with each save request; an unknown token gets
 * 401. Handlers and the test's methods take one mutex, since they run on different threads.
 */
#pragma once
// A stand-in for the game server's cloud save on loopback, for the client's tests: accounts by
// token, one value {data, savedAt} per account with newest wins, and the time answer the clock
// check reads. A test can replace the answer to GET /api/v1/save to hand the client a damaged
// cloud copy.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

class FakeCloudServer {
public:
    FakeCloudServer() {
        _server.Post("/api/v1/accounts", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            std::string token;
            static constexpr char ALPHABET[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
            // 32 symbols, with I, L, O and U left out, give the 26-character form the client
            // accepts. The generator has a fixed seed, so each run hands out the same tokens.
            for (int i = 0; i < 26; ++i) token += ALPHABET[_random() % 32];
            _accounts.insert(token);
            res.status = 201;
            res.set_content(nlohmann::json{{"token", token}}.dump(), "application/json");
        });
        _server.Get("/api/v1/save", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            ++gets;
            const std::string token = TokenOf(req);
            // The account is checked before the replaced answer, so a test with a damaged copy
            // still needs a valid token.
            if (!_accounts.count(token)) return Error(res, 401, "unauthorized");
            if (getAnswer) {
                res.set_content(*getAnswer, "application/json");
                return;
            }
            auto it = _saves.find(token);
            if (it == _saves.end()) return Error(res, 404, "no_save");
            res.set_content(nlohmann::json{{"data", it->second.first}, {"savedAt", it->second.second}}.dump(),
                            "application/json");
        });
        _server.Put("/api/v1/save", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            // Counted before the checks, so refused uploads count too.
            ++puts;
            const std::string token = TokenOf(req);
            if (!_accounts.count(token)) return Error(res, 401, "unauthorized");
            // Parsing without exceptions turns broken JSON into a value that is no object. An
            // absent field reads as null, so both end in 400.
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body["data"].is_string() || !body["savedAt"].is_string())
                return Error(res, 400, "bad_request");
            const std::string savedAt = body["savedAt"];
            // A stored time that is later wins and comes back with the 409, so the client can tell
            // the user about it. An equal time is overwritten.
            auto it = _saves.find(token);
            // The times are all "yyyy-MM-ddTHH:mm:ss.fffZ", so they sort as text.
            if (it != _saves.end() && it->second.second > savedAt) {
                res.status = 409;
                res.set_content(nlohmann::json{{"error", "older_than_cloud"}, {"savedAt", it->second.second}}.dump(),
                                "application/json");
                return;
            }
            _saves[token] = {body["data"], savedAt};
            res.set_content(nlohmann::json{{"savedAt", savedAt}}.dump(), "application/json");
        });
        _server.Get("/ntpjson/", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(nlohmann::json{{"id", "hopisle"}, {"it", ""}, {"st", serverSeconds}}.dump(), "application/json");
        });
        _server.set_keep_alive_max_count(1);   // a stop need not wait for idle connections
        // The port is known before the thread starts, because Base() reads it without the lock.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeCloudServer() {
        // Stopping makes the listening call return; without that the join would wait forever.
        _server.stop();
        _thread.join();
    }
    FakeCloudServer(const FakeCloudServer&) = delete;
    FakeCloudServer& operator=(const FakeCloudServer&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // The stored value of an account, if any.
    std::optional<std::pair<std::string, std::string>> Saved(const std::string& token) {
        std::lock_guard lock(_mutex);
        auto it = _saves.find(token);
        if (it == _saves.end()) return std::nullopt;
        return it->second;
    }
    // Writes past the newest-wins rule and creates the account if needed, so a test can plant a
    // copy of any age.
    void Store(const std::string& token, const std::string& data, const std::string& savedAt) {
        std::lock_guard lock(_mutex);
        _accounts.insert(token);
        _saves[token] = {data, savedAt};
    }
    void AddAccount(const std::string& token) {
        std::lock_guard lock(_mutex);
        _accounts.insert(token);
    }
    // Passing nullopt brings the stored saves back.
    void SetGetAnswer(std::optional<std::string> body) {
        std::lock_guard lock(_mutex);
        getAnswer = std::move(body);
    }

    int64_t serverSeconds = 0;   // "st" of the time answer
    // Changed by the handlers under the lock but read by tests without it, so read them once the
    // client's run is over.
    int gets = 0, puts = 0;

private:
    // "Bearer ABC" gives "ABC". Any other header, or none, gives an empty token, which is looked
    // up like the rest.
    static std::string TokenOf(const httplib::Request& req) {
        const std::string auth = req.get_header_value("Authorization");
        return auth.rfind("Bearer ", 0) == 0 ? auth.substr(7) : "";
    }
    static void Error(httplib::Response& res, int status, const char* code) {
        res.status = status;
        res.set_content(nlohmann::json{{"error", code}, {"message", code}}.dump(), "application/json");
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::mt19937 _random{12345};
    std::set<std::string> _accounts;
    // Token to data and time, the data still in Base64 as it was sent.
    std::map<std::string, std::pair<std::string, std::string>> _saves;
    std::optional<std::string> getAnswer;
};
