// What a save never does: write over something that is not a save file, share a temporary file
// with another writer, unpack without bound, fail without saying so, or let the backup go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/persistence/Compressor.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
// Unlike Bytes this makes a copy, in the type that FileBytes results are compared with.
std::vector<uint8_t> Vec(std::string_view s) { return {s.begin(), s.end()}; }

// Builds the bytes of a valid save without touching the shared instance or the disk, so a test can
// place them under any name. The gold is set after Init so that the start values cannot replace
// it.
std::vector<uint8_t> RecordFile(int gold) {
    PlayerData record;
    record.Init();
    record._gold = gold;
    return DataBank::EncodeFile(record.ToJsonText());
}

// Throws if the file cannot be decoded or parsed, so comparing its result also proves that the
// file is readable.
int64_t GoldOf(const std::vector<uint8_t>& file) {
    return DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(file, "f"), "f")->_gold;
}
}   // namespace

class SaveSafety : public SaveTestEnv {};

TEST_F(SaveSafety, OnlyRegularFilesAreReplaced) {
    const std::string target = (_dir / "target.dat").string();
    const std::string path = (_dir / "out.dat").string();
    struct Case {
        const char* what;
        // Runs after the cleanup in the loop, so each case finds both names free.
        std::function<void()> make;   // puts something at path (or at its backup)
        std::string checked;          // the path that must be left as it was
    };
    const std::vector<Case> cases = {
        {"symbolic link", [&] { std::filesystem::create_symlink(target, path); }, path},
        {"dangling symbolic link", [&] { std::filesystem::create_symlink(_dir / "nowhere", path); }, path},
        {"directory", [&] { std::filesystem::create_directory(path); }, path},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, path},
        {"symbolic link as the backup",
         [&] {
             // There has to be a regular file to back up, otherwise the link under the backup name
             // would not come into play.
             WriteBytes(path, Vec("current"));
             std::filesystem::create_symlink(target, SafeFile::BackupPath(path));
         },
         SafeFile::BackupPath(path)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a symbolic link this removes the link itself and leaves its target alone.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(SafeFile::BackupPath(path));
        WriteBytes(target, Vec("the link's target"));
        c.make();
        // symlink_status looks at the link, while status would follow it. With a dangling link,
        // following would report that nothing is there, and the link could be replaced unnoticed.
        const auto type = std::filesystem::symlink_status(c.checked).type();
        // A refusal is an exception here, not a false. The unchanged target checked below shows
        // that nothing was written through the link before the refusal.
        EXPECT_THROW(SafeFile::Write(path, Bytes("new"), true), std::system_error);
        EXPECT_EQ(std::filesystem::symlink_status(c.checked).type(), type);
        EXPECT_EQ(FileBytes(target), Vec("the link's target"));
        for (const auto& e : std::filesystem::directory_iterator(_dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST_F(SaveSafety, ASaveThatIsNotAFileIsReportedNotWaitedOn) {
    // mkfifo does not create parent directories, so the save directory has to be there first.
    std::filesystem::create_directories(DataBank::Open().SavePath());
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0644), 0);
    PlayerData* r = PlayerData::Instance();   // opening a pipe for reading would wait for a writer
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    EXPECT_EQ(PlayerData::LoadFailure()->GetStep(), SaveFileError::Step::Read);
    EXPECT_FALSE(r->Save());
    EXPECT_EQ(std::filesystem::status(SaveFile()).type(), std::filesystem::file_type::fifo);
}

TEST_F(SaveSafety, EachWriteHasATemporaryFileOfItsOwn) {
    // Another process that is halfway through its own write of the same file.
    const std::string path = (_dir / "player.dat").string();
    // This is the name a writer with one fixed temporary name would use. Such a writer would
    // truncate the other's half-written data or rename it into place as a finished save.
    const std::string others = path + ".tmp";
    WriteBytes(others, Vec("another writer's half"));
    SafeFile::Write(path, Bytes("mine"), true);
    // The second write has a file to back up, so the check covers the path with a backup as well
    // as the plain one.
    SafeFile::Write(path, Bytes("mine again"), true);
    EXPECT_EQ(FileBytes(path), Vec("mine again"));
    EXPECT_EQ(FileBytes(SafeFile::BackupPath(path)), Vec("mine"));
    EXPECT_EQ(FileBytes(others), Vec("another writer's half"));
}

TEST_F(SaveSafety, UnpackingStopsAtSixteenMebibytes) {
    // The limit itself is still allowed and one byte more is refused, so the comparison has to be
    // exact.
    const std::vector<uint8_t> limit(Compressor::MAX_UNPACKED_BYTES, 'a');
    EXPECT_EQ(Compressor::Decompress(Compressor::Compress(limit)).size(), limit.size());
    std::vector<uint8_t> over(Compressor::MAX_UNPACKED_BYTES + 1, 'a');
    EXPECT_THROW(Compressor::Decompress(Compressor::Compress(over)), std::runtime_error);
    // A small file that unpacks to far more is refused as damaged.
    over.resize(size_t(24) << 20, ' ');
    // The layers are put on by hand and the encryption is correct, which leaves unpacking as the
    // only step that can fail.
    WriteBytes(SaveFile(), Cryptor::Encrypt(Compressor::Compress(over)));
    PlayerData::Instance();
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    EXPECT_EQ(PlayerData::LoadFailure()->GetStep(), SaveFileError::Step::Decompress);
}

TEST_F(SaveSafety, AFailedSaveIsToldAndTheNextOneTriesAgain) {
    std::vector<std::string> told;
    // The callback holds a reference to the local list, so it must not be called after this test
    // has ended.
    PlayerData::SaveFailed = [&](const SaveFileError& e) { told.push_back(e.what()); };
    PlayerData* r = PlayerData::Instance();
    SafeFile::SetFaultForTests(SafeFile::Fault::WriteTemp);
    EXPECT_FALSE(r->Save());
    ASSERT_EQ(told.size(), 1u);
    ASSERT_NE(PlayerData::SaveFailure(), nullptr);
    EXPECT_EQ(PlayerData::SaveFailure()->GetStep(), SaveFileError::Step::Write);
    SafeFile::SetFaultForTests(SafeFile::Fault::None);
    EXPECT_TRUE(r->Save());
    // A save that succeeds clears the stored failure but does not call the callback, so the count
    // stays at one.
    EXPECT_EQ(PlayerData::SaveFailure(), nullptr);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(SaveSafety, TheBackupOnlyEverHoldsAReadableFile) {
    PlayerData* r = PlayerData::Instance();
    r->_gold = 1;
    ASSERT_TRUE(r->Save());
    r->_gold = 2;
    ASSERT_TRUE(r->Save());
    // The file is damaged on the disk while the game runs; the next save must not rotate it in.
    std::vector<uint8_t> damaged = FileBytes(SaveFile());
    // One flipped bit leaves size and name unchanged. Save can notice it only by checking the
    // contents of the old file before making it the backup.
    damaged[damaged.size() / 2] ^= 0x40;
    WriteBytes(SaveFile(), damaged);
    r->_gold = 3;
    // Damage found while playing does not block saving, unlike damage found at load: the record in
    // memory is good. The backup keeps gold 1 from the first save, since the file with gold 2 is
    // the one that was damaged.
    ASSERT_TRUE(r->Save());
    EXPECT_EQ(GoldOf(FileBytes(SafeFile::BackupPath(SaveFile()))), 1);
    EXPECT_EQ(GoldOf(FileBytes(SaveFile())), 3);
    EXPECT_EQ(FileBytes(SaveFile() + ".unreadable-20251223-113000"), damaged) << "kept aside, whole";
}

TEST_F(SaveSafety, AMissingFileBesideItsBackupIsNotPlayedOver) {
    WriteBytes(SafeFile::BackupPath(SaveFile()), RecordFile(40));
    const auto backup = FileBytes(SafeFile::BackupPath(SaveFile()));
    PlayerData* r = PlayerData::Instance();
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    // A backup without its main file means that a save once existed, so this counts as a load
    // failure and not as a new game.
    EXPECT_EQ(PlayerData::LoadFailure()->GetStep(), SaveFileError::Step::Missing);
    ASSERT_TRUE(PlayerData::ReadableBackup());
    EXPECT_EQ(PlayerData::ReadableBackup()->lv, 1);
    // Two attempts, because the first save would only create player.dat and it would take the
    // second to push that new record over the backup.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(r->Save());
    EXPECT_EQ(FileBytes(SafeFile::BackupPath(SaveFile())), backup);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveSafety, StartingOverKeepsTheOlderProgressAside) {
    // Seven bytes are not a whole cipher block, so this can never be decrypted.
    WriteBytes(SaveFile(), Vec("damaged"));
    WriteBytes(SafeFile::BackupPath(SaveFile()), RecordFile(40));
    const auto backup = FileBytes(SafeFile::BackupPath(SaveFile()));
    PlayerData::Instance();
    PlayerData::StartOver();
    PlayerData* fresh = PlayerData::Instance();
    // The second save already replaces the backup, so three in a row would destroy the old
    // progress if StartOver had left it under the backup name. It has to be moved aside under a
    // name that saving does not reuse.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fresh->Save());
    EXPECT_EQ(FileBytes(SaveFile() + ".unreadable-20251223-113000"), Vec("damaged"));
    EXPECT_EQ(FileBytes(SafeFile::BackupPath(SaveFile()) + ".kept-20251223-113000"), backup);
}

TEST_F(SaveSafety, RestoringTheBackupKeepsBothFiles) {
    WriteBytes(SaveFile(), Vec("damaged"));
    WriteBytes(SafeFile::BackupPath(SaveFile()), RecordFile(40));
    const auto backup = FileBytes(SafeFile::BackupPath(SaveFile()));
    PlayerData::Instance();
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    EXPECT_EQ(PlayerData::RestoreBackup(), SaveFile() + ".unreadable-20251223-113000");
    EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
    EXPECT_EQ(PlayerData::Instance()->_gold, 40);
    EXPECT_EQ(FileBytes(SaveFile() + ".unreadable-20251223-113000"), Vec("damaged"));
    // The backup is copied, not moved: both names hold the same bytes afterwards, so a failure
    // during the next save still leaves a good copy.
    EXPECT_EQ(FileBytes(SafeFile::BackupPath(SaveFile())), backup);
    EXPECT_EQ(FileBytes(SaveFile()), backup);
    PlayerData::Instance()->_gold = 41;
    // The restore must also lift the block on saving, and the reload below shows that the new
    // value reached the disk.
    ASSERT_TRUE(PlayerData::Instance()->Save());
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::Instance()->_gold, 41);

    // No readable backup: nothing changes.
    WriteBytes(SafeFile::BackupPath(SaveFile()), Vec("also damaged"));
    const auto current = FileBytes(SaveFile());
    EXPECT_FALSE(PlayerData::ReadableBackup());
    // The backup is checked before anything is moved, so a failed restore leaves the current file
    // where it was.
    EXPECT_THROW(PlayerData::RestoreBackup(), SaveFileError);
    EXPECT_EQ(FileBytes(SaveFile()), current);
}
