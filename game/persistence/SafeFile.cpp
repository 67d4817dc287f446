/*
 * Replaces whole files through AtomicFile and, when asked, keeps the old contents under a backup
 * name. Write hands KeepBackup to AtomicFile::Write as a callback, so a failure there is thrown
 * from inside the write. The injected fault for the backup step is held here, in BackupFault; the
 * others are passed on to AtomicFile.
 */
#include "game/persistence/SafeFile.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"

namespace {
bool& BackupFault() {
    static bool fault = false;
    return fault;
}

[[noreturn]] void Fail(int error, const std::string& what) { throw std::system_error(error, std::generic_category(), what); }

// Makes <path>.bak a second name of the current file (or, where links are not possible, a
// synced copy), replacing the older backup in one rename.
void KeepBackup(const std::string& path) {
    // With the error code, exists answers false instead of throwing, so a first write has nothing
    // to keep and goes on.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    if (BackupFault()) Fail(ENOSPC, "cannot keep the backup of " + path + " (test fault)");
    const std::string backup = SafeFile::BackupPath(path);
    if (!SafeFile::IsReplaceable(backup)) Fail(EEXIST, backup + " is not a regular file; it is left as it is");
    std::string staging;
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
        staging = AtomicFile::UniqueTempName(backup);
        // A link that fails with EEXIST met a taken name and gets another one; any other error
        // leaves the loop for the copy below.
        if (::link(path.c_str(), staging.c_str()) == 0) linked = true;
        else if (errno != EEXIST) break;
    }
    if (!linked) {
        AtomicFile::Write(backup, AtomicFile::ReadAll(path));
        return;
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        // errno is taken first, because unlink may change it.
        int error = errno;
        ::unlink(staging.c_str());
        Fail(error, "cannot keep the backup of " + path);
    }
}
}   // namespace

void SafeFile::SetFaultForTests(Fault fault) {
    BackupFault() = fault == Fault::KeepBackup;
    AtomicFile::SetFaultForTests(fault == Fault::WriteTemp  ? AtomicFile::Fault::WriteTemp
                                 : fault == Fault::SyncTemp ? AtomicFile::Fault::SyncTemp
                                 : fault == Fault::Rename   ? AtomicFile::Fault::Rename
                                                            : AtomicFile::Fault::None);
}
const Engine::GlobalReset FAULT_RESET{[] { SafeFile::SetFaultForTests(SafeFile::Fault::None); }};

void SafeFile::Write(const std::string& path, std::span<const uint8_t> bytes, bool keepBackup) {
    if (!keepBackup) return AtomicFile::Write(path, bytes);
    AtomicFile::Write(path, bytes, [&] { KeepBackup(path); });
}
