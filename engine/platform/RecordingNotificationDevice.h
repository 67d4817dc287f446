#pragma once
// The notifications' recording twin: the schedule and the channels are kept in memory only, for
// tests and for tools that must not touch a player's schedule.
#include "engine/platform/NotificationDevice.h"

class RecordingNotificationDevice : public NotificationDevice {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(LocalNotification notification) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override { ++_displayedCancels; }
    std::vector<LocalNotification> Pending() override { return _pending; }
    std::vector<NotificationChannel> Channels() override { return _channels; }
    std::vector<LocalNotification> TakeDue(int64_t nowUtcMs) override;

    // How many times the displayed ones were cleared.
    int DisplayedCancels() const { return _displayedCancels; }

private:
    std::vector<LocalNotification> _pending;
    std::vector<NotificationChannel> _channels;
    int _nextId = 1;
    int _displayedCancels = 0;
};
