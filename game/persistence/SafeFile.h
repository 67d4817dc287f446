#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file of its own
// (a unique name in the same directory, so two writers never share one), is flushed to the disk
// and then renamed over the old file, so at every moment the path holds either the old content
// or the new one, whole. On request the old file is kept beside the new one as "<path>.bak".
// Only a regular file (or nothing) is ever replaced: a device, a directory or a symbolic link
// at the path (or at its backup) is refused and left as it is.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SafeFile {
public:
    // Throws std::system_error when the file cannot be opened or read, or is not a regular file.
    static std::vector<uint8_t> ReadAll(const std::string& path);
    // Creates missing directories. Throws std::system_error on any failure; the old file (and
    // backup) are then untouched and no temporary file is left behind.
    static void Write(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup);
    // True when nothing stands at path or a regular file does (symbolic links are not followed).
    static bool IsReplaceable(const std::string& path);

    static std::string BackupPath(const std::string& path) { return path + ".bak"; }

    // Tests stop a write at one of its steps, as a crash or a full disk would.
    enum class Fault { None, WriteTemp, SyncTemp, KeepBackup, Rename };
    static void SetFaultForTests(Fault fault);
};
