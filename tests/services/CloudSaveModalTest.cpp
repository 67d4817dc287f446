// The cloud save dialog in the running game, against the test's stand-in of the game server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/CivilTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/GameManager.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/progress/PlayerData.h"
#include "game/services/CloudAccount.h"
#include "game/services/CloudSave.h"
#include "game/services/CloudSaveWire.h"
#include "game/services/GameServer.h"
#include "game/ui/CloudSaveModal.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"
#include "tests/services/FakeCloudServer.h"

namespace {
constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";
// 26 characters, which the dialog shows in groups of five with a single one at the end. The token
// is kept in this plain form, however a player types the code.
constexpr const char* TOKEN = "0123456789ABCDEFGHJKMNPQRS";

class CloudSaveDialog : public ScenarioTest {
protected:
    void SetUp() override {
        int64_t ms = 0;
        int offset = 0;
        bool hasOffset = false;
        ASSERT_TRUE(CivilTime::ParseIso8601(CLOCK, ms, offset, hasOffset));
        // The server's clock starts level with the device's, so the clock check passes unless a
        // test moves one of them. The milliseconds are cut to whole seconds.
        server.serverSeconds = ms / 1000;
        GameServer::SetBase(server.Base());
        Put(Record(12, 22));
    }
    void TearDown() override { GameServer::SetBase(""); }

    std::string SaveFile() const { return dataDir + "/SaveData/player.dat"; }
    static std::vector<uint8_t> Bytes(const std::string& path) { return SafeFile::ReadAll(path); }
    // A returning player's save file at level lv, in language lang.
    static std::vector<uint8_t> Record(int lv, int lang) {
        // Builds a record of its own beside the game's instance and encodes it as a save file. The
        // same bytes serve as the local save through Put and, in Base64, as the copy in the cloud.
        PlayerData record;
        record.Init();
        record._lv = lv;
        record._tutorialState = 150;
        record.SetShowOpening(true);
        record.SetLang(lang);
        return DataBank::EncodeFile(record.ToJsonText());
    }
    void Put(const std::vector<uint8_t>& bytes) const {
        // The folder has to be there before the write; if it already exists this does nothing.
        std::filesystem::create_directories(dataDir + "/SaveData");
        SafeFile::Write(SaveFile(), bytes, false);
    }

    // The game on its island with the dialog open and its first look-up answered.
    CloudSaveModal* Open(HeadlessGame& game) {
        game.SetClock(CLOCK);
        game.RunSeconds(6);
        // The dialog can only be found once the island has loaded, hence the six seconds before.
        // If it isn't found null is returned, so every test checks the pointer before using it.
        EXPECT_TRUE(DialogKit::Open(CloudSaveModal::NAME));
        auto* modal = DialogKit::Find<CloudSaveModal>(CloudSaveModal::NAME);
        if (modal) Settle(game, modal);
        return modal;
    }
    // Until the clock check and the cloud's answer are in.
    static void Settle(HeadlessGame& game, CloudSaveModal* modal) {
        // These frames give a request just made by a button time to start. Without them the wait
        // could find nothing busy yet and end at once.
        game.RunFrames(2);
        EXPECT_TRUE(game.RunUntil(
            [modal] { return !modal->_cloudSave->Busy() && DeviceTimeChecker::Instance()->RunningChecks() == 0; }, 30));
        game.RunFrames(2);
    }
    static void Press(CloudSaveModal* modal, const std::string& path) {
        // The path is relative to the dialog's own object and has to lead to something with a
        // Button. The click goes straight to it, with no touch on the screen.
        SceneObject* o = modal->gameObject()->FindChild(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<Button>()->Click();
    }
    static std::string Text(const std::string& key) { return GameManager::GetString(key); }

    FakeCloudServer server;
};

TEST_F(CloudSaveDialog, NeverBackedUpShowsNoDataUntilABackupIsMade) {
    HeadlessGame game(dataDir);
    CloudSaveModal* modal = Open(game);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->_titleText->text, Text("migrate_data"));
    EXPECT_EQ(modal->_dateTimeText->text, Text("no_data"));
    EXPECT_EQ(modal->_codeText->text, Text("cloud_code_none"));
    EXPECT_FALSE(modal->_loading->ActiveSelf());
    EXPECT_FALSE(modal->_loadButton->IsInteractable());
    // A button that isn't interactable must ignore even a direct click, so the confirmation stays
    // closed.
    modal->_loadButton->Click();
    EXPECT_FALSE(modal->_loadConfirmWindow->ActiveSelf());

