/*
 * Shows the achievements as a scrolling list and pays out their stages. Build makes the dialog and
 * hands the list two callbacks, one that makes a row and one that gives it an index; Start then
 * sets the number of items. Each row reads PlayerData again every frame, so it needs no notice of
 * progress. A tap on the centred row goes to the static Receive, which changes the record, saves
 * it and redraws the rows on show.
 */
#include "game/menu/AchivementModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/menu/DailyMissionModal.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/Carousel.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
// Also turns away the -1 a row holds before its first SetItemData.
bool ValidAchivement(int no) { return no >= 0 && no < PlayerData::GetAchivementSize(); }
}   // namespace

// ------------------------------------------------------------------------------ a row

void AchivementItemModal::SetItemData(int index) {
    // The index has to be set before Refresh, which draws from it. The mission text depends on the
    // index alone, so it is written here and not every frame.
    mItemDataIndex = index;
    Refresh();
    SetText(_row.missionText, GameManager::GetString("achivement_" + std::to_string(index)));
}

void AchivementItemModal::OnEnable() { Refresh(); }
void AchivementItemModal::Update() { Refresh(); }

// Draws one of three states. A completed achievement has the final trophy, an empty bar and no
// price; a claimable one has the lit trophy and no count; one still under way shows its count,
// such as "3 / 10" for a value of 3 and a goal of 10.
void AchivementItemModal::Refresh() {
    if (!ValidAchivement(mItemDataIndex)) return;
    const PlayerData& record = *PlayerData::Instance();
    const int no = mItemDataIndex;
    std::string sprite = "main_mission_trophy_0", count, price = std::to_string(Config::ACHIVEMENT_REWARD_PRICE);
    const bool claimable = record.CanReceiveAchivement(no);
    float fill = record.GetAchievementPercent(no);
    // Completion is tested first, so it decides the look even if the record also reports something
    // claimable.
    if (record.IsCompleteAchivement(no)) {
        sprite = "main_mission_trophy_comp";
        fill = 0.0f;
        price.clear();
    } else if (claimable) {
        sprite = "main_mission_trophy_1";
    } else {
        count = std::to_string(record.GetAchivementValue(no)) + " / " + std::to_string(record.GetAchivementGoal(no));
    }
    // Refresh runs every frame, so the sprite is set only when its name differs.
    if (_row.icon && _row.icon->SpriteName() != sprite) _row.icon->SetSprite(UIManager::ATLAS, sprite);
    MissionRows::ShowBar(_row.progress, fill, claimable);
    SetText(_row.numText, count);
    SetText(_row.priceText, price);
    // With 2 stages reached, stars 0 and 1 are lit and 2 to 4 are dim. A star missing from the row
    // is skipped.
    const int stages = record.GetAchivementLv(no);
    for (int k = 0; k < 5; ++k)
        if (Image* star = _row.stars[size_t(k)]) star->color = k < stages ? MissionRows::STAR_ON : MissionRows::STAR_OFF;
}

void AchivementItemModal::OnClicked() {
    const int index = mItemDataIndex;
    if (!_loopListView || !ValidAchivement(index)) return;
    // Whether there is anything to collect is not asked here: Receive tests it, and a centred row
    // that is not ready stays silent.
    if (_loopListView->GetNearestItemIndex() != index) {
        _loopListView->SnapToItemIndex(index);
        return;
    }
    AchivementModal::Receive(index);
}

// ------------------------------------------------------------------------------ the dialog

void AchivementModal::Receive(int index) {
    PlayerData& record = *PlayerData::Instance();
    // Tested before the sound and before any change, so a refused call leaves no trace.
    if (!ValidAchivement(index) || !record.CanReceiveAchivement(index)) return;
    AudioManager::PlaySe("daily_stamp", -1);
    record.AchievementLvUp(index);
    // Without a GameManager there is nothing to show the gold, and it goes straight into the
    // record.
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowGold(Config::ACHIVEMENT_REWARD_PRICE, 1);
    else record.AddGold(Config::ACHIVEMENT_REWARD_PRICE);
    // One save after both steps, so the new stage and its gold are written together.
    record.Save();
    // The record is already settled here; a dialog that does not exist only means there are no
    // rows to redraw.
    if (auto* modal = DialogKit::Find<AchivementModal>(NAME); modal && modal->_loopListView)
        modal->_loopListView->RefreshAllShownItems();
}

void AchivementModal::Open() {
    gameObject()->SetActive(true);
    // The jump to the first row waits a moment after activation, because on a first opening the
    // list gets its items only in Start.
    Schedule("SetFirstIndex", 0.01f, [this] {
        if (_loopListView) _loopListView->MovePanelToItemIndex(0);
    });
}

void AchivementModal::OpenDeilyMission() {
    // This dialog closes before the other opens, so the two are not up together.
    Close(false);
    if (_dailyModal) _dailyModal->Open();
}

void AchivementModal::Start() {
    Log::Line("AchivementModal start");
    // Sets the count only on an empty list, so a filled one keeps its rows.
    if (_loopListView && _loopListView->ItemCount() == 0) _loopListView->SetListItemCount(PlayerData::GetAchivementSize());
}

void AchivementModal::OnEnable() {
    Modal::OnEnable();
    if (_loopListView) _loopListView->RefreshAllShownItems();
    MissionRows::ShowMarks(_tabs);
    // The marks have just been drawn, so the next timed update is a full second away.
    _updateTime = 0.0f;
}

void AchivementModal::LateUpdate() {
    if (_loopListView) {
        const int centred = _loopListView->GetNearestItemIndex();
        // An index outside the achievements means no row is centred, and there is nothing to
        // scale.
        if (centred >= 0 && centred < PlayerData::GetAchivementSize())
            Carousel::ScaleShownItems<AchivementItemModal>(_loopListView);
    }
    // The tab marks are redrawn about once a second rather than every frame.
    _updateTime += Time::deltaTime;
    if (_updateTime > 1.0f) {
        _updateTime = 0.0f;
        MissionRows::ShowMarks(_tabs);
    }
}

AchivementModal* AchivementModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {680, 1040});
    auto* modal = DialogKit::Attach<AchivementModal>(shell);
    SetShown(shell.title, false);   // the tabs head the dialog
    // The tab of this dialog does nothing when tapped; the other leads to the daily missions.
    modal->_tabs = MissionRows::BuildTabs(
        shell.frame, false, [modal] { modal->OpenDeilyMission(); }, [] {});
    modal->_titleText = LocalizedText::Bind(
        Paragraph(Node("TitleText", shell.frame, TOP, TOP, {420, 64}, {0, -140})->gameObject(), "", 28,
                  TextAnchor::MiddleCenter),
        "achivement_title");
    // The row maker reads _loopListView when it runs, and that is set only once BuildList returns.
    // Rows must therefore be made later, which is why the item count waits for Start.
    modal->_loopListView = MissionRows::BuildList(
        shell.frame,
        [modal](SceneObject* content) {
            MissionRows::Row row = MissionRows::Build(content, true);
            auto* part = row.item->AddComponent<AchivementItemModal>();
            part->_row = row;
            part->_contentRootObj = row.contentRoot;
            part->_loopListView = modal->_loopListView;
            row.button->onClick.AddListener([part] { part->OnClicked(); });
            return row.item;
        },
        [](SceneObject* item, int index) {
            if (auto* part = item->GetComponent<AchivementItemModal>()) part->SetItemData(index);
        });
    return modal;
}
