#pragma once
// Where local notifications are kept and shown: the phone's notification service, or on a desktop
// a file (FileNotificationDevice). LocalNotifications owns the one in use and starts with the
// recording twin (RecordingNotificationDevice), which keeps the schedule in memory only.
#include <cstdint>
#include <string>
#include <vector>

struct LocalNotification {
    int id = 0;   // given by Schedule
    int64_t fireTimeUtcMs = 0;
    std::string title;
    std::string text;
    std::string channel;
    std::string smallIcon;
    std::string largeIcon;
    uint32_t accentRgba = 0;   // 0xRRGGBBAA
    int badge = 0;
};

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;   // default
    bool showBadge = true;
};

class NotificationDevice {
public:
    virtual ~NotificationDevice() = default;
    // Replaces a channel of the same id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Adds one to the schedule and gives its id.
    virtual int Schedule(LocalNotification notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
    // In the order scheduled.
    virtual std::vector<LocalNotification> Pending() = 0;
    virtual std::vector<NotificationChannel> Channels() = 0;
    // Removes from the schedule every notification due at `nowUtcMs` and gives them.
    virtual std::vector<LocalNotification> TakeDue(int64_t nowUtcMs) = 0;
};
