/*
 * Answers HTTP requests on a thread of its own with the world's time; the atomics carry the soak's
 * settings across to the handler.
 */
#include "app/startup/SoakTimeService.h"

#include <httplib.h>

#include <chrono>

#include "engine/platform/DeviceClock.h"

SoakTimeService::SoakTimeService() : _http(std::make_unique<httplib::Server>()) {
    _http->set_keep_alive_max_count(1);   // a stop need not wait for idle connections
    _http->Get("/ntpjson/", [this](const httplib::Request&, httplib::Response& res) {
        if (!_up) {
            res.status = 503;
            return;
        }
        // With the device 2 h ahead, 7,200,000 ms come off before the cut to whole seconds.
        const int64_t seconds = (DeviceClock::NowUtcMs() - _skewMs) / 1000;
        res.set_content("{\"id\":\"hopisle\",\"st\":" + std::to_string(seconds) + "}", "application/json");
        ++_answers;
    });
    const int port = _http->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    _thread = std::thread([this] { _http->listen_after_bind(); });
    while (!_http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _base = "http://127.0.0.1:" + std::to_string(port);
}

SoakTimeService::~SoakTimeService() {
    if (!_thread.joinable()) return;
    // stop() ends the blocking listen; a join before it would wait forever.
    _http->stop();
    _thread.join();
}
