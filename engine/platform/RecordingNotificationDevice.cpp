/*
 * Keeps channels and pending notifications in vectors, numbering each scheduled one from a counter
 * that cancelling does not reset.
 */
#include "engine/platform/RecordingNotificationDevice.h"

#include <algorithm>

void RecordingNotificationDevice::RegisterChannel(const NotificationChannel& channel) {
    // Keeps ids unique; a replaced channel moves to the end.
    std::erase_if(_channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    _channels.push_back(channel);
}

int RecordingNotificationDevice::Schedule(LocalNotification notification) {
    notification.id = _nextId++;
    _pending.push_back(std::move(notification));
    return _pending.back().id;
}

void RecordingNotificationDevice::CancelAllScheduled() { _pending.clear(); }

std::vector<LocalNotification> RecordingNotificationDevice::TakeDue(int64_t nowUtcMs) {
    std::vector<LocalNotification> due;
    for (const auto& n : _pending)
        if (n.fireTimeUtcMs <= nowUtcMs) due.push_back(n);
    // Uses the same test as the copy above, so what is returned is exactly what is removed.
    std::erase_if(_pending, [&](const LocalNotification& n) { return n.fireTimeUtcMs <= nowUtcMs; });
    return due;
}
