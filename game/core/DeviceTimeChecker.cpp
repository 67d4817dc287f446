/*
 * Fetches the game server's time over HTTP and judges the device clock by it. Check starts one
 * Request coroutine per call, which polls its web request frame by frame, passes the body through
 * ReadServerTime and Compare, and hands the result to the callback. Running coroutines share the
 * count behind the busy picture and the one message dialog. Build has to come before the first
 * Check, which otherwise has no object to run the coroutine on.
 */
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
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/GameServer.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
// Over the dialogs and the toasts: a check may run while either shows.
constexpr int BUSY_SORT = 40;
}   // namespace

DeviceTimeChecker* DeviceTimeChecker::Build() {
    auto* checker = SceneObject::Create("DeviceTimeChecker")->AddComponent<DeviceTimeChecker>();
    Canvas* canvas = Canvas::Create("DeviceTimeCheckerCanvas", BUSY_SORT);
    canvas->GetSceneObject()->AddComponent<UICanvasInitializer>();
    SceneObject* busy = Node("Busy", canvas->GetSceneObject(), CENTER, CENTER, {120, 120}, {0, 0})->gameObject();
    checker->_busy = busy;
    checker->_image = Node("Image", busy, CENTER, CENTER, {96, 96}, {0, 0})->gameObject();
    Picture(checker->_image, "icon_rotate")->raycastTarget = false;
    busy->SetActive(false);

    // Without a dialog container _modal and _text stay null; checks still run and answer, and
    // ShowMessage then only logs.
    if (DialogKit::Container()) {
        DialogKit::Shell shell = DialogKit::Build(DeviceTimeCheckerModal::NAME, {600, 460});
        checker->_modal = DialogKit::Attach<DeviceTimeCheckerModal>(shell);
        checker->_text = Paragraph(Inset("Text", shell.frame, 50, 50, 70, 190)->gameObject(), "", 32,
                                   TextAnchor::MiddleCenter);
        DeviceTimeCheckerModal* modal = checker->_modal;
        TextButton("OkButton", shell.frame, BOTTOM, {0, 90}, {260, 100}, "button_green", "OK",
                   [modal] { modal->Close(false); });
    }
    return checker;
}

void DeviceTimeChecker::Start() {
    // The picture turns for good; it is seen only while a check runs.
    if (_image) Tweens::LocalRotate(_image, {0, 0, 360}, 3.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    // Taken from the count, not simply switched off, so a check that is already counted keeps its
    // picture.
    if (_busy) _busy->SetActive(_running > 0);
}

void DeviceTimeChecker::ShowBusy() {
    if (_busy) _busy->SetActive(_running > 0);
}

// An empty callback is allowed. With no checker the callback runs before Check returns, and no
// message shows even when isShowModal is true.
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
    // The false turns exceptions off: broken text gives a discarded value, which fails the object
    // test below.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto st = json.find("st");
    // A quoted number or one with a fraction, such as 1700000000.0, is refused here.
    if (st == json.end() || !st->is_number_integer()) return std::nullopt;
    const int64_t seconds = st->get<int64_t>();
    if (seconds <= 0) return std::nullopt;
    return seconds;
}

DeviceTimeCheckerResult DeviceTimeChecker::Compare(int64_t deviceSeconds, int64_t serverSeconds) {
    // The smaller is taken from the larger, so a slow clock counts like a fast one. With a
    // tolerance of 300, a gap of 299 is OK and 300 is NG.
    const int64_t d = deviceSeconds > serverSeconds ? deviceSeconds - serverSeconds : serverSeconds - deviceSeconds;
    return d < TOLERANCE_SECONDS ? DeviceTimeCheckerResult::OK : DeviceTimeCheckerResult::NG;
}

Routine DeviceTimeChecker::Request(std::function<void(DeviceTimeCheckerResult)> callback, bool isShowModal) {
    _isShowModal = isShowModal;
    ++_running;
    ShowBusy();
    Log::Line("ApiAccessApiAccess");
    auto request = WebRequests::Send({.url = GameServer::Url("/ntpjson/"),
                                      .headers = {{"Content-Type", "application/json"}},
                                      .timeoutSeconds = TIMEOUT_SECONDS});
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false;
    // After each frame the time limit is tested before IsDone, so an answer that lands in the
    // frame where the limit passes is dropped and counts as a timeout.
    while (!request->IsDone()) {
        co_await WaitFrame{};
        if (std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(TIMEOUT_SECONDS)) {
            request->Abort();
            timedOut = true;
            break;
        }
    }
    DeviceTimeCheckerResult result = DeviceTimeCheckerResult::UNKNOWN;
    // The failing branches leave this key as it is; only a readable server time replaces it, and
    // an OK result empties it so that no message shows.
    std::string messageKey = "network_warning";
    if (timedOut || request->GetState() == WebRequest::State::TimedOut) {
        Log::Line("*************** timeout");
    } else if (!request->Succeeded()) {
        Log::Line("*************** " + request->Error());
    } else if (auto st = ReadServerTime(request->Body())) {
        // Read after the answer has come, so the answer's travel time is part of the measured gap.
        const int64_t now = DeviceClock::NowUtcMs() / 1000;
        result = Compare(now, *st);
        Log::Line("*************** aaaa now " + std::to_string(now) + " ntpdate.st " + std::to_string(*st) + " sub " +
                  std::to_string(std::llabs(now - *st)));
        messageKey = result == DeviceTimeCheckerResult::OK ? "" : "device_time_warning";
    } else {
        Log::Line("*************** the time answer does not read: " + std::to_string(request->Body().size()) + " bytes");
    }
    if (!messageKey.empty() && isShowModal) ShowMessage(messageKey);
    // Every outcome reaches this line, which pairs with the increment above. It comes before the
    // callback, so a callback that reads RunningChecks no longer counts this check.
    --_running;
    ShowBusy();
    if (callback) callback(result);
}

// The dialog is shared: a later message replaces the text of one still open.
void DeviceTimeChecker::ShowMessage(const std::string& key) {
    Log::Line("DeviceTimeChecker: " + key);
    if (_text) _text->text = GameManager::GetString(key);
    if (_modal) _modal->gameObject()->SetActive(true);
}
