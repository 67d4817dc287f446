/*
 * Holds the schedule in memory as a copy of a JSON file. Public calls reach it through Loaded(),
 * which reads the file again when the data directory's path has changed. Calls that change the
 * store then save it whole with Write(), which uses the path Loaded() recorded, so Loaded() has to
 * come first.
 */
#include "engine/platform/FileNotificationDevice.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoragePaths.h"

namespace {
constexpr const char* FILE_NAME = "/notifications.json";

nlohmann::json ToJson(const LocalNotification& n) {
    return {
        {"id", n.id},           {"fireTimeUtcMs", n.fireTimeUtcMs}, {"title", n.title},         {"text", n.text},
        {"channel", n.channel}, {"smallIcon", n.smallIcon},         {"largeIcon", n.largeIcon}, {"accentRgba", n.accentRgba},
        {"badge", n.badge}};
}

// A missing key takes the default given here, so files lacking some fields still load. A value of
// the wrong type throws, and Loaded() catches it.
LocalNotification FromJson(const nlohmann::json& j) {
    LocalNotification n;
    n.id = j.value("id", 0);
    n.fireTimeUtcMs = j.value("fireTimeUtcMs", int64_t(0));
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.channel = j.value("channel", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.accentRgba = j.value("accentRgba", uint32_t(0));
    n.badge = j.value("badge", 0);
    return n;
}
}   // namespace

std::string FileNotificationDevice::FilePath() { return StoragePaths::DataDir() + FILE_NAME; }

// The schedule follows the data directory: a new directory means another player's file.
FileNotificationDevice::Store& FileNotificationDevice::Loaded() {
    Store& s = _store;
    // Asked once a second while the game runs: the path is made in a buffer kept for it.
    std::string& path = _pathBuffer;
    // clear() normally keeps the buffer's capacity, so repeated calls need no new allocation.
    path.clear();
    StoragePaths::AppendDataDir(path);
    path += FILE_NAME;
    // While the path stays the same the memory copy counts, and edits made to the file by another
    // program are not seen.
    if (s.loadedFrom == path) return s;
    s = Store{};
    // Set before reading, so a missing or damaged file counts as loaded and is not tried again on
    // the next call.
    s.loadedFrom = path;
    std::ifstream in(path);
    if (!in) return s;
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (const auto& item : j.value("pending", nlohmann::json::array())) s.pending.push_back(FromJson(item));
        for (const auto& c : j.value("channels", nlohmann::json::array()))
            s.channels.push_back({c.value("id", ""), c.value("name", ""), c.value("description", ""),
                                  c.value("importance", 3), c.value("showBadge", true)});
        // Read last: if anything before it throws, the numbering is still at 1, which suits the
        // emptied schedule.
        s.nextId = j.value("nextId", 1);
    } catch (const std::exception& e) {
        // A damaged schedule only loses reminders; the game starts a new one.
        Log::Line("notifications: " + path + " could not be read (" + e.what() + "); starting a new schedule");
        // Entries read before the error go too, so no partial schedule remains. The damaged file
        // stays on disk until the next Write().
        s.pending.clear();
    }
    return s;
}

void FileNotificationDevice::Write() const {
    const Store& s = _store;
    nlohmann::json j;
    j["nextId"] = s.nextId;
    j["pending"] = nlohmann::json::array();
    for (const auto& n : s.pending) j["pending"].push_back(ToJson(n));
    j["channels"] = nlohmann::json::array();
    for (const auto& c : s.channels)
        j["channels"].push_back({{"id", c.id},
                                 {"name", c.name},
                                 {"description", c.description},
                                 {"importance", c.importance},
                                 {"showBadge", c.showBadge}});
    // Written whole: a full disk or a crash leaves the old schedule, never half of the new one.
    const std::string text = j.dump(2) + "\n";
    try {
        // On failure the change stays in memory. The next write that succeeds stores it as well,
        // because the whole store goes out each time.
        AtomicFile::Write(s.loadedFrom, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    } catch (const std::exception& e) {
        Log::Line(std::string("notifications: ") + e.what() + "; the schedule on disk is the one before");
    }
}

void FileNotificationDevice::RegisterChannel(const NotificationChannel& channel) {
    Store& s = Loaded();
    // Removing before adding keeps one channel per id; a channel registered again moves to the end
    // of the list.
    std::erase_if(s.channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    s.channels.push_back(channel);
    Write();
}

int FileNotificationDevice::Schedule(LocalNotification notification) {
    Store& s = Loaded();
    // An id set by the caller is overwritten. The counter is saved with the schedule and
    // cancelling does not reset it, so numbering continues in the next run.
    notification.id = s.nextId++;
    s.pending.push_back(std::move(notification));
    Write();
    // The id is read from the stored entry because the parameter has been moved from.
    return s.pending.back().id;
}

void FileNotificationDevice::CancelAllScheduled() {
    Store& s = Loaded();
    // An empty schedule needs no disk write.
    if (s.pending.empty()) return;
    s.pending.clear();
    Write();
}

std::vector<LocalNotification> FileNotificationDevice::TakeDue(int64_t nowUtcMs) {
    Store& s = Loaded();
    std::vector<LocalNotification> due;
    for (const auto& n : s.pending)
        if (n.fireTimeUtcMs <= nowUtcMs) due.push_back(n);
    // With nothing due the file is left alone, which keeps frequent polling cheap.
    if (due.empty()) return due;
    // The same test as above, so exactly the copied entries go. They are saved as removed before
    // the caller gets them, so after a successful write a restart does not deliver them twice.
    std::erase_if(s.pending, [&](const LocalNotification& n) { return n.fireTimeUtcMs <= nowUtcMs; });
    Write();
    return due;
}
