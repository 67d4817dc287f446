// The bunny's talk: the camera comes round in front of it, it says one of its lines in a speech
// balloon (sometimes with two picture answers), and the talk ends in hearts.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/Player.h"
#include "game/core/AppUtil.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float TALK_FOV = 40.0f;      // the talk camera's view: the bunny and its balloon
constexpr float CAMERA_MOVE = 2.0f;    // seconds before the line shows
constexpr float CAMERA_AHEAD = 9.0f;   // the talk camera stands this far in front of the bunny
constexpr float CAMERA_RAISE = 1.5f;
constexpr float LOOK_RAISE = 2.0f;                      // it looks at this height over the bunny
// TalkCameraMove sets the main shot to the lower value, and TalkEndCameraMove raises it to the
// higher one to bring the view back.
constexpr int PRIORITY_UNDER = 8, PRIORITY_OVER = 11;   // the main shot under / over the talk shot
constexpr float END_WAIT = 2.0f, BLEND_BACK_CHECK = 0.1f;
constexpr glm::vec2 TALK_BALLOON_SIZE{580, 200}, TALK_BALLOON_AT{0, 215};
constexpr float ANSWER_SIZE = 132.0f;
constexpr glm::vec2 ANSWER1_AT{-215, 30}, ANSWER2_AT{215, 30};

const std::string ANSWER_PREFIX = "usagi_talk_emo_";

// Kind 3 gives "o_03_0". Sixteen bytes hold the result for any int: the longest number has 11
// characters, which with the four around it and the closing null fills the buffer exactly.
std::string Voice(int kind) {
    char name[16];
    std::snprintf(name, sizeof name, "o_%02d_0", kind);
    return name;
}
}   // namespace

// Every part is built hidden and stays so until a line starts. The balloon's text is empty here,
// and the yes and no pictures are only a first filling: TalkSelectStart puts in the pictures of
// the line that was drawn.
void CharaFollowUIController::BuildTalkParts() {
    SceneObject* o = gameObject();
    _talkBalloon = Node("TalkBalloon", o, CENTER, BOTTOM, TALK_BALLOON_SIZE, TALK_BALLOON_AT)->gameObject();
    Picture(_talkBalloon, "balloon_talk", true)->raycastTarget = false;
    _talkText = Paragraph(Inset("TalkText", _talkBalloon, 34, 34, 24, 44)->gameObject(), "", 34, TextAnchor::MiddleCenter);
    _talkText->raycastTarget = false;
    _talkBalloon->SetActive(false);
    _selectButton1 = IconButton("SelectButton1", o, CENTER, ANSWER1_AT, ANSWER_SIZE, ANSWER_PREFIX + "yes",
                                Bound(&CharaFollowUIController::OnClickTalkSelect1));
    _selectButton2 = IconButton("SelectButton2", o, CENTER, ANSWER2_AT, ANSWER_SIZE, ANSWER_PREFIX + "no",
                                Bound(&CharaFollowUIController::OnClickTalkSelect2));
    _selectButton1->SetActive(false);
    _selectButton2->SetActive(false);
}

