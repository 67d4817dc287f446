/*
 * Builds the leaderboard dialog once with hidden, empty rows, then refills them on each opening.
 * Open switches the main buttons off and activates the object; OnEnable clears old content,
 * reports the player's score and asks for the best ones. The answer arrives through a call-back
 * that leads to Show, which fills rows and the player's own line. The opening number in _asked
 * ties an answer to the request that caused it.
 */
#include "game/services/LeaderboardModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Leaderboard.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float ROW_HEIGHT = 60.0f;
constexpr float FIRST_ROW_Y = -130.0f;

// The pattern groups thousands and keeps a lone zero visible: 12345 reads as 12,345 and 0 as 0.
std::string Amount(int64_t n) { return FormatNumber("{0:#,0}", static_cast<long long>(n)); }
}   // namespace

LeaderboardModal* LeaderboardModal::Build() {
    // Without a container there is nothing to hang the dialog on, so callers must expect null.
    if (!DialogKit::Container()) return nullptr;
    DialogKit::Shell shell = DialogKit::Build(NAME, {640, 1000});
    auto* modal = DialogKit::Attach<LeaderboardModal>(shell);
    LocalizedText::Bind(shell.title, "leaderboard_title");
    SceneObject* frame = shell.frame;
    for (int i = 0; i < ROWS; ++i) {
        // Rows step down from the first: row 0 sits at -130 and row 9 at -130 - 60 * 9 = -670. The
        // picture is 6 units shorter than the step, which leaves the gap between rows.
        const float y = FIRST_ROW_Y - ROW_HEIGHT * float(i);
        SceneObject* row = Node("Row" + std::to_string(i), frame, TOP, TOP, {560, ROW_HEIGHT - 6}, {0, y})->gameObject();
        Picture(row, "frame_panel", true)->raycastTarget = false;
        modal->_rankTexts[size_t(i)] = Paragraph(Node("Rank", row, LEFT, LEFT, {70, 48}, {14, 0})->gameObject(), "", 28,
                                                 TextAnchor::MiddleCenter);
        modal->_nameTexts[size_t(i)] = Paragraph(Node("Name", row, LEFT, LEFT, {280, 48}, {94, 0})->gameObject(), "", 28,
                                                 TextAnchor::MiddleLeft);
        modal->_scoreTexts[size_t(i)] = Paragraph(Node("Score", row, RIGHT, RIGHT, {170, 48}, {-18, 0})->gameObject(), "",
                                                  28, TextAnchor::MiddleRight);
        row->SetActive(false);
        modal->_rows[size_t(i)] = row;
    }
    modal->_statusText = Paragraph(Node("StatusText", frame, TOP, TOP, {540, 300}, {0, -260})->gameObject(), "", 30,
                                   TextAnchor::MiddleCenter);
    modal->_youText = Paragraph(Node("YouText", frame, BOTTOM, BOTTOM, {540, 70}, {0, 60})->gameObject(), "", 32,
                                TextAnchor::MiddleCenter);
    return modal;
}

void LeaderboardModal::OpenFromButton() {
    if (auto* modal = DialogKit::Find<LeaderboardModal>(NAME)) modal->Open();
}

void LeaderboardModal::Open() {
    // Leaves before the buttons are switched off, since a dialog that did not open would have no
    // closing to switch them on again.
    if (!PlayerData::Instance()->IsTutorialEnd()) return;
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    gameObject()->SetActive(true);
}

// The counterpart of UIButtonOff in Open; without it the main screen's buttons would stay off
// after closing.
void LeaderboardModal::CloseCallBack() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
}

void LeaderboardModal::OnEnable() {
    Modal::OnEnable();
    // Rows from an earlier opening would otherwise stay visible behind the loading, offline or
    // error text.
    for (SceneObject* row : _rows) SetShown(row, false);
    SetText(_youText, "");
    Leaderboard& board = Leaderboard::Device();
    if (!board.Online()) {
        SetText(_statusText, GameManager::GetString("leaderboard_offline"));
        return;
    }
    SetText(_statusText, GameManager::GetString("leaderboard_loading"));
    // The player's latest count goes first, so their own line is up to date when it can be.
    const PlayerData& record = *PlayerData::Instance();
    board.ReportScore(PlayerData::COMMUNICATION_LEADERBOARD_ID, record.GetCommunicationTotalNum());
    // Each request takes a new number. If the dialog is closed and opened again while request 1 is
    // under way, _asked becomes 2 and the late answer to 1 is dropped.
    const int asked = ++_asked;
    // The call-back may run after the dialog is gone, so it holds a handle, to be checked for
    // null, and not this.
    Handle<LeaderboardModal> self = GetHandle<LeaderboardModal>();
    board.LoadScores(PlayerData::COMMUNICATION_LEADERBOARD_ID, ROWS, [self, asked](const LeaderboardPage& page) {
        LeaderboardModal* modal = self.Get();
        if (modal && modal->_asked == asked && modal->IsShown()) modal->Show(page);
    });
}

void LeaderboardModal::Show(const LeaderboardPage& page) {
    // Only the status changes on failure: OnEnable has already hidden the rows and emptied the
    // player's line.
    if (!page.ok) {
        SetText(_statusText, GameManager::GetString("leaderboard_error"));
        return;
    }
    SetText(_statusText, page.top.empty() ? GameManager::GetString("leaderboard_empty") : "");
    // Runs over the fixed rows, not the answer: with 3 scores rows 3 to 9 are hidden, and entries
    // beyond ROWS are ignored.
    for (int i = 0; i < ROWS; ++i) {
        const bool shown = size_t(i) < page.top.size();
        SetShown(_rows[size_t(i)], shown);
        if (!shown) continue;
        const LeaderboardRow& row = page.top[size_t(i)];
        // The place comes from the answer, not from the row's index.
        SetText(_rankTexts[size_t(i)], std::to_string(row.rank));
        SetText(_nameTexts[size_t(i)], row.name);
        SetText(_scoreTexts[size_t(i)], Amount(row.score));
    }
    std::string you;
    if (page.you) {
        you = GameManager::GetString("leaderboard_you");
        // The translated text decides where the numbers go. The first "%d" takes the rank and the
        // first "%s" the score; a text lacking either is shown without that number.
        if (size_t at = you.find("%d"); at != std::string::npos) you.replace(at, 2, std::to_string(page.you->rank));
        if (size_t at = you.find("%s"); at != std::string::npos) you.replace(at, 2, Amount(page.you->score));
    } else {
        you = GameManager::GetString("leaderboard_you_none");
    }
    SetText(_youText, you);
}
