// hopisle-server's web service: the time endpoint, the game's web page and house ads, the
// cloud save and the leaderboard, over one Store. The program and the benchmark both run it.
#pragma once

#include "server/src/HouseAds.h"
#include "server/src/Store.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace hopisle::server {

struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 8470;           // 0: a free one
    std::string db;            // a SQLite file or a postgresql:// address
    std::string adsFile;       // empty: our built-in ads
    std::string publicUrl;     // the base of picture addresses; empty: http://LISTEN:PORT
    int threads = 256;         // one per open connection: keep it above the clients served at once
    bool logRequests = true;   // one line per request on stderr
};

class CompanionServer {
public:
    // Opens the store (creating or migrating its schema) and reads the ads; throws
    // std::runtime_error with a message for a person.
    explicit CompanionServer(ServerOptions options);
    ~CompanionServer();
    CompanionServer(const CompanionServer&) = delete;
    CompanionServer& operator=(const CompanionServer&) = delete;

    // Binds the address; returns the port (the one picked when asked for 0). Throws when it cannot.
    int Bind();
    // Serves until Stop(); call after Bind.
    void Run();
    void Stop();

    std::string BaseUrl() const;

private:
    void Mount();

    ServerOptions _options;
    std::unique_ptr<Store> _store;
    AdCatalog _ads;
    std::unique_ptr<httplib::Server> _http;
    int _port = 0;
};

}   // namespace hopisle::server