void CharaFollowUIController::TalkCameraMove() {
    // The cheap refusals come first because StartTalk takes hold of the bunny. Once it has
    // succeeded the talk must run through to TalkEnd, whose EndStroke is its counterpart.
    if (!PlayerData::Instance()->IsTutorialEnd() || _talkFlg) return;
    Player* p = GetPlayer();
    GameManager* gm = GameManager::InstanceOrNull();
    if (!p || !gm || !p->StartTalk()) return;   // a stroke, present or talk holds it already
    if (Mode() == CameraState::TARGET) TargetOff();
    _talkFlg = true;
    _talkResult = false;
    UIManager* ui = UIManager::InstanceOrNull();
    if (ui) ui->UIButtonOff();
    NonActive();
    if (ui) {
        ui->MoveCharaUi2Canvas(gameObject());
        ui->CharaUIOff();
    }

    // The talk shot in front of the bunny; the main shot holds the present view, under it, so
    // that raising it at the end blends the view back to where it was.
    SceneObject* bunny = p->GetSceneObject();
    const glm::vec3 at = bunny->GetPosition();
    // The camera is raised along the world's y, while the point it looks at lies along the bunny's
    // own up. A bunny standing upright at the origin and facing (0, 0, 1) is filmed from (0, 1.5,
    // 9) towards (0, 2, 0).
    gm->SetOneShotVCameraPosition(at + CAMERA_AHEAD * bunny->Forward() + glm::vec3(0, CAMERA_RAISE, 0));
    gm->LookAtOneShotVCamera(at + LOOK_RAISE * bunny->Up());
    gm->SetTargetOneShotCamera(bunny);
    if (VirtualCamera* talkShot = gm->_oneShotVCamera) {
        talkShot->lookAtOffset = LOOK_RAISE * bunny->Up();
        talkShot->fieldOfView = TALK_FOV;
    }
    // The main shot copies position, rotation and field of view before either shot is enabled. It
    // must be taken now, since the view starts to move once the talk shot leads.
    if (Camera* camera = Camera::main()) {
        gm->SetPositionMainVCamera(camera->GetSceneObject()->GetPosition());
        gm->SetRotationMainVCamera(camera->GetSceneObject()->GetRotation());
        gm->SetFovMainVCamera(camera->fieldOfView);
    }
    gm->EnableMainVCamera(true);
    gm->EnableOneShotVCamera(true);
    gm->SetPriorityMainVCamera(PRIORITY_UNDER);
    SetSeeThroughSubject(bunny);

    // The number is drawn once and kept in _talkNo, so the line, its answer pictures and the reply
    // all come from the same entry. An entry whose first picture is empty is a plain line without
    // answers.
    _talkNo = Random::Range(0, Config::MAX_TALK_SIZE);
    const bool plain = GameManager::GetTalkString(p->charaType, _talkNo).image1.empty();
    Schedule("TalkLine", CAMERA_MOVE,
             plain ? &CharaFollowUIController::TalkNotSelectStart : &CharaFollowUIController::TalkSelectStart);
}

// A plain line needs no answer, so its timer starts at once. The talk goes on when the timer runs
// out or at a touch, whichever comes first.
void CharaFollowUIController::TalkNotSelectStart() {
    Log::Line("TalkNotSelectStart");
    const int kind = GetCharaType();
    const std::string voice = Voice(kind);
    Log::Line("voice " + voice);
    AudioManager::PlayVoice(voice);
    SetShown(_talkBalloon, true);
    SetText(_talkText, GameManager::GetTalkString(kind, _talkNo).talk);
    Schedule("WaitTalk", _waitTalkTime, &CharaFollowUIController::WaitTalk);
}

// No timer is started here: the talk stays on this line until one of the two buttons is tapped,
// and TalkAnswer then starts the wait.
void CharaFollowUIController::TalkSelectStart() {
    Log::Line("TalkSelectStart");
    const int kind = GetCharaType();
    const TalkString line = GameManager::GetTalkString(kind, _talkNo);
    const std::string voice = Voice(kind);
    Log::Line("voice " + voice);
    AudioManager::PlayVoice(voice);
    SetShown(_talkBalloon, true);
    SetText(_talkText, line.talk);
    for (auto [button, picture] : {std::pair{_selectButton1, line.image1}, std::pair{_selectButton2, line.image2}}) {
        if (!button) continue;
        if (Image* image = button->GetComponent<Image>()) image->SetSprite(UIManager::ATLAS, ANSWER_PREFIX + picture);
        button->SetActive(true);
    }
}

// The reply takes the place of the line in the same balloon. Hiding the buttons does more than
// clear the view: AdvanceTalkOnTouch ignores touches while the first one is active, so from here a
// touch can skip the reply.
void CharaFollowUIController::TalkAnswer(bool first) {
    AudioManager::PlaySe("click", -1);
    const TalkString line = GameManager::GetTalkString(GetCharaType(), _talkNo);
    SetText(_talkText, first ? line.a1 : line.a2);
    SetShown(_selectButton1, false);
    SetShown(_selectButton2, false);
    Schedule("WaitTalk", _waitTalkTime, &CharaFollowUIController::WaitTalk);
}

void CharaFollowUIController::OnClickTalkSelect1() { TalkAnswer(true); }
void CharaFollowUIController::OnClickTalkSelect2() { TalkAnswer(false); }

void CharaFollowUIController::WaitTalk() { TalkStart(); }

// A touch while a line or a reply is shown moves on; while the answers wait it does nothing.
void CharaFollowUIController::AdvanceTalkOnTouch() {
    // The visible balloon is the sign that there is something to skip. It is still hidden while
    // the camera moves in, and TalkResult hides it again before the hearts, so touches in those
    // stretches do nothing.
    if (!_talkFlg || !_talkBalloon || !_talkBalloon->ActiveSelf()) return;
    if (_selectButton1 && _selectButton1->ActiveSelf()) return;
    if (AppUtil::GetTouch() == TouchInfo::Began) TalkStart();
}

