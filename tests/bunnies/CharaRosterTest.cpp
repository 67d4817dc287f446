/*
 * Drives the bunny roster in a complete game without a window: the list with its filmed pictures,
 * the detail page with the grazing switch, the name editor and picture sharing. The fixture starts
 * the game, writes a known set of kinds into the live player record and looks up the two dialogs.
 * The tests then call the same handlers as the buttons and run a few frames so that the result
 * reaches the screen. They judge it by the dialogs' state, the recorded draw calls and the save
 * file read back from disk.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/bunnies/CharaDetailModal.h"
#include "game/bunnies/CharaList.h"
#include "game/bunnies/CharaListSnapModal.h"
#include "game/bunnies/DetailButtons.h"
#include "game/bunnies/EditNameModal.h"
#include "game/core/GameManager.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SafeFile.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/Toast.h"
#include "game/ui/UiKit.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// The values kept in the record's _charaStatus, one for each kind.
constexpr int OWNED = 2, MET = 1, NEVER = 0;

// Null counts as not shown, and an active object under an inactive parent is not shown either.
bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }

// A returning island: level 30, kinds 0, 1, 2 and 9 owned (0 out on the island), 3 and 4 met.
class CharaRosterTest : public ScenarioTest {
protected:
    void SetUp() override {
        OpeningSeen();
        // The clock is set before the first frame so that the whole run happens on a known date.
        // The record is changed after the game has started, directly in memory.
        game.SetClock("2026-12-25T10:00:00+09:00");
        game.RunSeconds(6);
        PlayerData& record = *PlayerData::Instance();
        record._tutorialState = 150;
        record._lv = 30;
        for (int k = 0; k < CharaList::CHARA_NUM; ++k) record._charaStatus[size_t(k)] = NEVER;
        for (int k : {0, 1, 2, 9}) record._charaStatus[size_t(k)] = OWNED;
        for (int k : {3, 4}) record._charaStatus[size_t(k)] = MET;
        // -1 marks a free grazing slot. All are cleared first, so that kind 0 is certain to be the
        // single bunny out; the switch test depends on that.
        std::fill(record._grazingTypes.begin(), record._grazingTypes.end(), -1);
        record._grazingTypes[0] = 0;
        list = DialogKit::Find<CharaListSnapModal>(CharaListSnapModal::NAME);
        detail = DialogKit::Find<CharaDetailModal>(CharaDetailModal::NAME);
        ASSERT_TRUE(list && detail);
        // Replaces the page's hooks for adding and removing an island bunny with ones that note
        // the kind, so tests can count the calls and see which kind was meant.
        detail->_createPlayer = [this](int k) { created.push_back(k); };
        detail->_destroyPlayer = [this](int k) { destroyed.push_back(k); };
    }
    void OpenList() {
        CharaListSnapModal::OpenFromButton();
        game.RunFrames(3);
        ASSERT_TRUE(list->IsShown());
    }
    // Scrolls the list to a kind and gives it two frames to settle and film. The assertion leaves
    // only this helper, so the calling test goes on after a failure.
    void Centre(int k) {
        list->_loopListView->MovePanelToItemIndex(k);
        game.RunFrames(2);
        ASSERT_EQ(list->CurrentChara(), k);
    }
    // The textures drawn into, according to the recorded draws. A targetTexture of 0 is a draw
    // that goes to no texture and is left out. The set merges the many draws that make up one
    // picture.
    std::set<int> Filmed() {
        std::set<int> targets;
        for (const auto& d : game.Renderer().Draws())
            if (d.targetTexture) targets.insert(d.targetTexture);
        return targets;
    }
    // The record as the save file holds it now.
    std::shared_ptr<PlayerData> Saved() {
        const std::string path = DataBank::Open().SaveFilePath("player");
        const std::vector<uint8_t> bytes = SafeFile::ReadAll(path);
        return DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(bytes, path), path);
    }

    HeadlessGame game{dataDir};
    CharaListSnapModal* list = nullptr;
    CharaDetailModal* detail = nullptr;
    std::vector<int> created, destroyed;
};

// Sets an environment variable for one scope and then puts the old state back, so later tests in
// the same process are not affected. The old value is copied, because setenv may overwrite what
// getenv returned, and the optional keeps "unset" apart from "set but empty". The name is held as
// a bare pointer and must outlive the object; string literals do.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};
}   // namespace

TEST_F(CharaRosterTest, TheListTintsByStatusAndFilmsOnlyThePicturesOnScreen) {
    game.RunFrames(2);
    EXPECT_TRUE(Filmed().empty()) << "nothing is filmed before the list opens";
    OpenList();
    CharaList& studio = *CharaList::Instance();
    // Only owned kinds count: 0, 1, 2 and 9 are 4 of 20, and the two met ones add nothing.
    EXPECT_EQ(list->_totalNumText->text, "4 / 20(20%)");

    // Owned kinds keep their own colours; met ones are grey shapes, never-met ones black.
    for (int k = 0; k < CharaList::CHARA_NUM; ++k) {
        const int status = PlayerData::Instance()->GetCharaStatus(k);
        std::vector<MeshRenderer*> parts;
        studio.GetPlayer(k)->GetComponentsInChildren<MeshRenderer>(parts, true);
        ASSERT_FALSE(parts.empty()) << k;
        for (MeshRenderer* r : parts) {
            if (status == OWNED) EXPECT_TRUE(r->useVertexColors) << k;
            else EXPECT_EQ(r->color, CharaList::StatusTint(status)) << k;
        }
    }

    // One kind of each status: 1 is owned, 3 met and 7 never met.
    for (int k : {1, 3, 7}) {
        Centre(k);
        std::set<int> onScreen;
        for (const auto& item : list->_loopListView->ShownItems()) onScreen.insert(studio.GetTexture(item.index));
        EXPECT_TRUE(onScreen.count(studio.GetTexture(k))) << k;
        EXPECT_LT(onScreen.size(), 6u);
        // Equality works both ways: a picture on screen that is not filmed would be stale, and one
        // filmed off screen is wasted drawing.
        EXPECT_EQ(Filmed(), onScreen) << k;
        // What the centred picture is filmed with: the bunny's colours, or one plain tint.
        std::set<std::tuple<float, float, float>> colours;
        for (const auto& d : game.Renderer().Draws())
            if (d.targetTexture == studio.GetTexture(k)) colours.insert({d.color.r, d.color.g, d.color.b});
        const int status = PlayerData::Instance()->GetCharaStatus(k);
        // An owned bunny is compared with the grey of a met one, the plain tint it must not have.
        // For the others the set of draw colours has to be exactly their own tint.
        const glm::vec4 tint = CharaList::StatusTint(status == OWNED ? MET : status);
        const std::set<std::tuple<float, float, float>> plain{{tint.r, tint.g, tint.b}};
        if (status == OWNED) EXPECT_NE(colours, plain) << k;
        else EXPECT_EQ(colours, plain) << k;
        EXPECT_EQ(Shown(list->_detailImage->gameObject()), status == OWNED) << k;
    }
    EXPECT_EQ(list->_text->text, "???") << "kind 7 was never met";

    // A met kind's picture does not open a page; an owned one's does, over the list.
    auto tap = [&](int k) {
        list->_loopListView->GetShownItemByIndex(k)->GetComponent<CharaListItemModal>()->OnClicked();
        game.RunFrames(1);
    };
    Centre(3);
    tap(3);
    EXPECT_FALSE(detail->IsShown());
    Centre(2);
    tap(2);
    ASSERT_TRUE(detail->IsShown());
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(detail->Type(), 2);
    // Closing the page must bring the list back, since opening it hid the list.
    detail->Close(false);
    game.RunFrames(1);
    EXPECT_TRUE(list->IsShown()) << "the list comes back";

    list->Close(false);
    game.RunFrames(2);
    EXPECT_TRUE(Filmed().empty()) << "list closed: nothing filmed";
    EXPECT_FALSE(studio.GetSceneObject()->ActiveInHierarchy());

    // A kind met while the list was closed is grey the next time, in the same picture.
    const int picture = studio.GetTexture(5);
    PlayerData::Instance()->_charaStatus[5] = MET;
    OpenList();
    EXPECT_EQ(studio.BuiltStatus(5), MET);
    EXPECT_EQ(studio.GetTexture(5), picture);
}

TEST_F(CharaRosterTest, TheGrazingSwitchLetsBunniesOutWithinTheLimitsAndSaves) {
    PlayerData& record = *PlayerData::Instance();
    // Kind 0 is already out, so letting kind 1 out needs room for two.
    ASSERT_GE(PlayerData::GetMaxGrazingSize(30), 2);
    CharaDetailModal::OpenFor(1, nullptr);
    game.RunFrames(1);
    // Kind 1 has owned neighbours on both sides, 0 and 2, so both arrows show.
    EXPECT_TRUE(Shown(detail->_buttonL));
    EXPECT_TRUE(Shown(detail->_buttonR));

    detail->OnClickGrazingOnOff();
    EXPECT_TRUE(record.IsGrazing(1));
    EXPECT_EQ(created, std::vector<int>{1});
    EXPECT_TRUE(Saved()->IsGrazing(1)) << "saved with the bunny out";

    detail->OnClickGrazingOnOff();
    EXPECT_FALSE(record.IsGrazing(1));
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_FALSE(Saved()->IsGrazing(1));

    // The last bunny out stays out.
    detail->Init(0);
    // Kind 0 is the only one out now, so the switch must refuse. The destroyed list still has its
    // one entry, from kind 1 above.
    detail->OnClickGrazingOnOff();
    EXPECT_TRUE(record.IsGrazing(0));
    EXPECT_EQ(destroyed.size(), 1u);

    // No more than the level allows.
    const int max = PlayerData::GetMaxGrazingSize(record._lv);
    // Fills every slot the level allows with kinds from 10 up. None of them is kind 2, so the
    // refusal below comes from the limit and not from kind 2 being out already.
    for (int slot = 0; slot < max; ++slot) record._grazingTypes[size_t(slot)] = 10 + slot;
    detail->Init(2);
    detail->OnClickGrazingOnOff();
    EXPECT_FALSE(record.IsGrazing(2));
    EXPECT_TRUE(created.size() == 1u);

    // Previous / next: the nearest owned kinds, hidden at the ends.
    detail->Init(2);
    // From 2 the next owned kind is 9: kinds 3 and 4 are merely met and 5 to 8 were never met. A
    // second press at the end stays on 9.
    detail->OnclickR();
    EXPECT_EQ(detail->Type(), 9);
    EXPECT_FALSE(Shown(detail->_buttonR));
    detail->OnclickR();
    EXPECT_EQ(detail->Type(), 9);
    for (int k : {1, 2, 9}) record._charaStatus[size_t(k)] = MET;
    detail->Init(0);
    EXPECT_FALSE(Shown(detail->_buttonL));
    EXPECT_FALSE(Shown(detail->_buttonR)) << "only kind 0 owned";
}

TEST_F(CharaRosterTest, ANameIsKeptCleanAndCutToWhatThePageShows) {
    // Line breaks and control characters are dropped wherever they stand, while spaces go only
    // from the ends; both rules cover the wide space U+3000 and the line separator U+2028. The
    // limit is ten characters, not bytes: the name of eleven kana loses just its last one. "Big
    // Bunny Bob" is cut to "Big Bunny " and then loses the trailing space, so trimming has to
    // happen after the cut too.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"  Mochi  ", "Mochi"},
        {"Mo\nchi\r", "Mochi"},
        {"\tPip\x01\x7f", "Pip"},
        {"\u3000もち\u2028まる\u3000", "もちまる"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"},
        {"うさぎのおひめさまだよ", "うさぎのおひめさまだ"},
        {"Big Bunny Bob", "Big Bunny"},   // cut after a space: no space left at the end
        {" \n ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EditNameModal::CleanName(c.typed), c.kept) << c.typed;

    // Through the page: the bunny goes out first, the name is saved with it, cleaned.
    CharaDetailModal::OpenFor(1, nullptr);
    game.RunFrames(1);
    // Kind 1 is let out first, so that the save made by the name editor can be shown to keep the
    // grazing state.
    detail->OnClickGrazingOnOff();
    detail->OnClickEditName();
    game.RunFrames(1);
    auto* edit = DialogKit::Find<EditNameModal>(EditNameModal::NAME);
    ASSERT_TRUE(edit && edit->IsShown());
    EXPECT_FALSE(detail->IsShown());
    EXPECT_EQ(edit->_placeHolder->text, GameManager::GetString("usa_1"));
    edit->_inputField->characterLimit = 0;   // pasted text may pass the field's own limit
    // Without the line break, the control character and the outer spaces this is "SirHops the
    // Third", and its first ten characters are "SirHops th".
    edit->_inputField->SetText(" Sir\nHops\x02 the Third ");
    edit->OnClickOk();
    game.RunFrames(1);
    EXPECT_TRUE(detail->IsShown());
    EXPECT_EQ(PlayerData::Instance()->GetCharaName(1), "SirHops th");
    EXPECT_EQ(detail->_nameText->text, "SirHops th");
    std::shared_ptr<PlayerData> saved = Saved();
    EXPECT_EQ(saved->GetCharaName(1), "SirHops th");
    EXPECT_TRUE(saved->IsGrazing(1));

    // An empty name gives the bunny its own name back.
    detail->OnClickEditName();
    game.RunFrames(1);
    EXPECT_EQ(edit->_inputField->GetText(), "SirHops th");
    // Spaces alone clean down to an empty name, which stands for "no name of its own", so the page
    // falls back to the kind's default.
    edit->_inputField->SetText("   ");
    edit->OnClickOk();
    game.RunFrames(1);
    EXPECT_EQ(detail->_nameText->text, GameManager::GetString("usa_1"));
}

TEST_F(CharaRosterTest, SharingWritesThePictureIntoThePicturesFolder) {
    const std::filesystem::path home = data.Path() / "home";
    std::filesystem::create_directories(home / ".config");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the game looks for it. The folder is named Fotos to show that the setting is followed
    // and not a fixed name.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    // Points the home folder into the test's own data directory, so the picture does not land in
    // the real one. Both variables are restored when the test ends.
    EnvVar h("HOME", home.string());
    EnvVar xdg("XDG_CONFIG_HOME", "");

    CharaDetailModal::OpenFor(0, nullptr);
    game.RunFrames(1);
    detail->OnClickShare();
    game.RunFrames(3);
    const std::filesystem::path path = detail->SharedPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.parent_path(), home / "Fotos");
    EXPECT_EQ(path.extension(), ".png");
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes spell "PNG", so
    // this checks the content and not just the extension.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(Shown(detail->_logo)) << "the logo is only on the picture";
    Text* toast = GameManager::Instance()->_toast->GetComponentInChildren<Text>();
    ASSERT_TRUE(toast && Shown(toast->gameObject()));
    EXPECT_NE(toast->text.find(path.string()), std::string::npos);
}

// Every text of the list, the page and the name editor keeps its full size in its box, for
// every kind and in all three languages.
TEST_F(CharaRosterTest, TextsFitTheirBoxesInEveryLanguage) {
    PlayerData& record = *PlayerData::Instance();
    for (int k = 0; k < CharaList::CHARA_NUM; ++k) record._charaStatus[size_t(k)] = OWNED;
    auto* edit = DialogKit::Find<EditNameModal>(EditNameModal::NAME);
    // Labels can shrink their font to fit, so an overlong text shows as a smaller size than the
    // one set and not as an overflow. The layout is brought up to date first, because the shown
    // size and the line count are read from it.
    auto fits = [](Text* label, int lines, const std::string& what) {
        UiSystem::UpdateLayout();
        EXPECT_EQ(label->GetShownFontSize(), float(label->fontSize)) << what << ": " << label->text;
        EXPECT_LE(label->LineCount(), lines) << what << ": " << label->text;
    };
    for (int lang : {10, 22, 41}) {
        record.SetLang(lang);
        const std::string at = std::to_string(lang) + " ";
        OpenList();
        std::string unlock = GameManager::GetString("unlock_chara");
        // replace throws if "%d" is not found, so a translation that lost its placeholder fails
        // here as well. 55 stands in as a two-digit level.
        unlock.replace(unlock.find("%d"), 2, "55");
        list->_unlockText->text = unlock;
        fits(list->_unlockText, 1, at + "unlock");
        fits(list->_grazingText, 1, at + "grazing");
        fits(list->_detailImage->gameObject()->GetComponentInChildren<Text>(), 1, at + "detail hint");
        for (int k = 0; k < CharaList::CHARA_NUM; ++k) {
            // The text is put in by hand, which tests every name without scrolling the list to
            // each kind.
            list->_text->text = GameManager::GetPlayerName(k);
            fits(list->_text, 1, at + "list name");
        }
        // Passes the list along, unlike the tests above that open the page on its own.
        CharaDetailModal::OpenFor(0, list);
        game.RunFrames(1);
        for (int k = 0; k < CharaList::CHARA_NUM; ++k) {
            detail->Init(k);
            for (Text* t : {detail->_typeText, detail->_personalityText, detail->_likeText, detail->_dateText,
                            detail->_comText, detail->_dateTitleText, detail->_grazingText, detail->_nameText})
                fits(t, 1, at + std::to_string(k));
            fits(detail->_foodText, 3, at + std::to_string(k));   // one liked food a line
        }
        // The captions have no field on the page, so they are found by name among the siblings of
        // the name text.
        for (const char* caption : {"TypeCaption", "PersonalityCaption", "LikeCaption"})
            fits(detail->_nameText->gameObject()->GetParent()->FindChild(caption)->GetComponent<Text>(), 1, at + caption);
        fits(detail->_nameText->gameObject()->GetParent()->FindChild("FoodCaption")->GetComponent<Text>(), 2, at);
        fits(UiKit::CaptionOf(detail->_grazingButton), 1, at + "switch");
        detail->OnClickEditName();
        game.RunFrames(1);
        for (Text* t : {edit->_titleText, edit->_originalText, edit->_limitText}) fits(t, 1, at + "edit");
        fits(edit->_detailText, 2, at + "edit");
        // Closed from the innermost dialog outwards, followed by a frame, so that the next
        // language opens everything anew and sets its texts again.
        edit->Close(false);
        detail->Close(false);
        list->Close(false);
        game.RunFrames(1);
    }
}
