// The save store and the file format: cipher texts, gzip inside AES, safe writes, and files
// that cannot be read, which must be reported and never written over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "game/persistence/Compressor.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
// The span only points into the caller's text, so that text must outlive every use of it. A
// literal or a named string does.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The smallest type the store can hold. It shows that the bank is not tied to PlayerData, and that
// another record type needs only the two conversions below.
struct Note {
    int value = 0;
};
std::string ToSaveJson(const Note& n) { return nlohmann::ordered_json{{"value", n.value}}.dump(); }
// A missing "value" or one that is not a number throws here, so a Note is never half read.
void FromSaveJson(std::string_view json, Note& n) { n.value = nlohmann::ordered_json::parse(json).at("value").get<int>(); }
}   // namespace

// The rule has two halves: short texts get dots on the right, long ones lose their tail. "abc" at
// length 8 gains five dots, "abcdefghij" drops "ij", and a text of exactly the right length comes
// back unchanged.
TEST(Cryptor, PaddingStringMakesTextsExactlyLong) {
    struct Case {
        const char* text;
        size_t len;
        const char* expected;
    };
    for (Case c : {Case{"abc", 8, "abc....."}, {"abcdefghij", 8, "abcdefgh"}, {"abcdefgh", 8, "abcdefgh"}, {"", 4, "...."}})
        EXPECT_EQ(Cryptor::PaddingString(c.text, c.len), c.expected);
    // Five characters plus 27 dots make the 32 bytes of an AES-256 key. The vector below is cut
    // from 19 characters to the 16 of one AES block.
    EXPECT_EQ(Cryptor::CreateKeyFromString("short"), "short" + std::string(27, '.'));
    EXPECT_EQ(Cryptor::CreateIVFromString("0123456789abcdefXYZ"), "0123456789abcdef");
    EXPECT_EQ(Cryptor::EncryptionKey.size(), 32u);
    EXPECT_EQ(Cryptor::EncryptionIV.size(), 16u);
}

// Keys and vectors are fitted to length inside Encrypt and Decrypt, so callers may pass raw texts.
// Both calls end up with "k" plus 31 dots: the second key is already 32 characters long before
// "ignored", which is cut off.
TEST(Cryptor, ShortAndPaddedKeysAreTheSameKey) {
    std::string text = "sixteen bytes!!!";
    auto a = Cryptor::Encrypt(Bytes(text), "k", "v");
    auto b = Cryptor::Encrypt(Bytes(text), "k" + std::string(31, '.') + "ignored", "v...............");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 32u);   // a whole padding block after a full block
    auto plain = Cryptor::Decrypt(a, "k", "v");
    EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
    // Cipher text comes in whole blocks of 16, so 15 bytes cannot be one. Empty input is refused
    // as well, because even an empty text would encrypt to one block of padding.
    EXPECT_THROW(Cryptor::Decrypt(std::vector<uint8_t>(15, 0), "k", "v"), std::runtime_error);
    EXPECT_THROW(Cryptor::Decrypt(std::vector<uint8_t>{}, "k", "v"), std::runtime_error);
}

TEST(Compressor, RoundTripsAndRejectsDamagedStreams) {
    std::string text(5000, 'a');
    text += "{\"end\":true}";
    auto gz = Compressor::Compress(Bytes(text));
    // A gzip stream has at least a 10-byte header and an 8-byte trailer. This has to be an ASSERT,
    // since the lines below index from both ends of the buffer.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1F);
    EXPECT_EQ(gz[1], 0x8B);
    auto back = Compressor::Decompress(gz);
    EXPECT_EQ(std::string(back.begin(), back.end()), text);
    // Empty input is no error: it packs to a valid stream that unpacks to nothing.
    EXPECT_TRUE(Compressor::Decompress(Compressor::Compress({})).empty());

    std::vector<uint8_t> truncated(gz.begin(), gz.end() - 4);   // no length in the trailer
    auto badCrc = gz;
    // The trailer is four bytes of CRC followed by four of length, so the sixth byte from the end
    // lies inside the CRC. The packed data stays intact and only the checksum can give the damage
    // away.
    badCrc[gz.size() - 6] ^= 0xFF;
    auto trailing = gz;
    // One extra byte after a complete stream is enough to refuse it, so the unpacker must check
    // that it has used up all its input.
    trailing.push_back(0);
    for (const auto& bad : {truncated, badCrc, trailing, std::vector<uint8_t>{0x1F}, std::vector<uint8_t>{'{', '}'}})
        EXPECT_THROW(Compressor::Decompress(bad), std::runtime_error);
}

class DataBankStore : public SaveTestEnv {};

