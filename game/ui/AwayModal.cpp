/*
 * Shows what happened during an absence, in two parts. AwayWatcher computes a report at the start
 * or when the focus returns, holds it, and tries each frame to hand it over once the screen is
 * free. AwayModal turns the report into rows, fits the frame to them and shows itself. The watcher
 * compares against a copy of the record taken when the focus was lost, since the live record can
 * change before the return.
 */
#include "game/ui/AwayModal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraState.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float WIDTH = 600.0f;
constexpr float TOP_SPACE = 130.0f;      // the title
constexpr float ROW_STEP = 104.0f;       // a line of the report
constexpr float BOTTOM_SPACE = 150.0f;   // the button

// Looks at the container's direct children and counts those that are active and carry a Modal. The
// away card is a dialog too, so while it is open a newer report waits.
bool AnyDialogShown() {
    SceneObject* container = DialogKit::Container();
    if (!container) return false;
    for (int i = 0; i < container->ChildCount(); ++i) {
        SceneObject* child = container->GetChild(i);
        if (child->ActiveSelf() && child->GetComponent<Modal>()) return true;
    }
    return false;
}

// Camera modes that own the whole screen: the card waits for the player to leave them.
bool ScreenBusy(const GameManager& gm) {
    return gm.cameraState == CameraState::FINDER || gm.cameraState == CameraState::STROKING ||
           gm.cameraState == CameraState::ANIMATION;
}
}   // namespace

AwayModal* AwayModal::Build() {
    // Built for the full five lines, 130 + 5 * 104 + 150 = 800 high; Open shrinks it to the lines
    // it has.
    DialogKit::Shell shell = DialogKit::Build(NAME, {WIDTH, TOP_SPACE + ROW_STEP * MAX_LINES + BOTTOM_SPACE});
    auto* modal = DialogKit::Attach<AwayModal>(shell);
    modal->_textTitle = LocalizedText::Bind(shell.title, "away_title");
    for (int i = 0; i < MAX_LINES; ++i) {
        SceneObject* row = Node("Line" + std::to_string(i), shell.frame, TOP, TOP, {WIDTH - 70, 92},
                                {0, -TOP_SPACE - ROW_STEP * float(i)})
                               ->gameObject();
        Picture(row, "frame_panel", true)->raycastTarget = false;
        Image* icon = Picture(Node("Icon", row, LEFT, CENTER, {68, 68}, {50, 0})->gameObject(), "icon_food");
        icon->raycastTarget = false;
        Text* text = Paragraph(Inset("Text", row, 96, 18, 6, 6)->gameObject(), "", 28, TextAnchor::MiddleLeft);
        // The three vectors grow together, so the same index gives a line's row, icon and text.
        // Open relies on this.
        modal->_rows.push_back(row);
        modal->_rowIcons.push_back(icon);
        modal->_rowTexts.push_back(text);
    }
    SceneObject* ok = TextButton("AwayOkButton", shell.frame, BOTTOM, {0, 76}, {260, 90}, "button_green", "",
                                 [modal] { modal->Close(false); });
    LocalizedText::Bind(CaptionOf(ok), "ok_text");

    // The watcher gets an object of its own because the card is inactive while hidden and could
    // not watch from there.
    SceneObject::Create("AwayWatcher")->AddComponent<AwayWatcher>();
    return modal;
}

bool AwayModal::Open(const AwayReport& report) {
    const std::vector<AwayReport::Line> lines = report.Lines();
    if (lines.empty()) return false;
    // Lines beyond the rows that were built are dropped.
    const size_t shown = std::min(lines.size(), _rows.size());
    for (size_t i = 0; i < _rows.size(); ++i) {
        // Rows left over from a longer report are hidden again.
        SetShown(_rows[i], i < shown);
        if (i >= shown) continue;
        if (_rowIcons[i]) _rowIcons[i]->SetSprite(UIManager::ATLAS, lines[i].icon);
        SetText(_rowTexts[i], lines[i].text);
    }
    // Two lines give 130 + 2 * 104 + 150 = 488.
    if (_innerValue._frame)
        RectTransform::Of(_innerValue._frame->GetSceneObject())->sizeDelta.y = TOP_SPACE + ROW_STEP * float(shown) +
                                                                               BOTTOM_SPACE;
    gameObject()->SetActive(true);
    AudioManager::PlaySe("reward_window", -1);
    Log::Line("while you were away: " + std::to_string(shown) + " lines");
    return true;
}

// ------------------------------------------------------------------------------ watcher

void AwayWatcher::Awake() {
    // A returning player's start: the record is still as they left it.
    PlayerData* record = PlayerData::Instance();
    // The saved leave time stands in for the moment the focus was lost, and the same record serves
    // as the one left behind.
    if (record->IsTutorialEnd()) Take(AwayReport::Compute(*record, record->_leaveTime));
}

void AwayWatcher::Take(AwayReport report) {
    // An empty report does not wipe one that is still waiting, whereas a newer report with
    // contents replaces it.
    if (report.Empty()) return;
    _pending = std::move(report);
}

void AwayWatcher::OnApplicationFocus(bool hasFocus) {
    PlayerData* record = PlayerData::Instance();
    if (!hasFocus) {
        // What the island holds as the player leaves, to tell apart what happens meanwhile.
        if (record->IsTutorialEnd()) _leftRecord = std::make_unique<PlayerData>(*record);
        _leftAt = UnixTime::Now();
        return;
    }
    if (!_leftRecord) return;
    Take(AwayReport::Compute(*_leftRecord, _leftAt));
    // Dropped after use, so a second focus event without a new departure does not report the same
    // absence again.
    _leftRecord.reset();
}

void AwayWatcher::Update() {
    if (!_pending) return;
    GameManager* gm = GameManager::InstanceOrNull();
    // The report stays pending through all of these and is tried again next frame.
    if (!gm || !gm->IsDoneLoading() || ScreenBusy(*gm) || AnyDialogShown()) return;
    if (PlayerData::Instance()->IsTutorialEnd())
        if (auto* card = DialogKit::Find<AwayModal>(AwayModal::NAME)) card->Open(*_pending);
    // The report is used up here whether or not a card was opened, so it is not shown twice.
    _pending.reset();
}
