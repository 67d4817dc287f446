// The soak player's purposeful side: what a player who means to grow the island does, one flow
// at a time, every step a touch on what the screen shows (the record is only read, to choose).
#include <algorithm>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiSystem.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/Player.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"
#include "game/farm/ClearingModals.h"
#include "game/farm/FarmDetailModal.h"
#include "game/farm/FarmSelectListModal.h"
#include "game/farm/FarmSelectModal.h"
#include "game/farm/SelectCube.h"
#include "game/farm/SelectFarm.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DailyBonusModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LvUpBonusModal.h"
#include "game/ui/PhotoFinder.h"
#include "game/ui/UIManager.h"

using namespace SoakScreen;

namespace {
// The first bunny of the kind decides. False too when none is out or it has no overlay yet.
bool BunnyInSight(int kind) {
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player"))
        if (Player* p = o->GetComponent<Player>(); p && p->charaType == kind) return p->_ui && InSight(p->_ui->gameObject());
    return false;
}

// In the form the script's tile steps take, and used for the reports as well.
std::string TileText(int x, int z) { return std::to_string(x) + " " + std::to_string(z); }

// What keeps the main screen's buttons from a touch, for a report.
std::string Blocker() {
    std::string state;
    if (Finder* finder = Finder::InstanceOrNull(); finder && finder->IsOpen()) state += " photo mode;";
    if (PlayerData* record = PlayerData::Instance(); record && record->IsFeverTime()) state += " a fever;";
    if (GameManager* game = GameManager::InstanceOrNull())
        state += " camera " + std::to_string(int(game->cameraState)) + ";";
    // ActiveSelf tells only about the object itself, so the walk goes up from the switch to the
    // nearest inactive object, which is the one that hides it.
    if (UIManager* ui = UIManager::InstanceOrNull())
        for (SceneObject* o = ui->_uiOnOffButton; o; o = o->GetParent())
            if (!o->ActiveSelf()) {
                state += " " + o->GetName() + " hidden;";
                break;
            }
    // An empty reason means that the button can be touched, and is reported as ok.
    for (const char* name : {"uiOnOffButton", "openCharaButton", "clearingButton"})
        state += std::string(" ") + name + " " + [&] {
            const std::string why = WhyNotTouchable(SceneObject::Find(name));
            return why.empty() ? std::string("ok") : why;
        }() + ";";
    return state;
}
}   // namespace

// The finger is down for one frame plus the hold, which is counted in play time. The finger has
// number 0, like that of the swipes, so one gesture must end before the next begins.
void SoakPlayer::Touch(MainLoop& loop, glm::vec2 at, float hold) {
    Input::InjectTouch(0, TouchPhase::Began, at);
    loop.RunFrames(1);
    if (hold > 0) loop.RunSeconds(hold);
    Input::InjectTouch(0, TouchPhase::Ended, at);
    loop.RunFrames(2);
}

// True means that the touch was made, not that it had an effect; flows that need the effect check
// for it afterwards. The control is not used again after the touch, since its own click may remove
// it.
bool SoakPlayer::PressIfShown(MainLoop& loop, SceneObject* control, float settle) {
    if (!Touchable(control)) return false;
    Touch(loop, RectTransform::Of(control)->GetScreenCenter(), 0.0f);
    loop.RunSeconds(settle);
    return true;
}

bool SoakPlayer::PressNamed(MainLoop& loop, const char* name, float settle) {
    return PressIfShown(loop, SceneObject::Find(name), settle);
}

bool SoakPlayer::CloseDialogs(MainLoop& loop) {
    // At most four back keys, and the screen is looked at before each, so none is sent once the
    // dialogs are gone. Script overwrites _detail on the way: a report to be kept has to be
    // written or saved around this call.
    for (int i = 0; i < 4 && AnyDialogShown(); ++i) Script(loop, "back", "back\nwait 0.5");
    if (!AnyDialogShown()) return true;
    _detail = "the back key leaves open: " + OpenDialogs();
    return false;
}