// Both the timer and a touch end up here. Whichever is first sets _talkResult, and the other then
// returns without a second reward.
void CharaFollowUIController::TalkStart() {
    if (!_talkFlg || _talkResult) return;   // the hearts are paid once
    _talkResult = true;
    // After a touch the timer is still pending. Left alone, a long one could outlast this talk and
    // cut short the next.
    Cancel("WaitTalk");
    StartRoutine(TalkResult());
}

// Pays the reward and plays it out in steps. From the hiding of the balloon to the scheduling of
// the camera's return it takes 1.7 seconds, or 3.7 when the heart level changes; END_WAIT then
// adds 2 more.
Routine CharaFollowUIController::TalkResult() {
    PlayerData* record = PlayerData::Instance();
    const int kind = GetCharaType();
    // With a plus number of 2 a talk gives 3 hearts, or 12 when the balloon type is 2. That type
    // is reset before the first wait, so the larger reward is used up by this talk.
    int num = record->GetPlusNum(kind) + 1;
    if (record->GetBalloonType(kind) == 2) {
        record->ResetBalloonType(kind);
        num = record->GetPlusNum(kind) + 10;
    }
    SetShown(_talkBalloon, false);
    co_await WaitSeconds{0.2f};
    SetShown(_heart, true);
    // The level is read before AddHeart and again after it. The first heart therefore shows the
    // old level, and the level-up part runs only if the two differ.
    const int lv = record->GetHeartLevel(kind);
    Log::Line("heart lv " + std::to_string(lv));
    SetHeartColor(lv);
    AudioManager::PlaySe("large_heart", -1);
    PulseHeart();
    co_await WaitSeconds{1.0f};
    record->AddHeart(kind, num);
    record->AddCommunicationNum(kind);
    record->AddMood(kind, num);
    const int nextLv = record->GetHeartLevel(kind);
    SetShown(_heart, false);
    Log::Line("ShowNumText 2");
    ShowNumText(num);
    co_await WaitSeconds{0.5f};
    if (nextLv != lv) {
        SetShown(_heart, true);
        LevelUpPulse(nextLv);
        HeartEffect();
        co_await WaitSeconds{1.0f};
        SetShown(_heart, false);
        co_await WaitSeconds{1.0f};
    }
    Schedule("TalkEndCameraMove", END_WAIT, &CharaFollowUIController::TalkEndCameraMove);
}

// Raising the main shot over the talk shot starts the blend back to the view saved in
// TalkCameraMove. Both shots stay enabled for it, and TalkEnd looks a second later whether it has
// finished.
void CharaFollowUIController::TalkEndCameraMove() {
    GameManager* gm = GameManager::InstanceOrNull();
    if (gm) gm->EnableTouchScreen(false);
    SetShown(_talkBalloon, false);
    if (gm) gm->SetPriorityMainVCamera(PRIORITY_OVER);
    Schedule("TalkEnd", 1.0f, &CharaFollowUIController::TalkEnd);
}

void CharaFollowUIController::TalkEnd() {
    // Switching the shots off mid-blend would leave the camera halfway: wait for the view to be
    // back where the talk found it.
    Camera* camera = Camera::main();
    CameraBrain* brain = camera ? camera->GetComponent<CameraBrain>() : nullptr;
    // Each check that finds a blend running books another one 0.1 seconds later. Without a camera
    // or a brain there is no blend to wait for, and the talk closes at once.
    if (brain && brain->IsBlending()) {
        Schedule("TalkEnd", BLEND_BACK_CHECK, &CharaFollowUIController::TalkEnd);
        return;
    }
    // This stands after the early return, so the repeated checks do not count the same talk
    // several times.
    PlayerData::Instance()->AddDailyMissionValue(4, 1);
    SetSeeThroughSubject(nullptr);
    CharaUIOn();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
    if (GameManager* gm = GameManager::InstanceOrNull()) {
        gm->EnableMainVCamera(false);
        gm->EnableOneShotVCamera(false);
    }
    if (Player* p = GetPlayer()) p->EndStroke();
    // The flags are cleared last. Until then TalkCameraMove refuses a new talk, and a late call of
    // TalkStart finds _talkResult still set.
    _talkFlg = false;
    _talkResult = false;
}