    Press(modal, "Frame/SaveButton");
    ASSERT_TRUE(modal->_confirmWindow->ActiveSelf());
    EXPECT_EQ(modal->_titleConfirmText->text, Text("save_game"));
    EXPECT_EQ(modal->_dateTimeConfirmText->text, Text("no_data"));
    Press(modal, "ConfirmWindow/Frame/SaveOkButton");
    EXPECT_FALSE(modal->_confirmWindow->ActiveSelf());
    // Checked before any frame has run, so the loading sign must come up in the click itself.
    EXPECT_TRUE(modal->_loading->ActiveSelf());
    Settle(game, modal);
    EXPECT_FALSE(modal->_loading->ActiveSelf());

    // The account is made by the first backup; before it the dialog had no code to show.
    const std::string token = CloudAccount::Token(dataDir);
    ASSERT_TRUE(server.Saved(token));
    EXPECT_EQ(modal->_codeText->text, CloudSaveWire::TransferCode(token));
    EXPECT_TRUE(modal->_loadButton->IsInteractable());
    // Japanese: year/month/day, in the device's local time.
    EXPECT_TRUE(modal->_dateTimeText->text.rfind("2026/12/25 10:00:", 0) == 0) << modal->_dateTimeText->text;
    EXPECT_EQ(modal->_warningText->text, "");

    // Another device backed up later: its copy stays, and the dialog shows its date.
    server.Store(token, server.Saved(token)->first, "2030-01-01T00:00:00.000Z");
    Press(modal, "Frame/SaveButton");
    Press(modal, "ConfirmWindow/Frame/SaveOkButton");
    Settle(game, modal);
    EXPECT_EQ(modal->_warningText->text, Text("cloud_newer"));
    EXPECT_EQ(modal->_dateTimeText->text, "2030/01/01 09:00:00");
    EXPECT_EQ(server.Saved(token)->second, "2030-01-01T00:00:00.000Z");
}

TEST_F(CloudSaveDialog, CancelAndAClockThatIsOffLeaveTheSaveFileUntouched) {
    Put(Record(12, 10));   // English
    ASSERT_TRUE(CloudAccount::Save(dataDir, TOKEN));
    server.Store(TOKEN, CloudSaveWire::EncodeBase64(Record(40, 10)), "2026-12-24T00:00:00.000Z");
    HeadlessGame game(dataDir);
    CloudSaveModal* modal = Open(game);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->_dateTimeText->text, "12-24-2026 09:00:00");
    EXPECT_EQ(modal->_codeText->text, "01234-56789-ABCDE-FGHJK-MNPQR-S");
    // Taken after the game has loaded and the dialog has settled, so that anything written during
    // the start isn't mistaken for a restore.
    const std::vector<uint8_t> before = Bytes(SaveFile());

    Press(modal, "Frame/LoadButton");
    ASSERT_TRUE(modal->_loadConfirmWindow->ActiveSelf());
    EXPECT_EQ(modal->_dateTimeLoadConfirmText->text, "12-24-2026 09:00:00");
    Press(modal, "LoadConfirmWindow/Frame/LoadCancelButton");
    EXPECT_FALSE(modal->_loadConfirmWindow->ActiveSelf());
    game.RunSeconds(1);
    EXPECT_EQ(Bytes(SaveFile()), before);

    // The server's clock an hour away from the device's: no restore, the dialog closes.
    server.serverSeconds += 3600;
    Press(modal, "Frame/LoadButton");
    Press(modal, "LoadConfirmWindow/Frame/LoadOkButton");
    EXPECT_TRUE(game.RunUntil([modal] { return !modal->IsShown(); }, 10));
    game.RunSeconds(1);
    EXPECT_EQ(Bytes(SaveFile()), before);
    EXPECT_EQ(PlayerData::Instance()->_lv, 12);
}