// The camera back on the whole island: out of the stand view, then the centering button.
bool SoakPlayer::ShowIsland(MainLoop& loop) {
    // Out of photo mode, which hides the buttons and the farms' overlays.
    if (Finder* finder = Finder::InstanceOrNull(); finder && finder->IsOpen())
        PressIfShown(loop, finder->_closeButton, 0.5f);
    // Dialogs go before the buttons are tried, because one left open covers the controls below it.
    if (!CloseDialogs(loop)) return false;
    GameManager* game = GameManager::InstanceOrNull();
    // The buttons hidden with the UI switch come back with it.
    if (!Touchable(SceneObject::Find("openCharaButton")) && !Touchable(SceneObject::Find("closeCharaButton")) &&
        !Touchable(SceneObject::Find("huntButton")))
        PressNamed(loop, "uiOnOffButton", 0.5f);
    // Out of the stand view by its button, or the back key.
    if (game->cameraState == CameraState::HUNT && !PressNamed(loop, "huntButton", 2.0f))
        Script(loop, "back", "back\nwait 2");
    // Looked at again because neither the button nor the back key promises that the camera has
    // left the stand.
    if (game->cameraState == CameraState::HUNT) {
        _detail = "the stand view stays";
        return false;
    }
    // The centring button sits in a group of its own, opened only when the button cannot be
    // reached yet. The longer pause after the press gives the camera time to arrive.
    if (!Touchable(SceneObject::Find("centeringButton"))) PressNamed(loop, "openMoveButton", 0.5f);
    return PressNamed(loop, "centeringButton", 1.5f);
}

// The bottom right group holds the develop, stand and food buttons; it opens on its toggle.
bool SoakPlayer::OpenCharaGroup(MainLoop& loop) {
    // Already open: the toggle is left alone.
    if (Touchable(SceneObject::Find("clearingButton"))) return true;
    GameManager* game = GameManager::InstanceOrNull();
    if (game && game->cameraState == CameraState::HUNT) PressNamed(loop, "huntButton", 2.0f);
    // With neither the open nor the close toggle in reach, the whole set of buttons is taken to be
    // switched off, and the UI switch brings it back.
    if (!Touchable(SceneObject::Find("openCharaButton")) && !Touchable(SceneObject::Find("closeCharaButton")))
        PressNamed(loop, "uiOnOffButton", 0.5f);
    // The press alone is not enough: the group counts as open only when a button inside it can be
    // touched.
    return PressNamed(loop, "openCharaButton", 0.5f) && Touchable(SceneObject::Find("clearingButton"));
}

bool SoakPlayer::BringIntoSight(MainLoop& loop, const std::function<bool()>& inSight, bool centre) {
    // Tested before anything moves, so the camera stays put when the target is already in view.
    if (inSight()) return true;
    if (centre && !ShowIsland(loop)) return false;
    // Then a swipe over the island turns the camera round it, as often as it takes.
    const glm::vec2 from{float(Screen::width) * 0.2f, float(Screen::height) * 0.45f};
    // The swipe runs from 20% to 60% of the width: on a screen 1000 pixels wide, from 200 to 600.
    const glm::vec2 by{float(Screen::width) * 0.4f, 0.0f};
    for (int i = 0; i < 4 && !inSight(); ++i) {
        Input::InjectTouch(0, TouchPhase::Began, from);
        loop.RunFrames(1);
        // Eight moves, one a frame, make it a drag the game can follow; at 1000 pixels wide each
        // move is 50 pixels.
        for (int f = 1; f <= 8; ++f) {
            Input::InjectTouch(0, TouchPhase::Moved, from + by * (float(f) / 8.0f));
            loop.RunFrames(1);
        }
        Input::InjectTouch(0, TouchPhase::Ended, from + by);
        // The release is played and the camera gets half a second to come to rest before the view
        // is tested again.
        loop.RunSeconds(0.5f);
    }
    return inSight();
}

