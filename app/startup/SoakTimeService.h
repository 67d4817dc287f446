#pragma once
// The soak's own time service on 127.0.0.1: the game's clock check asks it for the time, and it
// answers with the simulated world's time, which is the device clock's less the amount the soak
// set that clock wrong by. It can also be down for a while, as a server is.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class SoakTimeService {
public:
    SoakTimeService();
    ~SoakTimeService();
    SoakTimeService(const SoakTimeService&) = delete;
    SoakTimeService& operator=(const SoakTimeService&) = delete;

    // The address to give the game ("http://127.0.0.1:PORT"); empty when it did not start.
    const std::string& Base() const { return _base; }
    // How far the device clock runs ahead of the world (behind when negative).
    void SetDeviceSkewMs(int64_t ms) { _skewMs = ms; }
    void SetUp(bool up) { _up = up; }
    int Answers() const { return _answers; }

private:
    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    std::string _base;
    std::atomic<int64_t> _skewMs = 0;
    std::atomic<bool> _up = true;
    std::atomic<int> _answers = 0;
};
