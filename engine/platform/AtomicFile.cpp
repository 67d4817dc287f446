/*
 * Reads regular files whole and replaces them through a temporary file that is written, flushed,
 * closed and renamed over the target. System errors are thrown as std::system_error by Fail. One
 * process-wide fault value lets a chosen step of Write fail as if the disk were full, so the
 * cleanup path can be run on purpose.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/core/Engine.h"

namespace {
AtomicFile::Fault& CurrentFault() {
    static AtomicFile::Fault fault = AtomicFile::Fault::None;
    return fault;
}

[[noreturn]] void Fail(int error, const std::string& what) { throw std::system_error(error, std::generic_category(), what); }

void CheckFault(AtomicFile::Fault step, const std::string& what) {
    if (CurrentFault() == step) Fail(ENOSPC, what + " (test fault)");
}

// Sole owner of a descriptor; a negative value means it owns nothing. Copying is off because two
// owners would close the same number twice, and the second close could hit a file opened since.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return _fd; }
    // Hands the descriptor to the caller, after which the destructor does nothing.
    int Release() {
        int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

// A write may take fewer bytes than asked, so the loop goes on from done, and a call interrupted
// by a signal is repeated. Under the test fault 10 bytes stop after 5, leaving a truly partial
// file.
void WriteAllTo(int fd, std::span<const uint8_t> bytes, const std::string& path) {
    const bool fault = CurrentFault() == AtomicFile::Fault::WriteTemp;
    const size_t limit = fault ? bytes.size() / 2 : bytes.size();   // a disk that fills up halfway
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, "cannot write " + path);
        }
        done += static_cast<size_t>(n);
    }
    if (fault) Fail(ENOSPC, "cannot write " + path + " (test fault)");
}

// Flushes the folder entry, so that the rename itself survives a power loss. Errors are not
// reported, since the new file already stands at its path. An empty name means the current folder.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;   // best effort: the data itself is already on the disk
    ::fsync(fd);
    ::close(fd);
}

// Creates a new file of its own beside base; gives its name and descriptor.
int CreateUniqueTemp(const std::string& base, std::string& name, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = AtomicFile::UniqueTempName(base);
        // O_EXCL makes open fail if anything holds the name, so a file of someone else is never
        // written to. Only that case tries another name; other errors return at once with errno
        // set for the caller.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}
}   // namespace

void AtomicFile::SetFaultForTests(Fault fault) { CurrentFault() = fault; }
const Engine::GlobalReset FAULT_RESET{[] { AtomicFile::SetFaultForTests(AtomicFile::Fault::None); }};

bool AtomicFile::IsReplaceable(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself and not at its target. Errors other than a missing entry, such
    // as a denied folder, count as not replaceable.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

std::string AtomicFile::UniqueTempName(const std::string& base) {
    // The process id goes into the upper 32 bits of the seed, so processes differ even if the
    // random device repeats a value.
    static std::mt19937_64 random{std::random_device{}() ^ uint64_t(::getpid()) << 32};
    char suffix[32];
    // At most 24 characters and the closing null, which fit in the 32 bytes.
    std::snprintf(suffix, sizeof suffix, ".tmp-%d-%08llx", int(::getpid()),
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    return base + suffix;
}

std::vector<uint8_t> AtomicFile::ReadAll(const std::string& path) {
    // Not waiting on a pipe, not reading a device without end: only regular files are read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) Fail(errno, "cannot open " + path);
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // changes meanwhile.
    if (::fstat(fd.Get(), &st) != 0) Fail(errno, "cannot read " + path);
    if (!S_ISREG(st.st_mode)) Fail(EINVAL, path + " is not a regular file");
    std::vector<uint8_t> bytes;
    // Only a size hint: the loop reads until the end, so a file that has grown since is still read
    // to its end.
    bytes.reserve(size_t(st.st_size));
    uint8_t buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, "cannot read " + path);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes, const std::function<void()>& beforeRename,
                       unsigned mode) {
    const std::filesystem::path target(path);
    const std::string dir = target.parent_path().string();
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
        if (ec) Fail(ec.value(), "cannot create the directory " + dir);
    }
    // Checked before the temporary file is made, so a refusal leaves no trace in the folder.
    if (!IsReplaceable(path)) Fail(EEXIST, path + " is not a regular file; it is left as it is");
    std::string temp;
    // Made in the target's own folder because rename cannot move a file across file systems.
    Fd created(CreateUniqueTemp(path, temp, mode_t(mode)));
    if (created.Get() < 0) Fail(errno, "cannot create a temporary file beside " + path);
    // From here a failure, also one thrown by beforeRename, removes the temporary file and is
    // passed on.
    try {
        {
            // Takes over the descriptor for this inner scope, so it is closed before beforeRename
            // or the cleanup runs.
            Fd fd(created.Release());
            WriteAllTo(fd.Get(), bytes, temp);
            CheckFault(Fault::SyncTemp, "cannot flush " + temp);
            // Must precede the rename; otherwise a crash could leave the path naming a file whose
            // data never reached the disk.
            if (::fsync(fd.Get()) != 0) Fail(errno, "cannot flush " + temp);
            // Released first, so the destructor does not close it again when this close reports an
            // error.
            if (::close(fd.Release()) != 0) Fail(errno, "cannot close " + temp);
        }
        if (beforeRename) beforeRename();
        CheckFault(Fault::Rename, "cannot rename " + temp);
        if (::rename(temp.c_str(), path.c_str()) != 0) Fail(errno, "cannot rename " + temp + " to " + path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncDirectory(dir);
}