std::string SoakPlayer::Directed(MainLoop& loop) {
    PlayerData* record = PlayerData::Instance();
    TileManager* tiles = TileManager::InstanceOrNull();
    GameManager* game = GameManager::InstanceOrNull();
    // The empty kind sends Act on to its simple actions. The flows below count on these objects
    // and use them without asking again.
    if (!record || !tiles || !game || !game->IsDoneLoading()) return "";
    // A bunny's talk or a stroke holds the screen with the buttons put away: the player watches.
    if (UIManager* ui = UIManager::InstanceOrNull(); ui && ui->_uiOnOffButton && !ui->_uiOnOffButton->ActiveSelf() &&
                                                     !AnyDialogShown() &&
                                                     !(Finder::InstanceOrNull() && Finder::InstanceOrNull()->IsOpen())) {
        loop.RunSeconds(1.0f);
        _detail = "the buttons are put away";
        return "watch";
    }
    // What can be done now, each with the weight a keen player gives it.
    struct Choice {
        // Flows are held as member pointers, so that one loop can weigh them and call the one
        // drawn.
        std::string (SoakPlayer::*flow)(MainLoop&);
        int weight;
    };
    std::vector<Choice> choices;
    bool ripe = false, growing = false;
    // One pass sorts the farms: food lying on a farm makes it ripe, none makes it still growing.
    // Both flags can end up true.
    for (SelectFarm* farm : Tagged<SelectFarm>("Farm")) (farm->_foods.empty() ? growing : ripe) = true;
    if (ripe) choices.push_back({&SoakPlayer::Reap, 40});
    if (record->IsReadyFeverTime() && Touchable(SceneObject::Find("feverButton")))
        choices.push_back({&SoakPlayer::Fever, 30});
    if (Touchable(SceneObject::Find("lvLetterButton"))) choices.push_back({&SoakPlayer::LevelBonus, 30});
    for (const char* gift : {"pigButton", "letterButton", "starLetterButton"})
        if (Touchable(SceneObject::Find(gift))) {
            // One entry however many gifts are waiting; Gift itself takes the first it can press.
            choices.push_back({&SoakPlayer::Gift, 15});
            break;
        }
    // Land runs out before silver does: then clearing comes first.
    if (record->GetSilver() >= GameManager::GetCreateFarmPrice(0))
        choices.push_back({&SoakPlayer::NewFarm, _landFull ? 3 : 25});
    if (growing) choices.push_back({&SoakPlayer::LevelFarm, 15});
    // _landFull turns the two weights round: NewFarm drops from 25 to 3 and clearing rises from 10
    // to 30. NewFarm sets the flag from the markers it finds, and a successful ClearLand resets
    // it.
    if (record->GetSilver() >= GameManager::GetClearingPrice())
        choices.push_back({&SoakPlayer::ClearLand, _landFull ? 30 : 10});
    // Petting, visits and the shop, like the missions, achievements and settings below, are
    // offered without a condition. They keep the total at 57 or more, which Pick needs, as it
    // cannot draw from an empty range.
    choices.push_back({&SoakPlayer::Pet, 25});
    choices.push_back({&SoakPlayer::Visit, 15});
    choices.push_back({&SoakPlayer::Shop, 4});
    // The gift box comes with a new day's start or focus; the card may be up on its own.
    if (record->CanReceiveLoginBonus() && (Touchable(SceneObject::Find("boxButton")) || Shown(DailyBonusModal::NAME)))
        choices.push_back({&SoakPlayer::LoginBonus, 30});
    choices.push_back({&SoakPlayer::Missions, 6});
    choices.push_back({&SoakPlayer::Achievements, 4});
    choices.push_back({&SoakPlayer::Settings, 3});
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    // The roll is walked down the list, less each weight passed. With Reap (40) and NewFarm (25)
    // in front, a roll of 50 passes Reap, leaves 10, and lands on NewFarm.
    int roll = Pick(total);
    for (const Choice& c : choices) {
        if (roll < c.weight) return (this->*c.flow)(loop);
        roll -= c.weight;
    }
    return "";
}

std::string SoakPlayer::Missed(MainLoop& loop, const std::string& kind, const std::string& why) {
    CloseDialogs(loop);
    // Written after the closing, which may put its own text into _detail.
    _detail = why;
    return kind + "-missed";
}

