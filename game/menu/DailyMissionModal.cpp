/*
 * Shows the daily missions as a scrolling list and pays each one after a clock check. Build gives
 * the list its row callbacks and Start its item count, after which every row redraws itself from
 * PlayerData each frame. A tap on the centred row starts the check, and its answer may come when
 * the row already shows another mission. The callback therefore carries only the mission index to
 * the static Receive, which tests the record again before it pays, saves and redraws.
 */
#include "game/menu/DailyMissionModal.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/AppUtil.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/GameManager.h"
#include "game/menu/AchivementModal.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
// Rejects the -1 of a row that has no mission yet, so Refresh and OnClicked do nothing on it.
bool ValidMission(int no) { return no >= 0 && no < DailyMissionModal::LIST_SIZE; }
}   // namespace

// ------------------------------------------------------------------------------ a row

void DailyMissionItemModal::SetItemData(int index) {
    // Set first, since Refresh draws from it. Text and price depend on the index alone and stay
    // until the row is given another mission.
    mItemDataIndex = index;
    Refresh();
    SetText(_row.missionText, GameManager::GetString("daily_mission_" + std::to_string(index)));
    SetText(_row.priceText, std::to_string(PlayerData::GetDailyMissionRewardPrice(index)));
}

void DailyMissionItemModal::OnEnable() { Refresh(); }
void DailyMissionItemModal::Update() { Refresh(); }

// Draws the row as claimable, done or under way. A full bar alone does not tell the first two
// apart, so the record's own answer is asked for as well.
void DailyMissionItemModal::Refresh() {
    if (!ValidMission(mItemDataIndex)) return;
    PlayerData& record = *PlayerData::Instance();
    const int no = mItemDataIndex;
    const bool claimable = record.CanReceiveDailyMission(no);
    const float percent = record.GetDailyMissionPercent(no);
    std::string sprite = "main_mission_daily_0", count;
    float fill = percent;
    // This test must come before the percentage. At 3 of 3 with the reward waiting, the row takes
    // the lit sprite; once it is collected the percentage is still 1 but nothing is claimable, so
    // the next branch shows it as done with an empty bar.
    if (claimable) {
        sprite = "main_mission_daily_1";
    } else if (percent >= 1.0f) {
        sprite = "main_mission_daily_comp";
        fill = 0.0f;
    } else {
        // Only a mission still under way has a count, such as "2 / 5"; in the other states the
        // text is blank.
        count = std::to_string(record.GetDailyMissionValue(no)) + " / " +
                std::to_string(PlayerData::GetDailyMissionGoal(no));
    }
    // Compared first because this runs every frame and the sprite seldom changes.
    if (_row.icon && _row.icon->SpriteName() != sprite) _row.icon->SetSprite(UIManager::ATLAS, sprite);
    MissionRows::ShowBar(_row.progress, fill, claimable);
    SetText(_row.numText, count);
}

void DailyMissionItemModal::OnClicked() {
    // The mission is taken now: while the check runs the list may scroll and this row show
    // another mission.
    const int index = mItemDataIndex;
    if (!_loopListView || !ValidMission(index)) return;
    if (_loopListView->GetNearestItemIndex() != index) {
        _loopListView->SnapToItemIndex(index);
        return;
    }
    // Tested before the clock check, so a mission with nothing to collect does not start one.
    if (!PlayerData::Instance()->CanReceiveDailyMission(index)) return;
    // The callback captures the index by value and not the row, so it stays valid even if the row
    // is reused or destroyed before the answer comes.
    DeviceTimeChecker::Check(
        [index](DeviceTimeCheckerResult result) {
            // With any other result nothing in the record changes, so the mission stays claimable
            // and can be tapped again.
            if (result == DeviceTimeCheckerResult::OK) DailyMissionModal::Receive(index);
            else Log::Line("DailyMission: the clock check did not pass; mission " + std::to_string(index) + " waits");
        },
        true);
}

// ------------------------------------------------------------------------------ the dialog

void DailyMissionModal::Receive(int index) {
    PlayerData& record = *PlayerData::Instance();
    // Two taps can leave two checks running. The first answer to arrive pays; the second finds the
    // mission already collected and stops here, before the sound.
    if (!ValidMission(index) || !record.CanReceiveDailyMission(index)) return;
    AudioManager::PlaySe("daily_stamp", -1);
    // The mission is marked as collected before the gold is given, and both are covered by the
    // single save below.
    record.ReceveDeilyMissionReward(index);
    const int price = PlayerData::GetDailyMissionRewardPrice(index);
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowGold(price, 1);
    else record.AddGold(price);
    record.Save();
    // The dialog is looked up by name because no instance is passed along; the payment stands
    // whether or not it is found.
    if (auto* modal = DialogKit::Find<DailyMissionModal>(NAME); modal && modal->_loopListView)
        modal->_loopListView->RefreshAllShownItems();
}

