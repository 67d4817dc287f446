#pragma once
// The save store's files: whole-file reads and crash-safe whole-file writes (AtomicFile), and on
// request the old file kept beside the new one as "<path>.bak". Only a regular file (or
// nothing) is ever replaced: a device, a directory or a symbolic link at the path (or at its
// backup) is refused and left as it is.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/AtomicFile.h"

class SafeFile {
public:
    // Throws std::system_error when the file cannot be opened or read, or is not a regular file.
    static std::vector<uint8_t> ReadAll(const std::string& path) { return AtomicFile::ReadAll(path); }
    // Creates missing directories. Throws std::system_error on any failure; the old file (and
    // backup) are then untouched and no temporary file is left behind.
    static void Write(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup);
    // True when nothing stands at path or a regular file does (symbolic links are not followed).
    static bool IsReplaceable(const std::string& path) { return AtomicFile::IsReplaceable(path); }

    static std::string BackupPath(const std::string& path) { return path + ".bak"; }

    // Tests stop a write at one of its steps, as a crash or a full disk would.
    enum class Fault { None, WriteTemp, SyncTemp, KeepBackup, Rename };
    static void SetFaultForTests(Fault fault);
};