TEST_F(DataBankStore, StoresByKeyAndChecksTheType) {
    DataBank& bank = DataBank::Open();
    EXPECT_TRUE(bank.IsEmpty());
    bank.SaveAll();   // nothing stored: nothing written
    EXPECT_FALSE(std::filesystem::exists(bank.SavePath()));
    EXPECT_FALSE(bank.Save("note"));

    bank.Store("note", std::make_shared<Note>(Note{5}));
    EXPECT_TRUE(bank.ExistsKey("note"));
    EXPECT_EQ(bank.Get<Note>("note")->value, 5);
    // A stored key asked for as the wrong type throws, while an unknown key gives a null pointer.
    // Callers can therefore tell a programming mistake from a value that is simply absent.
    EXPECT_THROW(bank.Get<PlayerData>("note"), std::logic_error);
    EXPECT_EQ(bank.Get<Note>("other"), nullptr);
    EXPECT_EQ(bank.SaveFilePath("note"), _dir.string() + "/SaveData/note.dat");

    // Remove acts on memory only. Saving first, removing and then loading proves that the 5 read
    // at the end came back from the file and not from the object stored earlier.
    ASSERT_TRUE(bank.Save("note"));
    bank.Remove("note");
    EXPECT_FALSE(bank.ExistsKey("note"));
    EXPECT_TRUE(std::filesystem::exists(bank.SaveFilePath("note")));   // the file stays
    ASSERT_TRUE(bank.Load<Note>("note"));
    EXPECT_EQ(bank.Get<Note>("note")->value, 5);
    // A missing file is an ordinary false, not an exception, but the log must name the path that
    // was tried.
    EXPECT_FALSE(bank.Load<Note>("missing"));
    EXPECT_TRUE(Log::CapturedContains("filepath " + bank.SaveFilePath("missing")));
}

// The layers are peeled off by hand, from the outside in, so a change to their order or to the key
// handling fails here even if saving and loading still agree with each other.
TEST_F(DataBankStore, FileIsAesOverGzipOverTheRecordJson) {
    PlayerData* r = PlayerData::Instance();
    ASSERT_TRUE(r->Save());
    auto file = FileBytes(SaveFile());
    ASSERT_EQ(file.size() % 16, 0u);
    auto gz = Cryptor::Decrypt(file, BuildSettings::SAVE_KEY, BuildSettings::SAVE_IV);
    ASSERT_GE(gz.size(), 2u);
    EXPECT_EQ(gz[0], 0x1F);
    EXPECT_EQ(gz[1], 0x8B);
    auto json = Compressor::Decompress(gz);
    std::string text(json.begin(), json.end());
    // rfind with position 0 matches only at the start of the text, so this pins the first fields,
    // their order and their start values.
    EXPECT_EQ(text.rfind("{\"_lang\":42,\"score\":0,\"initFlg\":true,", 0), 0u);
    // The closing brace is part of the searched text, which ties these four fields to the end of
    // an object. Adding a field after them or reordering them changes the format and fails here.
    EXPECT_NE(text.find("\"_buttonAlpha\":0,\"_feverResultTaps\":-1,\"_grantedTransactionIds\":[],\"_leaveTime\":0}"),
              std::string::npos);
}

TEST_F(DataBankStore, SaveRecreatesTheDirectoryAndTheFile) {
    PlayerData* r = PlayerData::Instance();
    ASSERT_TRUE(r->Save());
    // The record is already in memory and the directory existed when it was first saved. Save must
    // therefore look for the directory on each call, not just once at startup.
    std::filesystem::remove_all(DataBank::Open().SavePath());
    r->_gold = 3;
    ASSERT_TRUE(r->Save());
    std::filesystem::remove(SaveFile());
    r->_gold = 4;
    ASSERT_TRUE(r->Save());
    // Dropping the instance forces the next Instance() to read the disk, otherwise the 4 would
    // merely be the value still held in memory.
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::Instance()->_gold, 4);
}

TEST_F(DataBankStore, EachSaveKeepsThePreviousFileAsBackup) {
    PlayerData* r = PlayerData::Instance();
    ASSERT_TRUE(r->Save());
    auto first = FileBytes(SaveFile());
    r->_gold = 10;
    ASSERT_TRUE(r->Save());
    // The backup must equal the earlier file byte for byte. Encoding the old record again would
    // not prove that the previous file itself was kept.
    EXPECT_EQ(FileBytes(SafeFile::BackupPath(SaveFile())), first);
    // The exact list of names also shows that no temporary file is left behind.
    EXPECT_EQ(SaveDirNames(), (std::vector<std::string>{"player.dat", "player.dat.bak"}));
    auto backup = DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(first, "bak"), "bak");
    EXPECT_EQ(backup->_gold, 0);
}