void DailyMissionModal::OpenFromButton() {
    if (auto* modal = DialogKit::Find<DailyMissionModal>(NAME)) modal->Open();
    else Log::Line("missionButton: no missions dialog in this scene");
}

void DailyMissionModal::Open() {
    gameObject()->SetActive(true);
    // The object is activated first and the list moved a moment later, since on a first opening
    // Start has yet to give the list its items.
    Schedule("SetFirstIndex", 0.01f, [this] {
        if (_loopListView) _loopListView->MovePanelToItemIndex(0);
    });
}

void DailyMissionModal::OpenCoin() {
    gameObject()->SetActive(true);
    Schedule("SetFirstIndexCoin", 0.01f, [this] {
        // The row is clamped to the last item: with 9 items min(7, 8) gives 7, with 5 it would
        // give 4. An empty list is left alone, as the clamp would give -1.
        if (_loopListView && _loopListView->ItemCount() > 0)
            _loopListView->MovePanelToItemIndex(std::min(COIN_ROW, _loopListView->ItemCount() - 1));
    });
}

void DailyMissionModal::OpenAchivement() {
    // Closed before the other opens. The partner is set by MenuDialogs::Build, and without it this
    // dialog just closes.
    Close(false);
    if (_achivementModal) _achivementModal->Open();
}

void DailyMissionModal::Start() {
    Log::Line("DailyMissionModal start");
    // Only an empty list is given its count; one already filled is not set up again.
    if (_loopListView && _loopListView->ItemCount() == 0) _loopListView->SetListItemCount(LIST_SIZE);
}

void DailyMissionModal::OnEnable() {
    Modal::OnEnable();
    if (_loopListView) _loopListView->RefreshAllShownItems();   // a new day may have come
    MissionRows::ShowMarks(_tabs);
    // Starts the second anew, as the marks have just been drawn.
    _updateTime = 0.0f;
}

void DailyMissionModal::LateUpdate() {
    // Made again every frame, so the countdown runs and a change of language shows at once. The
    // two characters of "%s" give way to the time left; a text without them is shown as it is.
    std::string left = GameManager::GetString("remaining");
    if (size_t at = left.find("%s"); at != std::string::npos) left.replace(at, 2, AppUtil::GetTommorowTimeLeft());
    SetText(_timeText, left);
    if (_loopListView) {
        const int centred = _loopListView->GetNearestItemIndex();
        // Scaling is skipped while no valid row is nearest, as with an empty list.
        if (centred >= 0 && centred < LIST_SIZE) Carousel::ScaleShownItems<DailyMissionItemModal>(_loopListView);
    }
    // Counts frame time up to a second between updates of the tab marks.
    _updateTime += Time::deltaTime;
    if (_updateTime > 1.0f) {
        _updateTime = 0.0f;
        MissionRows::ShowMarks(_tabs);
    }
}

DailyMissionModal* DailyMissionModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {680, 1040});
    auto* modal = DialogKit::Attach<DailyMissionModal>(shell);
    SetShown(shell.title, false);   // the tabs head the dialog
    // The flag and the empty first handler mark this as the missions tab; only the achievements
    // tab leads anywhere.
    modal->_tabs = MissionRows::BuildTabs(
        shell.frame, true, [] {}, [modal] { modal->OpenAchivement(); });
    // Not bound to a text key, because LateUpdate writes it whole.
    modal->_timeText = Paragraph(Node("TimeText", shell.frame, TOP, TOP, {420, 64}, {0, -140})->gameObject(), "", 28,
                                 TextAnchor::MiddleCenter);
    // Rows copy modal->_loopListView when they are made, so none may be made before this
    // assignment is done. Start sets the item count afterwards.
    modal->_loopListView = MissionRows::BuildList(
        shell.frame,
        [modal](SceneObject* content) {
            MissionRows::Row row = MissionRows::Build(content, false);
            auto* part = row.item->AddComponent<DailyMissionItemModal>();
            part->_row = row;
            part->_contentRootObj = row.contentRoot;
            part->_loopListView = modal->_loopListView;
            row.button->onClick.AddListener([part] { part->OnClicked(); });
            return row.item;
        },
        [](SceneObject* item, int index) {
            if (auto* part = item->GetComponent<DailyMissionItemModal>()) part->SetItemData(index);
        });
    return modal;
}
