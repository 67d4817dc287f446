/*
 * Builds a dialog of developer shortcuts and answers its buttons. The count rows and the level row
 * start empty; ShowText fills them from the player record each time the dialog is enabled and
 * again after a press that changes one of them. The talk preview walks through the lines with a
 * cursor, _type for the bunny kind and _no for the line within it: the two arrows move the cursor,
 * Preview draws the line it stands on, and the answer buttons read the same line again for their
 * reply. Deleting the save ends the game, and switching the touch areas loads the scene again.
 */
#include "game/debug/CheatModal.h"

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/debug/DebugManager.h"
#include "game/debug/ErrorModal.h"
#include "game/persistence/DataBank.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr glm::vec2 FRAME{680, 1100};
constexpr glm::vec2 BUTTON{190, 70};
// Kinds run from 0 to 19; both the talk cursor and the button that sets every bunny's status use
// this bound.
constexpr int CHARA_KINDS = 20;

// Dereferenced without a check, so the player record must exist before the dialog is opened or
// pressed.
PlayerData& Record() { return *PlayerData::Instance(); }

// A row of the dialog: the count on the left, its button on the right.
Text* CountRow(SceneObject* frame, const std::string& name, float y, const std::string& caption,
               std::function<void()> onClick) {
    // The text stays empty until ShowText writes it, so a new row also needs a line there.
    Text* text = Label(Node(name + "Text", frame, TOP, TOP, {300, 56}, {-100, y})->gameObject(), "", 28,
                       TextAnchor::MiddleLeft, INK);
    text->outlineColor = TEXT_WHITE;
    TextButton(name + "Button", frame, TOP, {190, y}, BUTTON, "button_blue", caption, std::move(onClick));
    return text;
}
}   // namespace

// The callbacks outlive this function, so they capture the dialog pointer by value. The rows lie
// 68 units apart, from -200 down to -540; a further row would run into the wide buttons at -625.
CheatModal* CheatModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, FRAME);
    auto* m = DialogKit::Attach<CheatModal>(shell);
    SetText(shell.title, "Cheat");
    SceneObject* f = shell.frame;
    m->_food0Text = CountRow(f, "Food0", -200, "+10", [m] { m->OnclickFood0(); });
    m->_food1Text = CountRow(f, "Food1", -268, "+10", [m] { m->OnclickFood1(); });
    m->_silverText = CountRow(f, "Silver", -336, "+100000", [m] { m->OnclickSilver(); });
    m->_goldText = CountRow(f, "Gold", -404, "+1000", [m] { m->OnclickGold(); });
    m->_moonText = CountRow(f, "Moon", -472, "+1000", [m] { m->OnclickMoonCoin(); });
    m->_lvText = CountRow(f, "Lv", -540, "Lv +1", [m] { m->OnclickLvup(); });

    // Capturing by reference is fine here because the helper is only called while Build runs; the
    // handlers passed through it hold their own copies.
    auto wide = [&](const char* name, glm::vec2 at, const char* caption, const char* sprite, std::function<void()> on) {
        return TextButton(name, f, TOP, at, BUTTON, sprite, caption, std::move(on));
    };
    wide("AlphaButton", {-205, -625}, "Touch areas", "button_green", [m] { m->OnclickAlpha(); });
    wide("AllCharaButton", {0, -625}, "All bunnies", "button_green", [m] { m->OnclickAllChara(); });
    // The manager is looked up at the press, not now: DebugTools builds this dialog before it adds
    // the DebugManager.
    wide("LvupTestButton", {205, -625}, "Lv-up test", "button_green", [] {
        if (auto* debug = DebugManager::InstanceOrNull()) debug->OnClickTestButton();
    });
    wide("TalkReverseButton", {-205, -705}, "< Talk", "button_orange", [m] { m->OnClickTalkReverse(); });
    wide("TalkButton", {205, -705}, "Talk >", "button_orange", [m] { m->OnClickTalk(); });
    wide("ErrorTestButton", {0, -705}, "Message", "button_gray", [] { ErrorModal::Show("A message for the developer."); });
    wide("DeleteButton", {0, -1035}, "Delete save", "button_pink", [m] { m->OnclickDelete(); });

    // The talk preview: the balloon and the two answers under it.
    m->_talkBalloon = Node("TalkBalloon", f, TOP, TOP, {560, 120}, {0, -790})->gameObject();
    Picture(m->_talkBalloon, "frame_panel", true)->raycastTarget = false;
    m->_talkText = Paragraph(Inset("Text", m->_talkBalloon, 16, 16, 8, 8)->gameObject(), "", 26, TextAnchor::MiddleCenter);
    m->_selectButton1 = IconButton("TalkSelect1", f, TOP, {-90, -950}, 84, "usagi_talk_emo_heart",
                                   [m] { m->OnClickTalkSelect1(); });
    m->_selectButton2 = IconButton("TalkSelect2", f, TOP, {90, -950}, 84, "usagi_talk_emo_heart",
                                   [m] { m->OnClickTalkSelect2(); });
    return m;
}

void CheatModal::OpenCheat() { gameObject()->SetActive(true); }

