/*
 * Plays the opening headless, from the flight over the island to its card and on to the farm, and
 * checks when it counts as seen. The mark is set in memory as the card shows, but the file is
 * written only once the farm has loaded. The first test follows a new player through that whole
 * path and then starts again in the same folder, where the farm comes up directly. The second
 * quits during the flight and at the card, and compares the save byte for byte each time.
 */
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/opening/OpeningCamera.h"
#include "game/opening/OpeningModal.h"
#include "game/progress/PlayerData.h"
#include "tests/persistence/SaveTestEnv.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";

std::string SceneName() { return SceneManager::GetActiveScene().GetName(); }

// Null while the card does not exist or is inactive, itself or through a parent, so a null result
// means that the player does not see it.
OpeningModal* Card() {
    SceneObject* card = SceneObject::Find("OpeningModal");
    return card && card->ActiveInHierarchy() ? card->GetComponent<OpeningModal>() : nullptr;
}

// The opening's sounds in the order they started.
std::vector<std::string> OpeningSounds() {
    std::vector<std::string> heard;
    // Goes through everything played and keeps what is in the opening's sound table, matched by
    // resource path but returned under the table's short key. Sounds from elsewhere drop out and
    // repeats stay.
    for (const auto& played : AudioSystem::Recording()->Played())
        for (const OpeningCamera::Sound& s : OpeningCamera::SOUNDS)
            if (played.key == std::string("Sounds/") + s.resName) heard.push_back(s.key);
    return heard;
}

}   // namespace

class OpeningScenario : public SaveTestEnv {};

TEST_F(OpeningScenario, NewGameFliesOverTheIslandShowsTheCardAndGoesOnToTheFarm) {
    Random::Seed(3);
    {
        HeadlessGame game(_dir.string());
        ASSERT_TRUE(game.SetClock(CLOCK));
        game.RunFrames(2);
        ASSERT_EQ(SceneName(), "Opening") << "a new player sees the opening first";

        // The flight cannot be cut short: no card and no mark until it has run its length.
        const float flight = OpeningCamera::FlightSeconds(5);
        EXPECT_NEAR(flight, 15.7f, 1e-4f);
        // The two checks close in on the end of the flight: about 15.5 s in there must be no card,
        // and 0.4 s later, at about 15.9 s, it must be there. If the length changes, both move
        // with it.
        game.RunSeconds(flight - 0.2f);
        EXPECT_EQ(Card(), nullptr) << "the card waits for the flight";
        EXPECT_FALSE(PlayerData::Instance()->ShowOpening());
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "the opening writes nothing";
        game.RunSeconds(0.4f);
        OpeningModal* card = Card();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(PlayerData::Instance()->ShowOpening()) << "marked shown when the card shows";

        // Birds, walk with the first shot, three steps down the long shot, the bite, the card.
        EXPECT_EQ(OpeningSounds(),
                  (std::vector<std::string>{"birds", "walk", "walk", "walk", "walk", "eat", "gacha_success"}));
        // Kind 0's liked foods, one a line, in the order of its "like" row ("0,10").
        ASSERT_NE(card->_foodText, nullptr);
        EXPECT_EQ(card->_foodText->text, GameManager::GetString("food_0") + "\n" + GameManager::GetString("food_10"));
        EXPECT_EQ(card->_nameText->text, GameManager::GetString("op_text_0"));
        EXPECT_EQ(card->_okText->text, GameManager::GetString("op_text_1"));
        EXPECT_TRUE(SceneObject::FindGameObjectsWithTag(OpeningCamera::FOOD_TAG).empty()) << "the food is gone";

        // Six seconds cover the change of scene and the farm's loading, which has to be done
        // before the file is looked for.
        ASSERT_EQ(PlayScript(game, "tap openingButton\nwait 6"), "");
        ASSERT_EQ(SceneName(), "Test7");
        ASSERT_NE(GameManager::InstanceOrNull(), nullptr);
        EXPECT_TRUE(GameManager::InstanceOrNull()->IsDoneLoading());
        EXPECT_TRUE(std::filesystem::exists(SaveFile())) << "the farm writes the new island";
        game.Quit();
    }
    // The same folder, now holding the save from the farm. Two frames are enough to tell which
    // scene the game starts in.
    HeadlessGame again(_dir.string());
    again.SetClock(CLOCK);
    again.RunFrames(2);
    EXPECT_EQ(SceneName(), "Test7") << "the opening is seen once";
    EXPECT_TRUE(PlayerData::Instance()->ShowOpening());
}

TEST_F(OpeningScenario, QuittingDuringTheOpeningLeavesTheSaveAsItWas) {
    // A record that has not seen the opening yet, on the disk.
    PlayerData r;
    r.Init();
    r._lang = 10;
    // An amount to recognise: finding 1234 during the opening shows that the game loaded this
    // record and did not begin a new one.
    r._silver = 1234;
    for (int x = 0; x < Config::MAX_TILE_X; ++x)
        for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
            MapData tile;
            tile.floorType = 1;
            // The home tiles are cleared and the rest carry a bush, which makes this an existing
            // island and not an empty map. _showOpening is not set here, so the opening still
            // plays.
            tile.type = TileManager::IsHome(x, z) ? MapData::TYPE_CLEARED : MapData::TYPE_UNCLEARED;
            tile.name = tile.type == MapData::TYPE_CLEARED ? "" : "Prefabs/SM_Env_Bush_01";
            r.SetMapData(x, z, tile);
        }
    WriteBytes(SaveFile(), DataBank::EncodeFile(nlohmann::ordered_json::parse(r.ToJsonText()).dump()));
    const std::vector<uint8_t> before = FileBytes(SaveFile());

    // The flight takes 15.7 s, so 16 s is just past the point where the card shows and the opening
    // is marked as seen in memory. That is the harder case: the mark must not reach the file.
    for (float seconds : {8.0f, 16.0f}) {   // mid-flight, and at the card
        HeadlessGame game(_dir.string());
        game.SetClock(CLOCK);
        game.RunSeconds(seconds);
        ASSERT_EQ(SceneName(), "Opening");
        EXPECT_EQ(PlayerData::Instance()->GetSilver(), 1234);
        // Losing focus and quitting are both covered by the one comparison. As the file must stay
        // the same, the second round starts from the same save as the first.
        game.LoseFocus();
        game.Quit();
        EXPECT_EQ(FileBytes(SaveFile()), before) << "quit after " << seconds << " s";
    }
    // A third start from the same file. The round that reached the card had marked the opening as
    // seen, but that was lost on quitting, so it plays again.
    HeadlessGame game(_dir.string());
    game.SetClock(CLOCK);
    game.RunFrames(2);
    EXPECT_EQ(SceneName(), "Opening") << "seen again after quitting in it";
}