std::string SoakPlayer::Reap(MainLoop& loop) {
    // The reason is already in _detail, left there by CloseDialogs.
    if (!CloseDialogs(loop)) return "reap-missed";
    int reaped = 0, missed = 0;
    // The ripe farms in sight are reaped; the camera turns only when none is.
    BringIntoSight(loop, [] {
        // One reachable ripe farm is enough to stop the camera. The result of the search is not
        // used: the loop below finds out for each farm whether it can be reached.
        for (SelectFarm* farm : Tagged<SelectFarm>("Farm"))
            if (RectTransform* overlay = farm->_foods.empty() ? nullptr : tiles()->FindTileOverlay(farm->x, farm->z);
                overlay && Touchable(overlay->GetSceneObject()))
                return true;
        return false;
    });
    std::string why;   // of the first farm out of reach
    for (SelectFarm* farm : Tagged<SelectFarm>("Farm")) {
        if (farm->_foods.empty()) continue;
        const int x = farm->x, z = farm->z;
        RectTransform* overlay = tiles()->FindTileOverlay(x, z);
        // An empty reason means the farm can be tapped. Only the first obstacle goes into the
        // report; the others are just counted.
        if (const std::string no = overlay ? WhyNotTouchable(overlay->GetSceneObject()) : "no overlay"; !no.empty()) {
            if (why.empty()) why = ", tile " + TileText(x, z) + " " + no;
            ++missed;
            continue;
        }
        // Counts taps that were made, not food that arrived in the store.
        if (Script(loop, "reap", "tap-tile " + TileText(x, z) + "\nwait 0.3") == "reap") ++reaped;
        else ++missed;
        if (AnyDialogShown()) break;   // a tutorial page or a level-up covers the island
    }
    _detail = std::to_string(reaped) + " reaped, " + std::to_string(missed) + " out of reach" + why;
    return reaped > 0 ? "reap" : "reap-missed";
}

std::string SoakPlayer::Fever(MainLoop& loop) {
    // No pause after the press, so that the tapping starts together with the fever.
    if (!CloseDialogs(loop) || !PressNamed(loop, "feverButton", 0.0f)) return "fever-missed";
    return FeverTaps(loop, double(Config::FEVER_TIME) + 0.5);
}

std::string SoakPlayer::FeverTaps(MainLoop& loop, double seconds) {
    // Fingers on the island, one touch after the other, until the fever is over.
    const glm::vec2 at{float(Screen::width) * 0.5f, float(Screen::height) * 0.55f};
    // The end is set in played time, so it does not depend on how fast the frames are run.
    const double end = loop.PlayedSeconds() + seconds;
    int taps = 0;
    while (loop.PlayedSeconds() < end) {
        // Each touch lands up to 40 pixels off the middle in both directions. With its release and
        // the frames after it, a tap takes two or three frames.
        Input::InjectTouch(0, TouchPhase::Began, at + glm::vec2(float(Pick(80) - 40), float(Pick(80) - 40)));
        loop.RunFrames(1);
        Input::InjectTouch(0, TouchPhase::Ended, at);
        loop.RunFrames(1 + Pick(2));
        ++taps;
    }
    // Time for the result dialog to come up before its buttons are looked for.
    loop.RunSeconds(2.0f);
    // The result: the ad's bonus now and then, else its close button.
    if (!(Chance(0.4) && PressIfShown(loop, InDialog("FeverResultModal", "AdButton"), 0.5f))) CloseDialogs(loop);
    // The kind is "fever" whatever became of the result dialog; only the taps are reported, once
    // closing can no longer overwrite the text.
    _detail = std::to_string(taps) + " taps";
    return "fever";
}

std::string SoakPlayer::LevelBonus(MainLoop& loop) {
    int paid = 0;
    // The letter is pressed again as long as it can be touched, for up to five levels in one
    // action.
    for (int i = 0; i < 5 && PressNamed(loop, "lvLetterButton", 1.0f); ++i) {
        ++paid;
        // Without an OK button to press, the dialog is closed with the back key, so that it does
        // not stand before the next letter.
        if (!PressIfShown(loop, InDialog(LvUpBonusModal::NAME, "LvUpOkButton"), 0.5f)) CloseDialogs(loop);
    }
    _detail = std::to_string(paid) + " levels";
    return paid > 0 ? "level-bonus" : "level-bonus-missed";
}

