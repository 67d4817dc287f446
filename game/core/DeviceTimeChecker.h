#pragma once
// Compares the device clock with the game server's time before a reward that depends on the
// date is paid, and once after each return to the game. A check is a request sequence of its
// own: overlapping checks each answer their own callback. No answer within 3 s on a steady
// clock, a failed request, or an answer without a positive whole "st" is UNKNOWN, which callers
// treat as NG for rewards.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/SingletonComponent.h"
#include "engine/sched/Routine.h"
#include "game/ui/Modal.h"

class SceneObject;
class Text;

enum class DeviceTimeCheckerResult { UNKNOWN = 0, OK = 1, NG = 2 };

// The message a check with messages leaves when it is not OK: no answer, or the clock is off.
class DeviceTimeCheckerModal : public Modal {
public:
    static constexpr const char* NAME = "DeviceTimeCheckerModal";
    void CloseCallBack() override {}
};

class DeviceTimeChecker : public SingletonComponent<DeviceTimeChecker> {
public:
    static constexpr int64_t TOLERANCE_SECONDS = 300;
    static constexpr double TIMEOUT_SECONDS = 3.0;

    // Starts a check; `callback` hears its result on a later frame. With isShowModal the player
    // is told when it is not OK ("network_warning" or "device_time_warning").
    static void Check(std::function<void(DeviceTimeCheckerResult)> callback, bool isShowModal);

    // The server time ("st", Unix seconds) of an answer; nothing when it is not a JSON object
    // with a whole "st" above 0.
    static std::optional<int64_t> ReadServerTime(const std::string& body);
    // OK when the two clocks are less than the tolerance apart, else NG.
    static DeviceTimeCheckerResult Compare(int64_t deviceSeconds, int64_t serverSeconds);

    // The scene's checker, on an object of its own, with its busy picture on a canvas above the
    // dialogs and its message dialog under the dialog container.
    static DeviceTimeChecker* Build();

    int RunningChecks() const { return _running; }

    SceneObject* _busy = nullptr;    // what shows while a check runs
    SceneObject* _image = nullptr;   // the busy picture, turning
    DeviceTimeCheckerModal* _modal = nullptr;
    Text* _text = nullptr;   // the message in _modal
    // The last check's choice of message; each check keeps its own while it runs.
    bool _isShowModal = false;

protected:
    void Start() override;

private:
    Routine Request(std::function<void(DeviceTimeCheckerResult)> callback, bool isShowModal);
    void ShowMessage(const std::string& key);
    void ShowBusy();
    int _running = 0;
};
