#pragma once
// A small web server of the test's own on 127.0.0.1, on a port the system picks, answering on
// its own thread with the handlers the test registers (cpp-httplib) until it goes.
//
//   LoopbackServer server;
//   server.http.Get("/ntpjson/", [](const httplib::Request&, httplib::Response& res) { ... });
//   server.Start();
//   GameServer::SetBase(server.Base());
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

class LoopbackServer {
public:
    httplib::Server http;

    LoopbackServer() { http.set_keep_alive_max_count(1); }   // a stop need not wait for idle connections
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Once the handlers are in place.
    void Start() {
        _port = http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (!_thread.joinable()) return;
        http.stop();
        _thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int Port() const { return _port; }

private:
    std::thread _thread;
    int _port = 0;
};
