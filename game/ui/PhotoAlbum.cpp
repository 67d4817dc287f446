/*
 * Keeps a picture as a dated PNG and tells the player the outcome. Keep returns the path and
 * Announce takes it, with an empty string carrying a failure from one to the other.
 */
#include "game/ui/PhotoAlbum.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/UserFolders.h"
#include "engine/render/PngWriter.h"
#include "game/core/GameManager.h"

namespace PhotoAlbum {
std::string DatedName() {
    const CivilTime t = CivilTime::FromMs(DeviceClock::NowLocalMs());
    char name[64];
    std::snprintf(name, sizeof name, "HopIsle_%04d%02d%02d_%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return name;
}

std::string Keep(const Bitmap& picture) {
    if (!picture.HasPixels()) return "";
    const std::filesystem::path folder = UserFolders::Pictures();
    // With an error code the call does not throw; if the folder is still missing, the failure
    // shows in the write's result below.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / DatedName()).string();
    return PngWriter::Write(path, picture) ? path : "";
}

std::string Announce(const std::string& path) {
    std::string message;
    if (path.empty()) {
        message = GameManager::GetString("share_failed");
    } else {
        message = GameManager::GetString("share_saved") + "\n" + path;
        // The copy is tried first, and the extra line appears only if it succeeded and a system
        // clipboard exists.
        if (Clipboard::SetText(path) && Clipboard::HasSystemClipboard())
            message += "\n" + GameManager::GetString("photo_path_copied");
    }
    Log::Line("share " + message);
    if (GameManager* gm = GameManager::InstanceOrNull()) {
        gm->ShowToast(message);
        // Hides the toast again after TOAST_SECONDS.
        gm->Schedule("ShareToast", TOAST_SECONDS, [gm] { gm->EnableToast(false); });
    }
    return message;
}
}   // namespace PhotoAlbum
