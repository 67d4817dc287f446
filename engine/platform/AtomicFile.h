#pragma once
// Whole files, read and written safely. A write goes to a temporary file of its own (a unique
// name in the same folder, so two writers never share one), is flushed to the disk and then
// renamed over the old file, so at every moment the path holds either the old content or the
// new one, whole. Only a regular file (or nothing) is ever read or replaced: a device, a folder
// or a symbolic link at the path is refused and left as it is.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class AtomicFile {
public:
    // Throws std::system_error when the file cannot be opened or read, or is not a regular file.
    static std::vector<uint8_t> ReadAll(const std::string& path);
    // Creates missing folders. `beforeRename` runs once the new content is on the disk, just
    // before it takes the path; it may throw to stop the write. Throws std::system_error on any
    // failure; the old file is then untouched and no temporary file is left behind. The new file
    // is made with the permission bits `mode` (0600: for the user alone) from its first byte on.
    static void Write(const std::string& path, std::span<const uint8_t> bytes,
                      const std::function<void()>& beforeRename = {}, unsigned mode = 0644);
    // True when nothing stands at path or a regular file does (symbolic links are not followed).
    static bool IsReplaceable(const std::string& path);
    // "<base>.tmp-<pid>-<random>": a name beside base that no other write, here or in another
    // process, picks at the same time.
    static std::string UniqueTempName(const std::string& base);

    // Tests stop a write at one of its steps, as a crash or a full disk would.
    enum class Fault { None, WriteTemp, SyncTemp, Rename };
    static void SetFaultForTests(Fault fault);
};
