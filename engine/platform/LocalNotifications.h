#pragma once
// Local notifications, the game's one way to them. The device in use is owned here and starts as
// the recording twin (RecordingNotificationDevice), which keeps the schedule in memory; the game
// program sets the desktop's file (FileNotificationDevice) at start-up with SetDevice. A
// notification that falls due while the game runs is handed to the game to show as a toast.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NotificationDevice.h"

class RecordingNotificationDevice;

class LocalNotifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    // Adds one to the schedule and gives its id.
    static int Schedule(LocalNotification notification);
    static void CancelAllScheduled();
    static void CancelAllDisplayed();
    static std::vector<LocalNotification> Pending();   // by fire time
    static std::vector<NotificationChannel> Channels();

    // Called by the game loop: every scheduled notification whose time has come is removed
    // from the schedule and passed to the handler (a desktop toast).
    static void DeliverDue(int64_t nowUtcMs, const std::function<void(const LocalNotification&)>& show);

    // One line per pending notification: "YYYY-MM-DD HH:MM  text" in local time.
    static std::string FormatSchedule(int utcOffsetSeconds);

    // The device in use.
    static NotificationDevice& Device();
    // Sets the device in use; null puts a fresh recording twin in place.
    static void SetDevice(std::unique_ptr<NotificationDevice> device);
    // The device in use when it is the recording twin; else null.
    static RecordingNotificationDevice* Recording();
    // A fresh recording twin (one of the engine's global resets).
    static void Reset() { SetDevice(nullptr); }
};