std::string SoakPlayer::Gift(MainLoop& loop) {
    // Only the first gift that can be pressed is taken; the others wait for a later action.
    for (const char* gift : {"pigButton", "letterButton", "starLetterButton"}) {
        if (!PressNamed(loop, gift, 1.0f)) continue;
        _detail = gift;
        // The dialog it opens is taken with its first button that says yes.
        SceneObject* container = SceneObject::Find(Modal::CONTAINER_NAME);
        // The order is the preference: the plain buttons come before gold, and the ad comes last.
        // The first one that can be pressed ends the search, and what is still open afterwards is
        // closed.
        for (const char* yes : {"OkButton", "ExecuteButton", "GoldButton", "AdButton"})
            if (PressIfShown(loop, FindDeep(container, yes), 1.0f)) break;
        CloseDialogs(loop);
        return "gift";
    }
    return "gift-missed";
}

// Opens the placement banner, taps a free marker, turns the carousel to a food the purse can pay
// for and presses the choose button. Each step needs the dialog that the one before it opened, so
// the first that fails ends the flow through Missed, which also tidies up. Success is read from
// the map, not from the presses.
std::string SoakPlayer::NewFarm(MainLoop& loop) {
    if (!CloseDialogs(loop) || !OpenCharaGroup(loop) || !PressNamed(loop, "clearingButton", 0.5f) ||
        !PressIfShown(loop, InDialog("DevelopSelectModal", "FarmButton"), 0.5f) || !Shown(FarmSelectModal::NAME))
        return Missed(loop, "farm-new", "the placement banner did not open:" + Blocker());
    auto inSight = [] {
        // Asked again after each turn of the camera, since it keeps only the markers whose overlay
        // can be touched right now.
        std::vector<SelectFarm*> markers = Tagged<SelectFarm>("SelectFarm");
        std::erase_if(markers, [](SelectFarm* m) {
            RectTransform* overlay = tiles()->FindTileOverlay(m->x, m->z);
            return !overlay || !Touchable(overlay->GetSceneObject());
        });
        return markers;
    };
    // Counts the markers of the whole map, in sight or not: none at all means no land is free,
    // while one merely out of view does not set the flag.
    _landFull = Tagged<SelectFarm>("SelectFarm").empty();
    // The banner stays while the camera turns to bring a marker into sight.
    BringIntoSight(
        loop, [&inSight] { return !inSight().empty(); }, false);
    std::vector<SelectFarm*> markers = inSight();
    if (markers.empty()) return Missed(loop, "farm-new", "no marker in sight");
    SelectFarm* marker = markers[size_t(Pick(int(markers.size())))];
    // Copied before the tap; the marker itself is not used once frames have run.
    const int x = marker->x, z = marker->z;
    Script(loop, "tap", "tap-tile " + TileText(x, z) + "\nwait 0.5");
    auto* list = DialogKit::Find<FarmSelectListModal>(FarmSelectListModal::NAME);
    // The dialog's object can exist while it is hidden, so finding it is not enough.
    if (!list || !list->IsShown())
        return Missed(loop, "farm-new", "the marker on " + TileText(x, z) + " opened no food choice");
    // Swipe the carousel to one of the foods the level opens and the purse pays for (the newer
    // ones more often).
    std::vector<int> affordable;
    // The first food is considered even when the record counts none as unlocked. The prices are
    // checked against the silver held now, and the list stays in rising order of food.
    for (int k = 0; k < std::max(1, PlayerData::Instance()->GetUnlockFoodNum()); ++k)
        if (GameManager::GetCreateFarmPrice(k) <= PlayerData::Instance()->GetSilver()) affordable.push_back(k);
    if (affordable.empty()) return Missed(loop, "farm-new", "no food the purse pays for");
    // The higher of two draws favours the later foods: with three to choose from, the chances are
    // 1, 3 and 5 in 9.
    const int want = affordable[size_t(std::max(Pick(int(affordable.size())), Pick(int(affordable.size()))))];
    // Whether the list got there is not checked: the flow goes on with the food at its centre, and
    // the report names both that one and the one wanted.
    SwipeListTo(loop, list->_loopListView, want);
    const int food = list->CurrentFood();
    const bool pressed = PressIfShown(loop, list->_choiceButton, 0.5f);
    // The press may be refused by the game, so the tile's own type decides whether a farm was
    // made.
    const bool made = tiles()->GetMapData(x, z) && tiles()->GetMapData(x, z)->type == MapData::TYPE_FARM;
    CloseDialogs(loop);
    _detail = "food " + std::to_string(food) + " (wanted " + std::to_string(want) + ") on " + TileText(x, z) +
              (made      ? ""
               : pressed ? ": not bought"
                         : ": no choose button");
    return made ? "farm-new" : "farm-new-missed";
}

