// A save that cannot be read, met at start-up: the dialog before the island, and both ways out
// of it. Neither way loses a byte of the damaged file or of the backup.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/progress/PlayerData.h"
#include "game/ui/SaveRecoveryModal.h"
#include "game/ui/WarningToast.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// Puts save files in place before a HeadlessGame is made, since the damage has to be there when
// the game starts, and afterwards compares the files byte for byte.
class SaveRecoveryScenario : public ScenarioTest {
protected:
    std::string SaveFile() const { return dataDir + "/SaveData/player.dat"; }
    std::string Backup() const { return SafeFile::BackupPath(SaveFile()); }
    static std::vector<uint8_t> Bytes(const std::string& path) { return SafeFile::ReadAll(path); }

    // A returning player's record with this much gold, as a save file.
    static std::vector<uint8_t> Record(int gold) {
        // A record of its own, not PlayerData::Instance(), so building the file leaves the game's
        // record alone. It is encoded with DataBank, which makes it a save the game can read.
        PlayerData record;
        record.Init();
        record._gold = gold;
        // The dialog must show this level when it describes the backup.
        record._lv = 6;
        record._tutorialState = 150;
        record.SetShowOpening(true);
        return DataBank::EncodeFile(record.ToJsonText());
    }
    void Put(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(dataDir + "/SaveData");
        SafeFile::Write(path, bytes, false);
    }
    // The files moved aside, by name.
    std::vector<std::string> Aside() const {
        // Everything but the save and its backup is listed, so a leftover of any other name would
        // also upset the counts the tests expect. The folder must exist, which Put sees to.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataDir + "/SaveData")) {
            std::string name = e.path().filename().string();
            if (name != "player.dat" && name != "player.dat.bak") names.push_back(name);
        }
        // A directory is listed in no particular order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives null when there is no container or no such dialog in it. A dialog that is found may
    // still be hidden, so the tests ask IsShown as well.
    static SaveRecoveryModal* Dialog() {
        SceneObject* container = SceneObject::Find("Modal");
        return container ? container->GetComponentInChildren<SaveRecoveryModal>(true) : nullptr;
    }

    // Plain text in place of an encoded record; reading it must fail at decryption, as the
    // dialog's message says.
    const std::vector<uint8_t> damaged{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
};
}   // namespace

TEST_F(SaveRecoveryScenario, ADamagedFileWithAGoodBackupIsRestored) {
    Put(SaveFile(), damaged);
    Put(Backup(), Record(321));
    // Taken before the game starts, so the comparison at the end covers everything the game did.
    const auto backup = Bytes(Backup());
    HeadlessGame game(dataDir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunFrames(3);

    SaveRecoveryModal* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(GameManager::Instance(), nullptr) << "no island before the choice";
    EXPECT_TRUE(dialog->_restoreButton->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(dialog->_message->text, "The save file could not be decrypted.");
    EXPECT_NE(dialog->_backupText->text.find("level 6"), std::string::npos) << dialog->_backupText->text;

    dialog->_restoreButton->Click();
    // Time for the island to load: GameManager exists only after the choice.
    game.RunSeconds(6);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(PlayerData::Instance()->_gold, 321);
    game.LoseFocus();   // saves
    const std::vector<std::string> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with the prefix.
    EXPECT_EQ(aside[0].rfind("player.dat.unreadable-", 0), 0u) << aside[0];
    EXPECT_EQ(Bytes(dataDir + "/SaveData/" + aside[0]), damaged);
    EXPECT_EQ(Bytes(Backup()), backup) << "the restored file rotated into the backup: the same bytes";
    // Without this the gold would come from the record in memory; now it is read again from the
    // file.
    PlayerData::ResetInstanceForTests();
    EXPECT_EQ(PlayerData::Instance()->_gold, 321);
}

TEST_F(SaveRecoveryScenario, WithNoBackupStartingOverKeepsTheDamagedFileAside) {
    Put(SaveFile(), damaged);
    HeadlessGame game(dataDir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunFrames(3);

    SaveRecoveryModal* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->_restoreButton->gameObject()->ActiveInHierarchy()) << "nothing to restore";
    EXPECT_TRUE(dialog->_startOverButton->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(dialog->_quitButton->gameObject()->ActiveInHierarchy());

    dialog->_startOverButton->Click();
    game.RunFrames(3);
    EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
    PlayerData* fresh = PlayerData::Instance();
    EXPECT_EQ(fresh->_gold, 0);
    // Starting over has moved the damaged file away, so the first save writes a new one and the
    // second finds a file to rotate into the backup. Neither may touch the file moved aside or add
    // another.
    ASSERT_TRUE(fresh->Save());
    ASSERT_TRUE(fresh->Save());
    const std::vector<std::string> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(dataDir + "/SaveData/" + aside[0]), damaged);
}

TEST_F(SaveRecoveryScenario, QuitLeavesEveryFileAsItWas) {
    Put(SaveFile(), damaged);
    Put(Backup(), Record(5));
    const auto backup = Bytes(Backup());
    HeadlessGame game(dataDir);
    game.RunFrames(3);
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->_quitButton->Click();
    // The button only asks for the end; game.Quit() carries it out. The files are compared after
    // that, so a save made on the way out would be noticed too.
    EXPECT_TRUE(game.QuitRequested());
    game.Quit();
    EXPECT_EQ(Bytes(SaveFile()), damaged);
    EXPECT_EQ(Bytes(Backup()), backup);
    EXPECT_TRUE(Aside().empty());
}

TEST_F(SaveRecoveryScenario, ASaveThatCannotBeWrittenShowsTheWarning) {
    Put(SaveFile(), Record(10));
    HeadlessGame game(dataDir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunSeconds(6);
    ASSERT_NE(GameManager::Instance(), nullptr);
    // The fault is set around this one focus loss, so only its save fails. It is static and would
    // otherwise spoil later saves, even in other tests.
    SafeFile::SetFaultForTests(SafeFile::Fault::WriteTemp);
    game.LoseFocus();
    SafeFile::SetFaultForTests(SafeFile::Fault::None);
    SceneObject* warning = GameManager::Instance()->_warningToast;
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->ActiveSelf());
    Text* label = warning->GetComponentInChildren<Text>(true);
    ASSERT_NE(label, nullptr);
    // Compared with the game's own string table, so the test does not depend on the language in
    // use.
    EXPECT_EQ(label->text, GameManager::GetString("save_failed"));
    EXPECT_NE(PlayerData::SaveFailure(), nullptr);
    // Saving hangs on losing the focus, so the game must have it back before it can lose it again.
    game.GainFocus();
    game.LoseFocus();   // the next save point tries again
    // A save that succeeds clears the failure of the one before.
    EXPECT_EQ(PlayerData::SaveFailure(), nullptr);
}
