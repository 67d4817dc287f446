#pragma once
// Local notifications. On a desktop the schedule is kept in a file in the data directory
// ("notifications.json"), so that it outlives the program and can be listed (the program's
// --notifications option); a notification that falls due while the game runs is handed to the
// game to show as a toast.
#include <cstdint>
#include <functional>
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

    // The file; reloaded whenever the data directory changes.
    static std::string FilePath();
    static void ResetForTests();
};