void CheatModal::OnEnable() {
    SetShown(_talkBalloon, false);
    SetShown(_selectButton1, false);
    SetShown(_selectButton2, false);
    _no = -1;
    _type = 0;
    Modal::OnEnable();
    Log::Line("cheat +++++++++");
    ShowText();
}

void CheatModal::ShowText() {
    PlayerData& r = Record();
    SetText(_silverText, "シルバー x " + std::to_string(r.GetSilver()));
    SetText(_goldText, "ゴールド x " + std::to_string(r.GetGold()));
    SetText(_moonText, "月 x " + std::to_string(r.GetMoonCoin()));
    SetText(_food0Text, GameManager::GetString("food_0") + " x" + std::to_string(r.GetFoodNum(0)));
    SetText(_food1Text, GameManager::GetString("food_1") + " x" + std::to_string(r.GetFoodNum(1)));
    SetText(_lvText, "Lv " + std::to_string(r.GetLevel()));
}

void CheatModal::OnclickFood0() {
    Record().AddFoodNum(0, 10);
    ShowText();
}

void CheatModal::OnclickFood1() {
    Record().AddFoodNum(1, 10);
    ShowText();
}

// Unlike food, which is added to the record directly, the three currencies go through the game
// manager. Without one, the press only redraws the counts.
void CheatModal::OnclickSilver() {
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowSilver(100000, 1);
    ShowText();
}

void CheatModal::OnclickGold() {
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowGold(1000, 1);
    ShowText();
}

void CheatModal::OnclickMoonCoin() {
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowMoonCoin(1000, 1);
    ShowText();
}

void CheatModal::OnclickLvup() {
    PlayerData& r = Record();
    // Passes just the experience still lacking: with 120 needed and 45 held, 75 is added.
    r.AddExp(r.GetNextLvExp() - r._exp);
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->ShowExp();
    ShowText();
}

void CheatModal::OnclickAlpha() {
    PlayerData& r = Record();
    // Flips between 0 and 50; any other stored value also goes to 0. The record is saved before
    // the active scene is loaded again under its own name.
    r.SetButtonAlpha(r.ButtonAlpha() == 0 ? 50 : 0);
    r.Save();
    SceneManager::LoadScene(SceneManager::GetActiveScene().GetName());
}

void CheatModal::OnclickDelete() {
    const std::string path = DataBank::Open().SaveFilePath("player");
    Log::Line("fullpath " + path);
    std::error_code ec;
    // The error_code overload reports a failure without throwing, so a save that is missing or
    // cannot be removed does not stop the quit below.
    std::filesystem::remove(path, ec);
    // Quitting must not write the record back.
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->SetSkipSave(true);
    Engine::RequestQuit();
}

void CheatModal::OnclickAllChara() {
    // No ShowText is needed after this, since none of the rows shows a bunny's status.
    for (int i = 0; i < CHARA_KINDS; ++i) Record().SetCharaStatus(i, 2);
}

void CheatModal::OnClickTalk() {
    if (++_no >= TALK_LINES) _no = 0, _type = (_type + 1) % CHARA_KINDS;
    Preview();
}

void CheatModal::OnClickTalkReverse() {
    // Adding CHARA_KINDS - 1 steps back one kind without a negative remainder: kind 0 gives 19 %
    // 20 = 19, where -1 % 20 would be -1 in C++.
    if (--_no < 0) _no = TALK_LINES - 1, _type = (_type + CHARA_KINDS - 1) % CHARA_KINDS;
    Preview();
}

// An empty image1 marks a line without answers. Such a line hides both buttons and returns early,
// leaving their old sprites, which the next line with answers replaces.
void CheatModal::Preview() {
    Log::Line("type " + std::to_string(_type) + " no " + std::to_string(_no));
    const TalkString line = GameManager::GetTalkString(_type, _no);
    Log::Line(line.image1.empty() ? "TalkNotSelectStart" : "TalkSelectStart");
    // The voice depends on the kind alone; the second argument stays 0 whichever line is shown.
    AudioManager::PlayVoice(AudioManager::VoiceKey(_type, 0));
    SetShown(_talkBalloon, true);
    SetText(_talkText, line.talk);
    const bool answers = !line.image1.empty();
    SetShown(_selectButton1, answers);
    SetShown(_selectButton2, answers);
    if (!answers) return;
    if (auto* a = _selectButton1->GetComponent<Image>()) a->SetSprite("SpriteAtlas", "usagi_talk_emo_" + line.image1);
    if (auto* b = _selectButton2->GetComponent<Image>()) b->SetSprite("SpriteAtlas", "usagi_talk_emo_" + line.image2);
}

// Fetches the line again from _type and _no, which still name the line on show because only the
// arrows and reopening move them. Both buttons then hide, so a line is answered once until an
// arrow brings up another.
void CheatModal::OnClickTalkSelect1() {
    SetText(_talkText, GameManager::GetTalkString(_type, _no).a1);
    SetShown(_selectButton1, false);
    SetShown(_selectButton2, false);
}

void CheatModal::OnClickTalkSelect2() {
    AudioManager::PlaySe("click", -1);
    SetText(_talkText, GameManager::GetTalkString(_type, _no).a2);
    SetShown(_selectButton1, false);
    SetShown(_selectButton2, false);
}
