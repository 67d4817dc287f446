// The cloud backup against a stand-in of the game server on loopback: backing up one data
// folder and restoring it on another, damaged cloud copies, the transfer code, the date texts.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/StoragePaths.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudAccount.h"
#include "game/services/CloudSaveTask.h"
#include "game/services/CloudSaveWire.h"
#include "game/services/GameServer.h"
#include "tests/persistence/SaveTestEnv.h"
#include "tests/services/FakeCloudServer.h"

using namespace CloudSaveWire;
using Kind = CloudSaveTask::Kind;
using Outcome = CloudSaveTask::Outcome;

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The seven texts run from zero to six bytes, so each remainder of a length divided by three comes
// up: no padding, two pads and one pad. The strict half matters because a lenient decoder would
// let a damaged cloud copy through. In "Zm9=" the third character stands for 111101, but two bytes
// use just its first four bits. The last two must be zero, as in "Zm8=", so the text is refused.
TEST(CloudSaveWire, Base64IsStandardAndStrict) {
    for (const char* text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string encoded = EncodeBase64(Bytes(text));
        EXPECT_EQ(DecodeBase64(encoded), Bytes(text)) << encoded;
    }
    EXPECT_EQ(EncodeBase64(Bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(EncodeBase64(Bytes("fo")), "Zm8=");
    // The bits 11111011 11111111 split into 62, 63 and 60, which picks both symbols that differ in
    // the URL alphabet, "+" and "/".
    EXPECT_EQ(EncodeBase64(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
    // Not Base64: a missing pad, padding inside, line breaks, the URL alphabet, stray bits.
    for (const char* bad : {"Zm8", "Zm=vYmFy", "Zm9v\nYmFy", "Zm9v YmFy", "-_8=", "Zm9=", "Zh==", "====", "@@@@"})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

// Times are milliseconds since 1970 in UTC, so the last three digits, 123, become the fraction
// ".123".
TEST(CloudSaveWire, TimesAreUtcWithMilliseconds) {
    EXPECT_EQ(IsoUtc(1'798'185'600'123), "2026-12-25T08:00:00.123Z");
    EXPECT_EQ(ParseIsoUtc("2026-12-25T08:00:00.123Z"), 1'798'185'600'123);
    // The fraction may be left out and then counts as zero, but a fraction of two digits is
    // refused below.
    EXPECT_EQ(ParseIsoUtc("2026-12-25T08:00:00Z"), 1'798'185'600'000);
    // A time without "Z" or with an offset is refused rather than taken as UTC. February 30 and
    // hour 24 must not roll over into the next day.
    for (const char* bad :
         {"", "2026-12-25T08:00:00", "2026-12-25T08:00:00+09:00", "2026-02-30T08:00:00Z", "2026-12-25T24:00:00Z",
          "2026-12-25T08:00:00.12Z", "2026-12-25 08:00:00Z", "x026-12-25T08:00:00Z"})
        EXPECT_FALSE(ParseIsoUtc(bad)) << bad;
}

// The time is in milliseconds but the offset is in seconds. 12:03:15 plus nine hours is 21:03:15
// on the same day, while minus thirteen hours falls back to 23:03:15 on November 4, so the offset
// has to be added before the date is split into its parts.
TEST(CloudSaveWire, TheBackupDateReadsInTheLanguageAndLocalTime) {
    const int64_t utc = *ParseIsoUtc("2020-11-05T12:03:15Z");
    struct Case {
        int lang, offset;
        const char* text;
    } cases[] = {
        {10, 9 * 3600, "11-05-2020 21:03:15"},   // English: month-day-year
        {22, 9 * 3600, "2020/11/05 21:03:15"},   // Japanese
        {41, 8 * 3600, "2020/11/05 20:03:15"},   // Traditional Chinese
        {10, -13 * 3600, "11-04-2020 23:03:15"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSaveDateTime(utc, c.offset, c.lang), c.text) << c.lang;
}

TEST(CloudSaveWire, TheTransferCodeReadsBackHoweverItIsTyped) {
    const std::string token = "0123456789ABCDEFGHJKMNPQRS";
    ASSERT_TRUE(IsToken(token));
    EXPECT_EQ(TransferCode(token), "01234-56789-ABCDE-FGHJK-MNPQR-S");
    for (const char* typed :
         {"01234-56789-ABCDE-FGHJK-MNPQR-S", "01234 56789 abcde fghjk mnpqr s", "O1234-56789-ABCDE-FGHJK-MNPQR-S",
          "0i234-56789-ABCDE-FGHJK-MNPQR-S", "0L234-56789-abcde-fghjk-mnpqr-s", "0123456789ABCDEFGHJKMNPQRS"})
        EXPECT_EQ(ReadTransferCode(typed), token) << typed;
    // One character too few, one too many, a U, which has no digit to stand for, and a separator
    // other than the hyphen or space.
    for (const char* bad : {"", "01234-56789-ABCDE-FGHJK-MNPQR", "01234-56789-ABCDE-FGHJK-MNPQR-SX",
                            "U1234-56789-ABCDE-FGHJK-MNPQR-S", "01234_56789-ABCDE-FGHJK-MNPQR-S"})
        EXPECT_FALSE(ReadTransferCode(bad)) << bad;
}

// Each test gets its own server with no accounts, and the client is pointed at it for the length
// of the test. The folder in use and the record in memory are shared by the whole process, so a
// test that works with two folders has to switch between them through Folder or Use.
class CloudSaveTest : public SaveTestEnv {
protected:
    void SetUp() override {
        SaveTestEnv::SetUp();
        GameServer::SetBase(server.Base());
    }
    // The server is a member and runs until the fixture is destroyed, so the address is taken back
    // while it still answers. SetBase is static, and the address would otherwise outlive this
    // test.
    void TearDown() override {
        GameServer::SetBase("");
        SaveTestEnv::TearDown();
    }
    // A data folder of its own holding a saved record at level lv, made the one in use.
    std::string Folder(const std::string& name, int lv) {
        const std::string dir = (_dir / name).string();
        std::filesystem::create_directories(dir);
        // The switch comes before Instance(), or the level would be written into the record of the
        // folder used before.
        Use(dir);
        PlayerData* record = PlayerData::Instance();
        record->_lv = lv;
        record->_tutorialState = 150;
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // the path.
        EXPECT_TRUE(record->Save());
        return dir;
    }
    // Both steps belong together: the record in memory came from the old folder, and dropping it
    // makes the next Instance() load from the new one. It also serves as a restart of the game
    // when called with the same folder.
    static void Use(const std::string& dir) {
        StoragePaths::SetDataDir(dir);
        PlayerData::ResetInstanceForTests();
    }
    // Runs the task to its end on the spot, so that the caller can read the outcome, the time and
    // the problem at once. The code matters to UseCode and stays empty for the other kinds.
    static std::unique_ptr<CloudSaveTask> Run(Kind kind, const std::string& dir, const std::string& code = "") {
        auto task = CloudSaveTask::Start(kind, dir, code);
        task->RunToEnd();
        return task;
    }

    FakeCloudServer server;
};

TEST_F(CloudSaveTest, ABackupRestoredOnASecondFolderGivesTheSameRecord) {
    const std::string first = Folder("first", 27);
    // The test does not save after this, so finding the name again after the restore shows that
    // the upload holds the record as it was at the backup, not the file as Folder wrote it.
    PlayerData::Instance()->SetCharaName(3, "Clover");
    auto backup = Run(Kind::Backup, first);
    ASSERT_EQ(backup->GetOutcome(), Outcome::Done) << backup->Problem();
    EXPECT_EQ(backup->SavedAtMs(), NOW_MS);
    const std::string saved = PlayerData::Instance()->ToJsonText();
    // Read after the backup has run, because these are the bytes the cloud copy is compared with.
    const std::vector<uint8_t> firstFile = FileBytes(SaveFile());
    const std::string token = CloudAccount::Token(first);
    ASSERT_TRUE(IsToken(token));
    // The token is the account: only the user may read it.
    struct stat st {};
    ASSERT_EQ(::stat(CloudAccount::TokenPath(first).c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions, read and write for the
    // owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The cloud holds the file itself, and the log says only its length and hash.
    auto stored = server.Saved(token);
    ASSERT_TRUE(stored);
    EXPECT_EQ(DecodeBase64(stored->first), firstFile);
    EXPECT_EQ(stored->second, "2025-12-23T11:30:00.123Z");
    // The first 40 Base64 characters stand for 30 bytes of the save, so even a log line that cuts
    // the data short would be found.
    EXPECT_FALSE(Log::CapturedContains(stored->first.substr(0, 40)));
    EXPECT_TRUE(Log::CapturedContains(Fingerprint(firstFile)));

    // Folder makes the second folder the one in use, so SaveFile() names its file from here on.
    const std::string second = Folder("second", 3);
    const std::vector<uint8_t> secondFile = FileBytes(SaveFile());
    EXPECT_EQ(Run(Kind::Check, second)->GetOutcome(), Outcome::NoData);   // no account here yet
    // Using a code ties the folder to the account and reports the time of its backup. The save
    // itself is replaced by the separate Restore, which then needs no code.
    auto use = Run(Kind::UseCode, second, TransferCode(token));
    ASSERT_EQ(use->GetOutcome(), Outcome::Done) << use->Problem();
    EXPECT_EQ(use->SavedAtMs(), NOW_MS);
    EXPECT_EQ(CloudAccount::Token(second), token);
    auto restore = Run(Kind::Restore, second);
    ASSERT_EQ(restore->GetOutcome(), Outcome::Done) << restore->Problem();

    // Instance() is read without a reset in between, so the restore has to replace the record in
    // memory as well as the file.
    EXPECT_EQ(PlayerData::Instance()->ToJsonText(), saved);
    EXPECT_EQ(PlayerData::Instance()->GetCharaName(3), "Clover");
    EXPECT_EQ(FileBytes(SaveFile()), firstFile);
    EXPECT_EQ(FileBytes(DataBank::Open().BackupFilePath("player")), secondFile);   // the old save stays as the backup
    Use(second);   // and a fresh start reads the restored file
    EXPECT_EQ(PlayerData::Instance()->_lv, 27);
}

TEST_F(CloudSaveTest, ADamagedCloudCopyLeavesTheLocalFilesByteForByte) {
    const std::string dir = Folder("local", 8);
    ASSERT_EQ(Run(Kind::Backup, dir)->GetOutcome(), Outcome::Done);
    // The cloud copy stays at level 8 while the folder moves on to 9, so data taken from the cloud
    // by mistake would show.
    PlayerData::Instance()->_lv = 9;
    ASSERT_TRUE(PlayerData::Instance()->Save());   // a backup file beside the save
    const std::vector<uint8_t> good = FileBytes(SaveFile());
    const std::vector<uint8_t> backupFile = FileBytes(DataBank::Open().BackupFilePath("player"));
    // The tail of an answer: it starts with the comma after the data and closes the object, so in
    // the cases that use it the data alone is wrong.
    const std::string at = R"(,"savedAt":"2026-01-01T00:00:00.000Z"})";
    const std::vector<uint8_t> garbage(64, 0x5A);
    // Half of the file, rounded down to a multiple of 16: 100 bytes would give 100 / 32 * 16 = 48.
    // The 15-byte case below covers a length that is no such multiple.
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 32 * 16);
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"bad Base64", R"({"data":"@@not*base64@@")" + at},
        {"Base64 of garbage", R"({"data":")" + EncodeBase64(garbage) + "\"" + at},
        {"an empty value", R"({"data":"")" + at},
        {"a truncated file", R"({"data":")" + EncodeBase64(truncated) + "\"" + at},
        {"the file's first 15 bytes", R"({"data":")" + EncodeBase64(std::span(good).first(15)) + "\"" + at},
        {"not JSON", "<html>busy</html>"},
        {"an empty object", "{}"},
        {"no time", R"({"data":")" + EncodeBase64(good) + "\"}"},
        {"data as a number", R"({"data":12)" + at},
    };
    for (const auto& c : cases) {
        server.SetGetAnswer(c.answer);
        // The record is loaded afresh for each case, so the level checked below comes from the
        // file and not from an earlier round.
        Use(dir);
        auto restore = Run(Kind::Restore, dir);
        EXPECT_EQ(restore->GetOutcome(), Outcome::Failed) << c.name;
        EXPECT_EQ(FileBytes(SaveFile()), good) << c.name;
        EXPECT_EQ(FileBytes(DataBank::Open().BackupFilePath("player")), backupFile) << c.name;
        EXPECT_EQ(PlayerData::Instance()->_lv, 9) << c.name;
    }
    // The exact list also shows that the failed restores left no temporary file and set no copy
    // aside.
    EXPECT_EQ(SaveDirNames(), (std::vector<std::string>{"player.dat", "player.dat.bak"}));
}

TEST_F(CloudSaveTest, OnlyAWholeSaveIsBackedUp) {
    // A save that cannot be written, and a save file that does not read: nothing goes up.
    const std::string dir = Folder("local", 5);
    // One good backup first, so that the count of 1 at the end means neither failed run sent
    // anything.
    ASSERT_EQ(Run(Kind::Backup, dir)->GetOutcome(), Outcome::Done);
    ASSERT_EQ(server.puts, 1);
    SafeFile::SetFaultForTests(SafeFile::Fault::Rename);
    auto failedWrite = Run(Kind::Backup, dir);
    // The fault is global and has to be cleared before anything else saves.
    SafeFile::SetFaultForTests(SafeFile::Fault::None);
    EXPECT_EQ(failedWrite->GetOutcome(), Outcome::Failed);

    WriteBytes(SaveFile(), std::vector<uint8_t>(48, 7));
    Use(dir);
    // The call is made for its loading: LoadFailure() has something to tell once the 48 bytes have
    // been tried.
    PlayerData::Instance();
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    auto unreadable = Run(Kind::Backup, dir);
    EXPECT_EQ(unreadable->GetOutcome(), Outcome::Failed);
    EXPECT_EQ(server.puts, 1);
}

TEST_F(CloudSaveTest, ANewerCloudCopyIsNotReplacedAndRestoreMendsAnUnreadableSave) {
    const std::string dir = Folder("local", 5);
    ASSERT_EQ(Run(Kind::Backup, dir)->GetOutcome(), Outcome::Done);
    const std::string token = CloudAccount::Token(dir);
    const std::string newer = "2030-01-01T00:00:00.000Z";
    // The same data under a time far after the test's clock, so the time alone decides the
    // refusal.
    server.Store(token, server.Saved(token)->first, newer);
    auto refused = Run(Kind::Backup, dir);
    EXPECT_EQ(refused->GetOutcome(), Outcome::Failed);
    EXPECT_TRUE(refused->CloudIsNewer());
    // After a refusal SavedAtMs() gives the time of the cloud copy, not that of the failed backup.
    EXPECT_EQ(refused->SavedAtMs(), *ParseIsoUtc(newer));
    EXPECT_EQ(server.Saved(token)->second, newer);

    // The cloud copy brings back a folder whose save no longer reads; the damaged file is kept aside.
    WriteBytes(SaveFile(), std::vector<uint8_t>(48, 7));
    Use(dir);
    PlayerData::Instance();
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    auto restore = Run(Kind::Restore, dir);
    ASSERT_EQ(restore->GetOutcome(), Outcome::Done) << restore->Problem();
    EXPECT_EQ(PlayerData::Instance()->_lv, 5);
    const auto names = SaveDirNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "player.dat");
    EXPECT_EQ(names[1], "player.dat.bak");
    // rfind with position 0 tests for a prefix; the end of the name is left open.
    EXPECT_EQ(names[2].rfind("player.dat.unreadable-", 0), 0u) << names[2];
}

