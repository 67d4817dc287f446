// Whole-file writes: a write never leaves half a file, never shares a temporary file with another
// writer and never replaces what is not a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "tests/support/TempDataDir.h"

namespace {
// Only a view of the text, which must outlive it; the string literals used here do.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
std::vector<uint8_t> Vec(std::string_view s) { return {s.begin(), s.end()}; }

// Sorted, because a directory is listed in no particular order.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}   // namespace

TEST(AtomicFile, AWriteStoppedAtAnyStepLeavesTheOldFileWhole) {
    TempDataDir data("atomic");
    // Nothing here creates "sub", so the first write has to make the folder as well.
    const std::string path = (data.Path() / "sub" / "file.json").string();
    AtomicFile::Write(path, Bytes("old"));
    // Each fault makes the write fail at a different step: filling the temporary file, syncing it,
    // or renaming it over the old one.
    for (AtomicFile::Fault fault : {AtomicFile::Fault::WriteTemp, AtomicFile::Fault::SyncTemp, AtomicFile::Fault::Rename}) {
        SCOPED_TRACE(int(fault));
        AtomicFile::SetFaultForTests(fault);
        EXPECT_THROW(AtomicFile::Write(path, Bytes("the new content")), std::system_error);
        // The fault stays set until it is cleared, and would otherwise hit the next write too.
        AtomicFile::SetFaultForTests(AtomicFile::Fault::None);
        EXPECT_EQ(AtomicFile::ReadAll(path), Vec("old"));
        EXPECT_EQ(Names(data.Path() / "sub"), std::vector<std::string>{"file.json"}) << "no temporary file is left";
    }
    bool ran = false;
    // The function passed in runs before the rename, and what it throws comes out of Write with
    // the old file still in place.
    EXPECT_THROW(AtomicFile::Write(path, Bytes("new"),
                                   [&] {
                                       ran = true;
                                       throw std::system_error(EIO, std::generic_category());
                                   }),
                 std::system_error);
    // Shows that the write failed in this function and not at some earlier step.
    EXPECT_TRUE(ran);
    EXPECT_EQ(AtomicFile::ReadAll(path), Vec("old")) << "the step before the rename can stop it";
    // The failed attempts leave nothing behind that blocks a normal write.
    AtomicFile::Write(path, Bytes("new"));
    EXPECT_EQ(AtomicFile::ReadAll(path), Vec("new"));
}

TEST(AtomicFile, OnlyRegularFilesAreReadOrReplaced) {
    TempDataDir data("atomic");
    const std::filesystem::path dir = data.Path();
    const std::string target = (dir / "target").string(), path = (dir / "out").string();
    // Each entry puts something other than a regular file at path. The functions run later, in the
    // loop, once the previous entry has been removed.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"symbolic link", [&] { std::filesystem::create_symlink(target, path); }},
        {"dangling symbolic link", [&] { std::filesystem::create_symlink(dir / "nowhere", path); }},
        {"directory", [&] { std::filesystem::create_directory(path); }},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Removes a link itself and not what it points to.
        std::filesystem::remove_all(path);
        // Written afresh for each case, so a write that followed the link would show up as changed
        // content.
        AtomicFile::Write(target, Bytes("the link's target"));
        make();
        // symlink_status looks at the entry itself. status would follow the link and report the
        // target, or nothing at all for the dangling one.
        const auto type = std::filesystem::symlink_status(path).type();
        EXPECT_FALSE(AtomicFile::IsReplaceable(path));
        EXPECT_THROW(AtomicFile::Write(path, Bytes("new")), std::system_error);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
        EXPECT_EQ(AtomicFile::ReadAll(target), Vec("the link's target"));
        // Reading is checked for the directory and the pipe. Opening a pipe for reading normally
        // blocks until a writer comes, so ReadAll has to refuse it instead of waiting.
        if (type != std::filesystem::file_type::symlink) {
            EXPECT_THROW(AtomicFile::ReadAll(path), std::system_error);
        }
    }
}

TEST(AtomicFile, EachWriteHasATemporaryFileOfItsOwn) {
    TempDataDir data("atomic");
    const std::string path = (data.Path() / "file").string();
    // The plain ".tmp" name is the one two writers would most easily share; the write to path must
    // neither use it nor clean it up.
    const std::string others = path + ".tmp";   // another writer, halfway through its write
    AtomicFile::Write(others, Bytes("another writer's half"));
    // Two calls for the same path must differ, so that two writers of one file do not meet in one
    // temporary file.
    EXPECT_NE(AtomicFile::UniqueTempName(path), AtomicFile::UniqueTempName(path));
    AtomicFile::Write(path, Bytes("mine"));
    EXPECT_EQ(AtomicFile::ReadAll(path), Vec("mine"));
    EXPECT_EQ(AtomicFile::ReadAll(others), Vec("another writer's half"));
}