bool SoakPlayer::SwipeOneRow(MainLoop& loop, ScrollList* list, int want, float rest) {
    // The caller makes sure that want differs from this row: on equal rows the code below would
    // still swipe, towards the row before.
    const int now = list->GetNearestItemIndex();
    SceneObject* here = list->GetShownItemByIndex(now);
    SceneObject* next = list->GetShownItemByIndex(now + (want > now ? 1 : -1));
    // A neighbour that is not shown has no place on the screen to measure the swipe by. This is
    // checked before the finger goes down, so no touch is left hanging.
    if (!here || !next) return false;
    const glm::vec2 from = RectTransform::Of(here)->GetScreenCenter();
    // Points away from the next row, so that the drag pulls it to where the current one is. With
    // this row at x = 300 and the next at 500, the step is -200 and the finger goes from 300 to
    // 100.
    const glm::vec2 step = from - RectTransform::Of(next)->GetScreenCenter();
    Input::InjectTouch(0, TouchPhase::Began, from);
    loop.RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::InjectTouch(0, TouchPhase::Moved, from + step * (float(i) / 6.0f));
        loop.RunFrames(1);
    }
    if (rest > 0) loop.RunSeconds(rest);
    // No frame is run after the lift, so the caller has to let play go on before it reads the list
    // or touches again.
    Input::InjectTouch(0, TouchPhase::Ended, from + step);
    return true;
}

bool SoakPlayer::SwipeListTo(MainLoop& loop, ScrollList* list, int want) {
    // A negative index means that the list has no nearest row, and the swiping ends. The twelve
    // tries keep a list that will not settle from holding up the run.
    for (int tries = 0; tries < 12 && list->GetNearestItemIndex() >= 0 && list->GetNearestItemIndex() != want; ++tries) {
        // The finger rests before it lifts, or the list coasts on past the row.
        if (!SwipeOneRow(loop, list, want, 0.2f)) break;
        // Plays the lift and lets the list snap before its nearest row is read again.
        loop.RunSeconds(0.6f);
    }
    return list->GetNearestItemIndex() == want;
}

// Looked up at each use instead of kept. The flows use the result unchecked, because Directed
// starts none without a tile manager.
TileManager* SoakPlayer::tiles() { return TileManager::InstanceOrNull(); }

std::string SoakPlayer::LevelFarm(MainLoop& loop) {
    if (!CloseDialogs(loop)) return "farm-up-missed";
    std::vector<SelectFarm*> farms = Tagged<SelectFarm>("Farm");
    // Farms with food on them are left out, as a tap there reaps instead of leading to the
    // details.
    std::erase_if(farms, [](SelectFarm* f) { return !f->_foods.empty(); });
    if (farms.empty()) return "farm-up-missed";
    SelectFarm* farm = farms[size_t(Pick(int(farms.size())))];
    const int x = farm->x, z = farm->z;
    BringIntoSight(loop, [x, z] {
        RectTransform* overlay = tiles()->FindTileOverlay(x, z);
        return overlay && Touchable(overlay->GetSceneObject());
    });
    // The first tap shows the timer, the second the farm's details.
    auto* detail = DialogKit::Find<FarmDetailModal>(FarmDetailModal::NAME);
    // Stops as soon as the details are up, so a second tap does not land on the open dialog.
    for (int i = 0; i < 2 && detail && !detail->IsShown(); ++i)
        Script(loop, "tap", "tap-tile " + TileText(x, z) + "\nwait 0.4");
    if (!detail || !detail->IsShown()) return Missed(loop, "farm-up", "tile " + TileText(x, z) + " showed no details");
    // Read before the presses: the flow succeeds only if the level has risen by the end.
    const int before = tiles()->GetFarmLv(x, z);
    // The limit is drawn anew for each round. The first press is always tried, a second follows
    // two times in three, a third after that one time in three, and a fourth never. A button that
    // cannot be touched ends it earlier.
    for (int i = 0; i < 1 + Pick(3); ++i)
        if (!PressIfShown(loop, detail->_lvupButton, 0.5f)) break;
    _detail = "tile " + TileText(x, z) + " level " + std::to_string(before) + " to " +
              std::to_string(tiles()->GetFarmLv(x, z));
    CloseDialogs(loop);
    return tiles()->GetFarmLv(x, z) > before ? "farm-up" : "farm-up-missed";
}