// Two saves come first so that both files exist: player.dat holds gold 1 and then 2, and the
// backup holds 1. Each fault then stops a save of gold 3 at a different stage, and player.dat must
// still hold 2 every time.
TEST_F(DataBankStore, AFailedWriteLeavesTheOldFileWhole) {
    PlayerData* r = PlayerData::Instance();
    r->_gold = 1;
    ASSERT_TRUE(r->Save());
    r->_gold = 2;
    ASSERT_TRUE(r->Save());
    const auto current = FileBytes(SaveFile());
    const auto backup = FileBytes(SafeFile::BackupPath(SaveFile()));
    for (auto fault :
         {SafeFile::Fault::WriteTemp, SafeFile::Fault::SyncTemp, SafeFile::Fault::KeepBackup, SafeFile::Fault::Rename}) {
        SafeFile::SetFaultForTests(fault);
        r->_gold = 3;
        EXPECT_FALSE(r->Save()) << int(fault);
        // The fault is switched off before the checks, so it cannot leak into the next round or
        // into the final save that has to succeed.
        SafeFile::SetFaultForTests(SafeFile::Fault::None);
        EXPECT_EQ(FileBytes(SaveFile()), current) << int(fault);
        EXPECT_EQ(SaveDirNames(), (std::vector<std::string>{"player.dat", "player.dat.bak"})) << int(fault);
        // A rename that fails is exempt, because by then the backup may already have been replaced
        // by the current file. That loses nothing, as the current file is still in place.
        if (fault != SafeFile::Fault::Rename) {
            EXPECT_EQ(FileBytes(SafeFile::BackupPath(SaveFile())), backup);
        }
    }
    EXPECT_TRUE(Log::CapturedContains("write failed"));
    ASSERT_TRUE(r->Save());
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::Instance()->_gold, 3);
}

TEST_F(DataBankStore, FirstSaveThatFailsKeepsTheRecordNew) {
    PlayerData* r = PlayerData::Instance();
    // The rename is what gives the finished data its real name, so failing there on a first save
    // must leave no player.dat at all.
    SafeFile::SetFaultForTests(SafeFile::Fault::Rename);
    EXPECT_FALSE(r->Save());
    EXPECT_TRUE(r->initFlg);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

namespace {
struct Damage {
    const char* what;
    SaveFileError::Step step;
    SaveFileError::Step orStep;   // a damage whose failing step depends on the bytes
    // Takes the good file by value, so each damage starts from an intact copy and the cases do not
    // depend on their order.
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> apply;
};

// Cipher and gzip are correct here and only the JSON is at fault, so the failure has to come from
// the parse step. EncryptOnly leaves out gzip and so fails one step earlier.
std::vector<uint8_t> Encode(std::string_view json) { return DataBank::EncodeFile(json); }
std::vector<uint8_t> EncryptOnly(std::string_view raw) { return Cryptor::Encrypt(Bytes(raw)); }
}   // namespace

TEST_F(DataBankStore, UnreadableFileIsReportedAndNeverWrittenOver) {
    using Step = SaveFileError::Step;
    // Each row names the step that must notice the damage. A byte flipped in the middle leaves the
    // padding at the end readable, so unpacking finds it. Cutting 7 bytes breaks the multiple of
    // 16 and decryption refuses at once. Cutting 32 keeps whole blocks, but the new last block is
    // ordinary data that may or may not pass as padding, hence two steps.
    const std::vector<Damage> damages = {
        {"flipped byte", Step::Decompress, Step::Decompress,
         [](auto b) {
             b[b.size() / 2] ^= 0x40;
             return b;
         }},
        // A garbled last block can end in bytes that pass as padding; the unpacking catches it then.
        {"last block damaged", Step::Decrypt, Step::Decompress,
         [](auto b) {
             b[b.size() - 1] ^= 0x01;
             return b;
         }},
        {"cut to a non-block length", Step::Decrypt, Step::Decrypt,
         [](auto b) { return std::vector<uint8_t>(b.begin(), b.end() - 7); }},
        {"cut by whole blocks", Step::Decompress, Step::Decrypt,
         [](auto b) { return std::vector<uint8_t>(b.begin(), b.end() - 32); }},
        {"empty", Step::Decrypt, Step::Decrypt, [](auto) { return std::vector<uint8_t>{}; }},
        {"wrong key", Step::Decrypt, Step::Decrypt,
         [](auto) { return DataBank::EncodeFile("{}", "another key", "another vector"); }},
        {"not gzip inside", Step::Decompress, Step::Decompress, [](auto) { return EncryptOnly("{\"_lv\":3}"); }},
        {"not JSON inside", Step::Parse, Step::Parse, [](auto) { return Encode("{\"_lv\":3"); }},
        {"JSON of the wrong kind", Step::Parse, Step::Parse, [](auto) { return Encode("{\"_lv\":\"three\"}"); }},
        {"bad UTF-8", Step::Parse, Step::Parse, [](auto) { return Encode("{\"_charaName\":[\"\xC3\x28\"]}"); }},
    };
    PlayerData* first = PlayerData::Instance();
    // A value other than 0 is needed here: the fresh record checked in the loop has 0 gold, so 500
    // would betray a record left over from before.
    first->_gold = 500;
    ASSERT_TRUE(first->Save());
    const auto good = FileBytes(SaveFile());

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        PlayerData::ResetInstanceForTests();
        // Clearing the directory also removes any backup, so every case starts with the damaged
        // file alone and the list of names below can be exact.
        std::filesystem::remove_all(DataBank::Open().SavePath());
        const auto damaged = d.apply(good);
        WriteBytes(SaveFile(), damaged);

        PlayerData* r = PlayerData::Instance();
        const SaveFileError* failure = PlayerData::LoadFailure();
        ASSERT_NE(failure, nullptr);
        EXPECT_TRUE(failure->GetStep() == d.step || failure->GetStep() == d.orStep) << failure->what();
        EXPECT_EQ(failure->Path(), SaveFile());
        EXPECT_NE(std::string(failure->what()).find(SaveFile()), std::string::npos);
        EXPECT_EQ(r->_gold, 0);   // a fresh record to show the choice on
        EXPECT_FALSE(r->Save());
        r->_gold = 9;
        // SaveAll is a second way to the same file and must respect the block just as Save does,
        // even though the record has changed.
        DataBank::Open().SaveAll();
        EXPECT_EQ(FileBytes(SaveFile()), damaged);
        EXPECT_EQ(SaveDirNames(), std::vector<std::string>{"player.dat"});
    }

    // The player starts over: the file is kept aside under a dated name, then saving works.
    const auto damaged = FileBytes(SaveFile());
    const std::string moved = PlayerData::StartOver();
    // The expected name is a constant, so the test environment has to hold the clock still.
    EXPECT_EQ(moved, SaveFile() + ".unreadable-20251223-113000");
    EXPECT_EQ(FileBytes(moved), damaged);
    EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
    PlayerData* fresh = PlayerData::Instance();
    EXPECT_TRUE(fresh->initFlg);
    EXPECT_TRUE(fresh->Save());
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
    EXPECT_EQ(SaveDirNames(), (std::vector<std::string>{"player.dat", "player.dat.unreadable-20251223-113000"}));

    // Moving aside twice in the same second keeps both files.
    WriteBytes(SaveFile(), damaged);
    // The damaged file has to be loaded, and so found unreadable, before StartOver has anything to
    // move. The first name is already taken, which gives the suffix "-2" instead of overwriting
    // the earlier copy.
    PlayerData::Instance();
    EXPECT_EQ(PlayerData::StartOver(), SaveFile() + ".unreadable-20251223-113000-2");
}

