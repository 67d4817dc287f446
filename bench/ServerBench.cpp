// Requests per second of hopisle-server for the time, a backup (PUT of an 8 KiB save) and a
// restore (GET of it), on SQLite and on PostgreSQL, with one and with eight clients at once.
// The server runs in this process on loopback; PostgreSQL is a throw-away cluster of the run's
// own, and its cases are skipped with the reason when none can start.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/src/CompanionServer.h"
#include "server/src/Wire.h"
#include "server/testkit/ThrowawayPostgres.h"

namespace {

using hopisle::server::CompanionServer;
using hopisle::server::ServerOptions;

enum class Backend { Sqlite, Postgres };

// Bind runs on the constructing thread, so port is already set when the constructor returns and
// clients can connect to it; only Run moves to the thread. The destructor must call Stop before
// join, because join waits for Run to return, and a std::thread destroyed while still joinable
// ends the program.
class RunningServer {
public:
    explicit RunningServer(const std::string& db) {
        ServerOptions options;
        // Clients use the number Bind returns, not this 0, which lets the system choose a free
        // port.
        options.port = 0;
        options.db = db;
        options.logRequests = false;
        _server = std::make_unique<CompanionServer>(options);
        port = _server->Bind();
        _thread = std::thread([this] { _server->Run(); });
    }
    ~RunningServer() {
        _server->Stop();
        _thread.join();
    }
    int port = 0;

private:
    std::unique_ptr<CompanionServer> _server;
    std::thread _thread;
};

// The process id in the name keeps two runs at the same time out of each other's database. The
// cleanup uses the error_code form of remove_all because an exception leaving a destructor would
// end the program.
struct SqliteFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("hopisle-server-bench-" + std::to_string(::getpid()));
    SqliteFolder() { std::filesystem::create_directories(dir); }
    ~SqliteFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

hopisle::server::ThrowawayPostgres& Cluster() {
    static hopisle::server::ThrowawayPostgres cluster;
    return cluster;
}

// One server per backend for the whole run; nullptr (and why) when it cannot start.
RunningServer* ServerFor(Backend backend, std::string& why) {
    if (backend == Backend::Sqlite) {
        // Eight benchmark threads can arrive here together; a function-local static is built by
        // one of them while the others wait. Statics are destroyed in reverse order, so folder
        // must stay above server: the server then stops before its database is deleted.
        static SqliteFolder folder;
        static RunningServer server((folder.dir / "bench.db").string());
        return &server;
    }
    // The first call builds the cluster, so it is finished before the server below and outlives it
    // at exit. A run filtered to the sqlite cases never reaches this line and starts no cluster.
    if (!Cluster().Running()) {
        why = "no PostgreSQL cluster could start: " + Cluster().Why();
        return nullptr;
    }
    static const std::string url = Cluster().NewDatabase("hopisle_bench");
    static RunningServer server(url);
    return &server;
}

struct Session {
    std::unique_ptr<httplib::Client> http;
    httplib::Headers auth;
};

// A kept-alive connection and an account of its own, or false after SkipWithError.
bool Open(benchmark::State& state, Backend backend, Session& session) {
    // Each benchmark thread calls this on every run of a benchmark function, so eight threads mean
    // eight connections and eight accounts, all on the one shared server.
    std::string why;
    RunningServer* server = ServerFor(backend, why);
    if (!server) {
        state.SkipWithError(why.c_str());
        return false;
    }
    session.http = std::make_unique<httplib::Client>("127.0.0.1", server->port);
    session.http->set_keep_alive(true);
    // Without this, Nagle's algorithm may hold back small packets, and the delay would be measured
    // as server time.
    session.http->set_tcp_nodelay(true);
    auto account = session.http->Post("/api/v1/accounts");
    if (!account || account->status != 201) {
        state.SkipWithError("no account could be made");
        return false;
    }
    // The prefix {"token":" is 10 characters long, so the token is the 26 characters from index
    // 10. Nothing is parsed: another field order, added spaces or another token length would break
    // the slice.
    const std::string token = account->body.substr(10, 26);   // {"token":"..."}
    session.auth = {{"Authorization", "Bearer " + token}};
    return true;
}

// The 8192 bytes are encoded once and grow by a third, to about 10.9 thousand characters. The rest
// of the body is put together on each call, so in the backup benchmark that small cost is part of
// the measured time.
std::string SaveBody(std::int64_t savedAtMillis) {
    static const std::string data = hopisle::server::Base64Encode(std::string(8192, '\x5a'));
    return R"({"data":")" + data + R"(","savedAt":")" + hopisle::server::FormatUtcMillis(savedAtMillis) + R"("})";
}

void BM_ServerTime(benchmark::State& state, Backend backend) {
    Session s;
    // Opening happens before the timed loop, so neither connecting nor making the account counts.
    // On failure Open has already marked the run as skipped, and returning is enough.
    if (!Open(state, backend, s)) return;
    for (auto _ : state) {
        auto res = s.http->Get("/ntpjson/");
        if (!res || res->status != 200) state.SkipWithError("the time request failed");
    }
    // One iteration is one request, so the items per second reported are requests per second,
    // added up over the threads.
    state.SetItemsProcessed(state.iterations());
}

void BM_ServerBackup(benchmark::State& state, Backend backend) {
    Session s;
    if (!Open(state, backend, s)) return;
    std::int64_t savedAt = 1798185600000;
    for (auto _ : state) {
        // The increment gives each backup a time one millisecond after the one before, so no two
        // bodies from this loop are the same.
        auto res = s.http->Put("/api/v1/save", s.auth, SaveBody(++savedAt), "application/json");
        if (!res || res->status != 200) state.SkipWithError("a backup failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ServerRestore(benchmark::State& state, Backend backend) {
    Session s;
    if (!Open(state, backend, s)) return;
    // A new account has had nothing stored by this benchmark yet, so one untimed backup gives the
    // loop something to fetch.
    auto put = s.http->Put("/api/v1/save", s.auth, SaveBody(1798185600000), "application/json");
    if (!put || put->status != 200) return state.SkipWithError("the first backup failed");
    for (auto _ : state) {
        auto res = s.http->Get("/api/v1/save", s.auth);
        if (!res || res->status != 200) state.SkipWithError("a restore failed");
    }
    state.SetItemsProcessed(state.iterations());
}

}   // namespace

// The client threads spend much of their time waiting for the server's own threads, so a rate
// based on their CPU time would come out too high; UseRealTime bases it on the wall clock.
BENCHMARK_CAPTURE(BM_ServerTime, sqlite, Backend::Sqlite)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerBackup, sqlite, Backend::Sqlite)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerRestore, sqlite, Backend::Sqlite)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerTime, postgres, Backend::Postgres)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerBackup, postgres, Backend::Postgres)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(BM_ServerRestore, postgres, Backend::Postgres)->Threads(1)->Threads(8)->UseRealTime();