TEST_F(CloudSaveTest, FailuresAreToldAndChangeNothing) {
    const std::string dir = Folder("local", 5);
    EXPECT_EQ(Run(Kind::Restore, dir)->GetOutcome(), Outcome::NoData);   // no account yet: nothing asked
    EXPECT_EQ(server.gets, 0);
    ASSERT_EQ(Run(Kind::Backup, dir)->GetOutcome(), Outcome::Done);
    const std::string token = CloudAccount::Token(dir);

    auto wrong = Run(Kind::UseCode, dir, "not a code");
    EXPECT_TRUE(wrong->CodeRefused());
    // A well-formed code of an account the server does not know. It counts as a refused code just
    // like the unreadable one above, though it takes the server's answer to tell.
    auto unknown = Run(Kind::UseCode, dir, TransferCode("ZZZZZZZZZZZZZZZZZZZZZZZZZZ"));
    EXPECT_EQ(unknown->GetOutcome(), Outcome::Failed);
    EXPECT_TRUE(unknown->CodeRefused());
    EXPECT_EQ(CloudAccount::Token(dir), token);   // the folder keeps its account

    // An account with no backup yet.
    server.AddAccount("ZZZZZZZZZZZZZZZZZZZZZZZZZ0");
    EXPECT_EQ(Run(Kind::UseCode, dir, "ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-0")->GetOutcome(), Outcome::NoData);
    // The folder's first account does have a backup, so NoData here shows that the folder has
    // moved to the new account although that one is still empty.
    EXPECT_EQ(Run(Kind::Restore, dir)->GetOutcome(), Outcome::NoData);

    GameServer::SetBase("http://127.0.0.1:1");   // nobody listens there
    const std::vector<uint8_t> before = FileBytes(SaveFile());
    auto unreachable = Run(Kind::Restore, dir);
    EXPECT_EQ(unreachable->GetOutcome(), Outcome::Failed);
    // An unreachable server must not be told as a wrong code, or the user would go looking for a
    // typing error.
    EXPECT_FALSE(unreachable->CodeRefused());
    EXPECT_EQ(FileBytes(SaveFile()), before);
    GameServer::SetBase("");
    EXPECT_EQ(Run(Kind::Check, dir)->GetOutcome(), Outcome::Failed);
}
}   // namespace