TEST_F(CloudSaveDialog, ADamagedCopyWarnsAndAGoodOneRestoresTheIsland) {
    ASSERT_TRUE(CloudAccount::Save(dataDir, TOKEN));
    server.Store(TOKEN, CloudSaveWire::EncodeBase64(Record(40, 22)), "2026-12-24T00:00:00.000Z");
    HeadlessGame game(dataDir);
    CloudSaveModal* modal = Open(game);
    ASSERT_NE(modal, nullptr);
    ASSERT_TRUE(modal->_loadButton->IsInteractable());
    const std::vector<uint8_t> before = Bytes(SaveFile());

    // Set after the first look-up, so the dialog still offers the load button for the good copy.
    // The fixed answer stands in for the stored one until nullopt takes it away again.
    server.SetGetAnswer(R"({"data":"bm90IGEgc2F2ZQ==","savedAt":"2026-12-24T00:00:00.000Z"})");
    Press(modal, "Frame/LoadButton");
    Press(modal, "LoadConfirmWindow/Frame/LoadOkButton");
    Settle(game, modal);
    EXPECT_EQ(modal->_warningText->text, Text("network_warning"));
    EXPECT_FALSE(modal->_loading->ActiveSelf());
    EXPECT_FALSE(modal->_loadConfirmWindow->ActiveSelf());
    // The copy has to be checked before anything is replaced: both the file and the running record
    // stay at level 12.
    EXPECT_EQ(Bytes(SaveFile()), before);
    EXPECT_EQ(PlayerData::Instance()->_lv, 12);

    server.SetGetAnswer(std::nullopt);
    Press(modal, "Frame/LoadButton");
    Press(modal, "LoadConfirmWindow/Frame/LoadOkButton");
    // The scene starts again from the restored record.
    EXPECT_TRUE(game.RunUntil([] { return PlayerData::Instance()->_lv == 40; }, 10));
    // The scene has been built anew, so from here the test reads the instances and the file and no
    // longer touches `modal`.
    game.RunSeconds(6);
    EXPECT_EQ(PlayerData::Instance()->_lv, 40);
    // Reads the file back too, as the level in memory alone wouldn't show that the restored record
    // was kept on disk.
    EXPECT_EQ(DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(Bytes(SaveFile()), "restored"), "restored")->_lv, 40);
    EXPECT_NE(GameManager::InstanceOrNull(), nullptr);
}

TEST_F(CloudSaveDialog, ATypedTransferCodeTakesUpThatAccount) {
    server.Store(TOKEN, CloudSaveWire::EncodeBase64(Record(40, 22)), "2026-12-24T00:00:00.000Z");
    HeadlessGame game(dataDir);
    CloudSaveModal* modal = Open(game);
    ASSERT_NE(modal, nullptr);
    // The server holds a copy, but this device has no account yet, so there is nothing it could
    // load.
    EXPECT_FALSE(modal->_loadButton->IsInteractable());

    modal->_codeInput->SetText("01234-56789-abcde-fghjk-mnpqr-x");   // one letter wrong: no such account
    Press(modal, "Frame/UseCodeButton");
    Settle(game, modal);
    EXPECT_EQ(modal->_warningText->text, Text("cloud_code_wrong"));
    // A code the server doesn't know must not be kept, or the device would be tied to an account
    // that doesn't exist.
    EXPECT_EQ(CloudAccount::Token(dataDir), "");

    // The same code as TOKEN, typed loosely: small letters, spaces for the dashes and the letter o
    // for the zero. The token saved afterwards is the plain form again.
    modal->_codeInput->SetText("o1234 56789 abcde fghjk mnpqr s");
    Press(modal, "Frame/UseCodeButton");
    Settle(game, modal);
    EXPECT_EQ(modal->_warningText->text, "");
    EXPECT_EQ(CloudAccount::Token(dataDir), TOKEN);
    EXPECT_EQ(modal->_dateTimeText->text, "2026/12/24 09:00:00");
    EXPECT_TRUE(modal->_loadButton->IsInteractable());
}
}   // namespace
