/*
 * Passes calls on to the one installed device, created as a recording twin on first access. On top
 * of that it sorts the pending list, hands due notifications to a handler and prints the schedule
 * as text.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/RecordingNotificationDevice.h"

namespace {
std::unique_ptr<NotificationDevice>& Installed() {
    static std::unique_ptr<NotificationDevice> device = std::make_unique<RecordingNotificationDevice>();
    return device;
}
}   // namespace

NotificationDevice& LocalNotifications::Device() { return *Installed(); }

void LocalNotifications::SetDevice(std::unique_ptr<NotificationDevice> device) {
    // Replacing the device destroys the old one, and pointers from Device() or Recording() end
    // with it.
    Installed() = device ? std::move(device) : std::make_unique<RecordingNotificationDevice>();
}

RecordingNotificationDevice* LocalNotifications::Recording() {
    return dynamic_cast<RecordingNotificationDevice*>(Installed().get());
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) { Device().RegisterChannel(channel); }
int LocalNotifications::Schedule(LocalNotification notification) { return Device().Schedule(std::move(notification)); }
void LocalNotifications::CancelAllScheduled() { Device().CancelAllScheduled(); }
void LocalNotifications::CancelAllDisplayed() { Device().CancelAllDisplayed(); }
std::vector<NotificationChannel> LocalNotifications::Channels() { return Device().Channels(); }

std::vector<LocalNotification> LocalNotifications::Pending() {
    auto list = Device().Pending();
    // The sort is stable, so notifications with equal fire times stay in the order the device gave
    // them.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.fireTimeUtcMs < b.fireTimeUtcMs; });
    return list;
}

void LocalNotifications::DeliverDue(int64_t nowUtcMs, const std::function<void(const LocalNotification&)>& show) {
    // The loop walks its own list, already taken off the schedule, so the handler may schedule new
    // ones. With a null handler the due ones are still removed, just not shown.
    for (const auto& n : Device().TakeDue(nowUtcMs))
        if (show) show(n);
}

std::string LocalNotifications::FormatSchedule(int utcOffsetSeconds) {
    std::ostringstream out;
    for (const auto& n : Pending()) {
        // Adding the offset first makes the UTC fields read as local time: fire time 0 with offset
        // 32400 prints as 1970-01-01 09:00.
        CivilTime t = CivilTime::FromMs(n.fireTimeUtcMs + int64_t(utcOffsetSeconds) * 1000);
        char when[32];
        // Seconds are cut off, not rounded: 20:30:59 prints as 20:30.
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
        out << when << "  " << n.text << "\n";
    }
    return out.str();
}

const Engine::GlobalReset NOTIFICATIONS_RESET{&LocalNotifications::Reset};