TEST_F(DataBankStore, AnUnreadableCloudRestoreKeepsTheRecordAndBlocksSaving) {
    PlayerData* r = PlayerData::Instance();
    r->_gold = 8;
    ASSERT_TRUE(r->Save());
    WriteBytes(SaveFile(), Encode("not json"));
    EXPECT_FALSE(PlayerData::CloudLoad());
    // A failed restore must not swap the object: pointers to the record held elsewhere stay valid
    // and the gold of 8 is still in memory.
    EXPECT_EQ(PlayerData::Instance(), r);
    ASSERT_NE(PlayerData::LoadFailure(), nullptr);
    EXPECT_EQ(PlayerData::LoadFailure()->GetStep(), SaveFileError::Step::Parse);
    EXPECT_FALSE(r->Save());
    // A good file arriving later lifts the block.
    WriteBytes(SaveFile(), Encode("{\"_gold\": 12}"));
    // The file names one field only, which is enough for a readable record. The checks ask
    // Instance() again and do not rely on r after a successful restore.
    ASSERT_TRUE(PlayerData::CloudLoad());
    EXPECT_EQ(PlayerData::Instance()->_gold, 12);
    EXPECT_TRUE(PlayerData::Instance()->Save());
}

TEST_F(DataBankStore, KeyAndVectorComeFromTheSettings) {
    PlayerData* r = PlayerData::Instance();
    // Changed after the record was loaded, so Save must read the key at the moment of writing and
    // not keep an earlier copy.
    Cryptor::EncryptionKey = "other";
    ASSERT_TRUE(r->Save());
    auto file = FileBytes(SaveFile());
    // DecodeFile reports the wrong key as SaveFileError, whereas the bare Cryptor throws
    // runtime_error. The next line passes the key with its 27 dots written out, which must open
    // the same file.
    EXPECT_THROW(DataBank::DecodeFile(file, "x", BuildSettings::SAVE_KEY, BuildSettings::SAVE_IV), SaveFileError);
    EXPECT_NO_THROW(DataBank::DecodeFile(file, "x", "other" + std::string(27, '.'), BuildSettings::SAVE_IV));
}