std::string SoakPlayer::ClearLand(MainLoop& loop) {
    if (!CloseDialogs(loop) || !OpenCharaGroup(loop) || !PressNamed(loop, "clearingButton", 0.5f) ||
        !PressIfShown(loop, InDialog("DevelopSelectModal", "ClearingButton"), 0.5f) || !Shown(ClearingSelectModal::NAME))
        return Missed(loop, "clear", "the clearing banner did not open");
    std::vector<SelectCube*> cubes = Tagged<SelectCube>("SelectCube");
    // Cubes that are not visible offer nothing to hold, so the choice is made among the others.
    std::erase_if(cubes, [](SelectCube* c) { return !c->_isVisible; });
    if (cubes.empty()) return Missed(loop, "clear", "no cube offered");
    SelectCube* cube = cubes[size_t(Pick(int(cubes.size())))];
    const int x = cube->x, z = cube->z;
    Script(loop, "hold", "longpress-tile " + TileText(x, z) + " 0.8\nwait 0.5");
    // Both are needed: the OK button pressed, and the tile recorded as cleared afterwards.
    const bool cleared = PressIfShown(loop, InDialog(ClearingConfirmModal::NAME, "ClearingOkButton"), 1.0f) &&
                         tiles()->GetMapData(x, z) && tiles()->GetMapData(x, z)->type == MapData::TYPE_CLEARED;
    // The game may offer to go on clearing; one tile an action is enough, so the offer is declined
    // when it shows.
    PressIfShown(loop, InDialog(ClearingContinueModal::NAME, "ClearingDoneButton"), 0.5f);
    // There is a free tile again, so Directed gives NewFarm its full weight back.
    if (cleared) _landFull = false;
    _detail = "tile " + TileText(x, z);
    CloseDialogs(loop);
    return cleared ? "clear" : "clear-missed";
}

std::string SoakPlayer::Pet(MainLoop& loop) {
    std::vector<int> kinds = PlayerData::Instance()->GetGrazingTypes();
    std::erase_if(kinds, [](int k) { return k < 0; });
    if (kinds.empty() || !CloseDialogs(loop)) return "pet-missed";
    const int k = kinds[size_t(Pick(int(kinds.size())))];
    const std::string kind = std::to_string(k);
    // The result is not used: if the bunny stays out of view, its script step fails and reports
    // that.
    BringIntoSight(loop, [k] { return BunnyInSight(k); });
    if (Chance(0.3)) return Script(loop, "pet", "stroke-bunny " + kind + " 61\nwait 4");
    std::string text;
    // 5 to 34 taps, written as one script. The first tap that cannot be made ends it, for instance
    // when the bunny leaves the view, and the rest are not tried.
    const int taps = 5 + Pick(30);
    for (int i = 0; i < taps; ++i) text += "tap-bunny " + kind + "\nwait 0.1\n";
    const std::string kindDone = Script(loop, "pet", text);
    // The old _detail, with the script's error, is read before the new text replaces it. The
    // number is that of the taps planned, not of those made.
    _detail = std::to_string(taps) + " taps on bunny " + kind + (kindDone == "pet" ? "" : ": " + _detail);
    return kindDone;
}

