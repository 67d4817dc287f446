#include "game/core/DeviceTimeChecker.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/WebRequests.h"
#include "game/services/GameServer.h"

DeviceTimeChecker* DeviceTimeChecker::Build() {
    return SceneObject::Create("DeviceTimeChecker")->AddComponent<DeviceTimeChecker>();
}

void DeviceTimeChecker::Check(std::function<void(DeviceTimeCheckerResult)> callback, bool isShowModal) {
    DeviceTimeChecker* checker = InstanceOrNull();
    if (!checker) {
        Log::Line("DeviceTimeChecker: no checker in the scene; the clock cannot be verified");
        if (callback) callback(DeviceTimeCheckerResult::UNKNOWN);
        return;
    }
    checker->StartRoutine(checker->Request(std::move(callback), isShowModal));
}

std::optional<int64_t> DeviceTimeChecker::ReadServerTime(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto st = json.find("st");
    if (st == json.end() || !st->is_number_integer()) return std::nullopt;
    const int64_t seconds = st->get<int64_t>();
    if (seconds <= 0) return std::nullopt;
    return seconds;
}

DeviceTimeCheckerResult DeviceTimeChecker::Compare(int64_t deviceSeconds, int64_t serverSeconds) {
    const int64_t d = deviceSeconds > serverSeconds ? deviceSeconds - serverSeconds : serverSeconds - deviceSeconds;
    return d < TOLERANCE_SECONDS ? DeviceTimeCheckerResult::OK : DeviceTimeCheckerResult::NG;
}

Routine DeviceTimeChecker::Request(std::function<void(DeviceTimeCheckerResult)> callback, bool isShowModal) {
    ++_running;
    Log::Line("ApiAccessApiAccess");
    auto request = WebRequests::Send({.url = GameServer::Url("/ntpjson/"),
                                      .headers = {{"Content-Type", "application/json"}},
                                      .timeoutSeconds = TIMEOUT_SECONDS});
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false;
    while (!request->IsDone()) {
        co_await WaitFrame{};
        if (std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(TIMEOUT_SECONDS)) {
            request->Abort();
            timedOut = true;
            break;
        }
    }
    DeviceTimeCheckerResult result = DeviceTimeCheckerResult::UNKNOWN;
    std::string messageKey = "network_warning";
    if (timedOut || request->GetState() == WebRequest::State::TimedOut) {
        Log::Line("*************** timeout");
    } else if (!request->Succeeded()) {
        Log::Line("*************** " + request->Error());
    } else if (auto st = ReadServerTime(request->Body())) {
        const int64_t now = DeviceClock::NowUtcMs() / 1000;
        result = Compare(now, *st);
        Log::Line("*************** aaaa now " + std::to_string(now) + " ntpdate.st " + std::to_string(*st) + " sub " +
                  std::to_string(std::llabs(now - *st)));
        messageKey = result == DeviceTimeCheckerResult::OK ? "" : "device_time_warning";
    } else {
        Log::Line("*************** the time answer does not read: " + std::to_string(request->Body().size()) + " bytes");
    }
    if (!messageKey.empty() && isShowModal) ShowMessage(messageKey);
    --_running;
    if (callback) callback(result);
}

// The message dialog comes with the warning dialog; until then the log tells.
void DeviceTimeChecker::ShowMessage(const std::string& key) { Log::Line("DeviceTimeChecker: " + key); }
