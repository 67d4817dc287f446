#pragma once
// The desktop's notifications: the schedule is kept in a file in the data directory
// ("notifications.json"), so that it outlives the program and can be listed (the program's
// --notifications option). The file is read on first use and again whenever the data directory
// changes; every change is written whole.
#include <string>

#include "engine/platform/NotificationDevice.h"

class FileNotificationDevice : public NotificationDevice {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(LocalNotification notification) override;
    void CancelAllScheduled() override;
    // Desktop toasts go away on their own; nothing stays on display.
    void CancelAllDisplayed() override {}
    std::vector<LocalNotification> Pending() override { return Loaded().pending; }
    std::vector<NotificationChannel> Channels() override { return Loaded().channels; }
    std::vector<LocalNotification> TakeDue(int64_t nowUtcMs) override;

    // The file for the current data directory.
    static std::string FilePath();

private:
    struct Store {
        std::string loadedFrom;
        std::vector<LocalNotification> pending;
        std::vector<NotificationChannel> channels;
        int nextId = 1;
    };
    Store& Loaded();
    std::string _pathBuffer;
    void Write() const;

    Store _store;
};