// Two ways through: a visitor at the stand is tapped and its request answered, or, when there is
// none to tap, food is set out. Both need the stand view, which is opened first unless the camera
// is already there.
std::string SoakPlayer::Visit(MainLoop& loop) {
    using S = GameManager::HuntStatus;
    GameManager* game = GameManager::InstanceOrNull();
    if (game->cameraState != CameraState::HUNT &&
        (!CloseDialogs(loop) || !OpenCharaGroup(loop) || !PressNamed(loop, "huntButton", 2.0f)))
        return Missed(loop, "visit", "the stand view did not open");
    // The button may have been pressed without the camera changing, so the state is checked on its
    // own.
    if (game->cameraState != CameraState::HUNT) return Missed(loop, "visit", "the stand view did not open");
    const glm::vec2 middle{float(Screen::width) * 0.5f, float(Screen::height) * 0.5f};
    // A visitor at the stand is tapped; when it asks, the request is answered.
    if (Script(loop, "visitor", "tap-visitor") == "visitor") {
        // Plays on until the visitor asks, leaves or turns out to be a new friend, for up to 10 s.
        // Only HOPE calls for an answer; in the other cases the answering is skipped.
        loop.RunUntil(
            [game] {
                return game->GetHuntStatus() == S::HOPE || game->GetHuntStatus() == S::END ||
                       game->GetHuntStatus() == S::BEFORE_NEW;
            },
            10.0f);
        std::string outcome = "no answer";
        if (game->GetHuntStatus() == S::HOPE) {
            Touch(loop, middle, 0.0f);
            static const char* ANSWERS[] = {"food", "food", "ad", "gold", "cancel"};
            const char* answer = ANSWERS[Pick(5)];
            // An answer the screen does not allow is replaced by cancel, so the visitor is not
            // left waiting. The outcome still names the answer first chosen.
            if (Script(loop, "answer", std::string("answer ") + answer + "\nwait 1") != "answer")
                Script(loop, "answer", "answer cancel\nwait 1");
            // Answering with the ad starts one, and it has to be played out before the visit can
            // reach its end.
            if (RecordingRewardedAds* ads = RewardedAds::Recording(); ads && ads->IsShowing())
                Script(loop, "ad", "ad watch");
            loop.RunUntil([game] { return game->GetHuntStatus() == S::END || game->GetHuntStatus() == S::BEFORE_NEW; },
                          10.0f);
            outcome = std::string("asked, ") + answer;
        }
        if (game->GetHuntStatus() == S::BEFORE_NEW) outcome = "a new friend";
        // The finishing touch ends the visit (or shows the new friend's card).
        Touch(loop, middle, 0.0f);
        loop.RunSeconds(1.5f);
        CloseDialogs(loop);
        // Set after the dialogs are closed, as closing may overwrite it.
        _detail = outcome;
        return "visit";
    }
    // Otherwise food out on the stand, of a kind in store, to bring one.
    PlayerData* record = PlayerData::Instance();
    std::vector<int> stocked;
    // Only unlocked foods with at least one unit in store are candidates.
    for (int k = 0; k < record->GetUnlockFoodNum(); ++k)
        if (record->GetFoodNum(k) > 0) stocked.push_back(k);
    if (stocked.empty()) return Missed(loop, "visit", "no food in store for the stand");
    const int k = stocked[size_t(Pick(int(stocked.size())))];
    const int have = record->GetFoodNum(k);
    // The amount is never more than the stock: with 60 units it is 50 three times in ten and 10
    // otherwise, with 7 units it is 1.
    const char* amount = have >= 50 && Chance(0.3) ? "50" : have >= 10 ? "10" : "1";
    const std::string done = Script(loop, "stand", "stand-food " + std::to_string(k) + " " + amount + "\nwait 2");
    // Saved here because closing the dialogs below may replace _detail.
    const std::string why = _detail;
    // The last visitor's gift comes first: its dialog opens instead, and is taken.
    if (PressIfShown(loop, InDialog("GiftModal", "OkButton"), 1.0f)) {
        CloseDialogs(loop);
        _detail = "the stand's gift";
        return "gift";
    }
    CloseDialogs(loop);
    _detail = why;
    // Either "stand" or "stand-missed", as the script reported it before the dialogs were closed.
    return done;
}
