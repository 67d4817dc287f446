/*
 * Runs the visitor's on-screen overlay and the friendship attempt behind it. Spawn builds the
 * widgets hidden, SetTarget ties them to a visitor, and Update places them and reacts to the
 * shared HuntStatus kept in the GameManager. A tap on a happy visitor starts a coroutine that
 * plays the effects and then sets a status; Update waits for that status and a finished touch to
 * close the attempt. Hearts go into the player record before the bar shows them. The closing
 * methods end by making the visitor leave, which destroys the overlay, so nothing may use it
 * afterwards.
 */
#include "game/visitors/HuntCharaFollowUIController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/PlayerGenerator.h"
#include "game/core/AppUtil.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/visitors/PlayerHunt.h"
#include "game/visitors/UpChanceModal.h"

using namespace UiKit;

namespace {
using S = GameManager::HuntStatus;
constexpr int TUTORIAL_TAP_STEP = 88, TUTORIAL_LEAVE_STEP = 90;

GameManager* Game() { return GameManager::InstanceOrNull(); }
// Without a GameManager the status reads as ENTRY, which none of the branches in Update react to.
S Status() { return Game() ? Game()->GetHuntStatus() : S::ENTRY; }
void SetStatus(S s) {
    if (Game()) Game()->SetHuntStatus(s);
}
void SayToast(const std::string& key) {
    if (Game()) Game()->ShowToast(GameManager::GetString(key));
}

SceneObject* Balloon(const std::string& name, SceneObject* parent, const std::string& sprite, glm::vec2 size, glm::vec2 at) {
    SceneObject* o = Node(name, parent, TOP, BOTTOM, size, at)->gameObject();
    // Does not take touches, so that a balloon cannot block the tap area.
    Picture(o, sprite)->raycastTarget = false;
    o->SetActive(false);
    return o;
}
}   // namespace

HuntCharaFollowUIController* HuntCharaFollowUIController::Spawn(SceneObject* parent) {
    // Hung from the point over the visitor's head: the tap area covers its body, the balloons sit above.
    RectTransform* rect = Node(NAME, parent, BOTTOM_LEFT, TOP, {SIZE, SIZE}, OFF_SCREEN);
    SceneObject* o = rect->gameObject();
    o->SetAsLastSibling();
    auto* ui = o->AddComponent<HuntCharaFollowUIController>();
    ui->myRectTfm = rect;
    // The tap area over the visitor's body ("Button").
    SceneObject* button = Inset("Button", o, 0, 0, 0, 0)->gameObject();
    ui->_button = Picture(button, "button_round");
    button->AddComponent<Button>()->onClick.AddListener([ui] { ui->OnClick(); });

    ui->_happyImage = Balloon("HappyImage", o, "balloon_happy", {110, 110}, {40, -10});
    ui->_badImage = Balloon("BadImage", o, "balloon_bad", {110, 110}, {40, -10});
    ui->_hopeImage = Balloon("HopeImage", o, "balloon_hope", {120, 120}, {40, -10});

    // The heart bar: an empty heart filled from the bottom.
    ui->_heartImage = Node("HeartImage", o, TOP, BOTTOM, {120, 120}, {0, 0})->gameObject();
    Picture(ui->_heartImage, "heart_empty")->raycastTarget = false;
    SceneObject* fill = Inset("HeartPregres", ui->_heartImage, 0, 0, 0, 0)->gameObject();
    ui->_heartPregres = Picture(fill, "heart");
    // Vertical fill shows the lower part of the full heart over the empty one, in proportion to
    // fillAmount.
    ui->_heartPregres->type = Image::Type::Filled;
    ui->_heartPregres->fillMethod = Image::FillMethod::Vertical;
    ui->_heartPregres->fillAmount = 0;
    ui->_heartPregres->raycastTarget = false;
    ui->_heartImage->SetActive(false);

    ui->_balloonImage = Node("BalloonImage", o, TOP, BOTTOM, {300, 110}, {0, 10})->gameObject();
    Picture(ui->_balloonImage, "frame_panel", true)->raycastTarget = false;
    ui->_balloonText = Paragraph(Inset("BalloonText", ui->_balloonImage, 18, 18, 10, 24)->gameObject(), "", 26,
                                 TextAnchor::MiddleCenter);
    ui->_balloonImage->SetActive(false);

    // The full heart: a big heart that swells, with its filled bar.
    ui->_maxHeartImage = Node("MaxHeartImage", o, TOP, BOTTOM, {160, 160}, {0, 0})->gameObject();
    ui->_maxHeartInnerImage = Inset("MaxHeartInnerImage", ui->_maxHeartImage, 0, 0, 0, 0)->gameObject();
    Picture(ui->_maxHeartInnerImage, "heart_big")->raycastTarget = false;
    ui->_maxHeartPregres = Node("MaxHeartPregres", ui->_maxHeartImage, BOTTOM, TOP, {140, 24}, {0, 0})->gameObject();
    Picture(ui->_maxHeartPregres, "bar_fill", true)->raycastTarget = false;
    ui->_maxHeartImage->SetActive(false);
    return ui;
}

void HuntCharaFollowUIController::Start() {
    // The stored alpha is on a scale of 255, while the colour wants 0 to 1: 51 becomes 0.2.
    if (_button) _button->color = {1, 1, 1, float(PlayerData::Instance()->ButtonAlpha()) / 255.0f};
}

// Keeps handles and not pointers, because the visitor can be destroyed while the overlay still
// refers to it; users fetch the object anew and check it for null. The mesh at the known body path
// is preferred, and any other mesh below the visitor serves as the fallback.
void HuntCharaFollowUIController::SetTarget(SceneObject* obj, int charaType) {
    _target = obj ? obj->GetHandle() : Handle<SceneObject>();
    _charaType = charaType;
    MeshRenderer* renderer = nullptr;
    if (obj) {
        if (SceneObject* body = obj->FindChild("Armature/Hips/Body")) renderer = body->GetComponent<MeshRenderer>();
        if (!renderer) renderer = obj->GetComponentInChildren<MeshRenderer>(true);
    }
    _targetRenderer = renderer ? renderer->GetHandle<MeshRenderer>() : Handle<MeshRenderer>();
}

PlayerHunt* HuntCharaFollowUIController::Visitor() const {
    SceneObject* target = _target.Get();
    return target ? target->GetComponent<PlayerHunt>() : nullptr;
}

void HuntCharaFollowUIController::ShowHappyImage() { SetShown(_happyImage, true); }
void HuntCharaFollowUIController::DeleteHappyImage() { SetShown(_happyImage, false); }
bool HuntCharaFollowUIController::IsHappy() const { return _happyImage && _happyImage->ActiveSelf(); }

bool HuntCharaFollowUIController::Place() {
    if (!myRectTfm) return false;
    Camera* camera = Camera::main();
    SceneObject* target = _target.Get();
    MeshRenderer* renderer = _targetRenderer.Get();
    // Shown only in the stand view and while the body is in the camera's sight; a visitor without
    // a renderer counts as visible.
    if (camera && target && Game() && Game()->cameraState == CameraState::HUNT &&
        (!renderer || renderer->IsVisibleFrom(*camera))) {
        SceneObject* balloon = target->FindChild("Empty/balloon");
        const glm::vec3 screen = camera->WorldToScreenPoint((balloon ? balloon : target)->GetPosition());
        // A point behind the camera also projects to screen coordinates, so the depth has to be
        // positive.
        if (screen.z > 0) {
            myRectTfm->SetScreenPosition({screen.x, screen.y + BELOW_BALLOON});
            return true;
        }
    }
    // The overlay is parked off screen but stays active, so Update keeps running and can bring it
    // back.
    myRectTfm->anchoredPosition = OFF_SCREEN;
    return false;
}

void HuntCharaFollowUIController::Update() {
    const TouchInfo t = AppUtil::GetTouch();
    // Taken once for the whole frame: a status set further down is not acted on before the next
    // frame, so the touch that is handled now cannot also close the outcome it leads to.
    const S status = Status();
    if (t == TouchInfo::Ended && status == S::END) {
        if (Game()) Game()->EnableToastCoin(false);
        VCameraOn();
        // VCameraOn has made the visitor leave and the overlay with it, so Place must not run any
        // more.
        return;
    }
    if (t == TouchInfo::Ended && status == S::HOPE) {
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->OpenUpChaceModal();
    }
    if (status == S::HOPE_CANCEL) HopeCancel();
    // The status moves on to AFTER_HOPE before the routine starts; if it stayed at a PRE_ value,
    // every frame would start another routine and add points again. The three ways of asking
    // differ only in the range their points are drawn from.
    if (status == S::PRE_AFTER_HOPE_FOOD) SetStatus(S::AFTER_HOPE), StartRoutine(AfterHope(Random::Range(10, 41)));
    if (status == S::PRE_AFTER_HOPE_AD) SetStatus(S::AFTER_HOPE), StartRoutine(AfterHope(Random::Range(30, 71)));
    if (status == S::PRE_AFTER_HOPE_GOLD) SetStatus(S::AFTER_HOPE), StartRoutine(AfterHope(Random::Range(50, 71)));
    if (t == TouchInfo::Ended && status == S::BEFORE_NEW) {
        ShowNewBunnyModal();
        return;
    }
    Place();
}

void HuntCharaFollowUIController::CloseUp() {
    GameManager* game = Game();
    SceneObject* target = _target.Get();
    // With no visitor left the view stays as it is and the status does not become SPEAK.
    if (!game || !target) return;
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIOff();
    const glm::vec3 at = target->GetPosition();
    // For a visitor at (89, 0, 30) the camera goes to (89, 3.2, 20.9) and looks at (89, 0.8, 30).
    game->SetHuntSubCameraPosition(at + CLOSE_UP);
    if (game->_huntSubVCamera) game->_huntSubVCamera->GetSceneObject()->LookAt(at + glm::vec3(0, 0.8f, 0));
    game->EnableHuntSubVCamera(true);
    if (PlayerHunt* visitor = Visitor()) visitor->Speak();
    // From SPEAK on, ExecHunt puts off clearing the event and HuntButton does not leave the stand
    // view.
    SetStatus(S::SPEAK);
}

void HuntCharaFollowUIController::OnClick() {
    Log::Line("aaaaaaaa");
    // The happy balloon is the permission to start. It is hidden a few lines below, so further
    // taps do nothing until it is shown again.
    if (!IsHappy()) return;
    PlayerData* record = PlayerData::Instance();
    record->AddDailyMissionValue(2, 1);
    DeleteHappyImage();
    // Status 2 marks a kind that is already a friend: it skips the hearts and pays moon coins.
    if (record->GetCharaStatus(_charaType) == 2) {
        StartRoutine(HaveFriendEffect());
        return;
    }
    if (record->GetTutorialState() == TUTORIAL_TAP_STEP) record->AddTutorialState();
    SetShown(_heartImage, true);
    // Shows the hearts from earlier visits first, so 40 stored points start the bar at 0.4.
    if (_heartPregres) _heartPregres->fillAmount = float(record->GetHeart(_charaType)) / float(FRIEND_HEARTS);
    CloseUp();
    StartRoutine(ProgressBar());
}

// Adds one point per frame to the bar and touches only the picture, not the record. From 40 with
// 30 frames it runs from 0.41 to 0.70.
Routine HuntCharaFollowUIController::FillBar(int from, int frames) {
    for (int i = 1; i <= frames; ++i) {
        Log::Line("***** hunt progres");
        AudioManager::PlaySe("progress", -1);
        if (_heartPregres) _heartPregres->fillAmount = float(i + from) / float(FRIEND_HEARTS);
        co_await WaitFrame{};
    }
}

Routine HuntCharaFollowUIController::ProgressBar() {
    PlayerData* record = PlayerData::Instance();
    co_await WaitSeconds{1.0f};
    SayToast("hunt_text_" + std::to_string(Random::Range(0, 3)));
    // Read before AddHeart, so that the bar can climb from the old value although the record
    // already holds the new one.
    const int h0 = record->GetHeart(_charaType);
    record->AddHeart(_charaType, Config::DEFAULT_HUNT_HEART_NUM);
    record->Save();   // the points carry over to the next visit even if the game is stopped now
    co_await WaitSeconds{1.0f};
    co_await FillBar(h0, Config::DEFAULT_HUNT_HEART_NUM);
    co_await WaitSeconds{1.0f};
    // Compared with >= because a visit may carry the total past the limit and not land on it
    // exactly.
    if (record->GetHeart(_charaType) >= FRIEND_HEARTS) {
        co_await FriendEffect();
        co_return;
    }
    const int r = Random::Range(0, 10);
    // During the tutorial the attempt goes straight to END. Afterwards a draw of 4 or less makes
    // the visitor ask for more, and 5 or more ends it.
    if (!record->IsTutorialEnd() || r > 4) {
        SetStatus(S::END);
    } else {
        SayToast("hunt_text_hope");
        SetStatus(S::HOPE);
        SetShown(_heartImage, false);
        SetShown(_hopeImage, true);
    }
    if (Game()) Game()->EnableTouchScreen(true);
}

// The second helping after a request, with p points. It finishes as a friend or at END and does
// not lead to another request, so a visit has at most one.
Routine HuntCharaFollowUIController::AfterHope(int p) {
    PlayerData* record = PlayerData::Instance();
    SetShown(_heartImage, true);
    SetShown(_hopeImage, false);
    SayToast("upchance_afterhope");
    const int h0 = record->GetHeart(_charaType);
    record->AddHeart(_charaType, p);
    record->Save();
    co_await FillBar(h0, p);
    co_await WaitSeconds{1.0f};
    if (record->GetHeart(_charaType) >= FRIEND_HEARTS) {
        co_await FriendEffect();
        co_return;
    }
    SetStatus(S::END);
    if (Game()) Game()->EnableTouchScreen(true);
}

Routine HuntCharaFollowUIController::HaveFriendEffect() {
    CloseUp();
    co_await WaitSeconds{1.0f};
    SetShown(_balloonImage, true);
    SetText(_balloonText, GameManager::GetString("came"));
    AudioManager::PlaySe("gacha_duplicate", -1);
    if (Game()) Game()->ShowToastCoin(GameManager::GetString("gain_medal"), std::to_string(MOON_COINS));
    co_await WaitSeconds{1.0f};
    // The coins are paid here, a second after the toast announced them.
    if (Game()) Game()->ShowMoonCoin(MOON_COINS, 1);
    SetStatus(S::END);
    if (Game()) Game()->EnableTouchScreen(true);
}

Routine HuntCharaFollowUIController::FriendEffect() {
    SetShown(_heartImage, false);
    SetShown(_maxHeartImage, true);
    AudioManager::PlaySe("large_heart", -1);
    if (SceneObject* inner = _maxHeartInnerImage) {
        // Copied to a local so that the callback holds the bar and not the overlay itself.
        SceneObject* bar = _maxHeartPregres;
        // Two half-second steps, so the callback hides the bar after about one second, halfway
        // through the wait below.
        Tweens::Sequence(inner)
            .Append(Tweens::Scale(inner, 1.5f, 0.5f).SetEase(Ease::InOutBack))
            .Append(Tweens::Scale(inner, 1.0f, 0.5f).SetEase(Ease::InOutBack))
            .OnComplete([bar] {
                SetShown(bar, false);
                if (Game()) Game()->EnableToast(false);
            });
    }
    co_await WaitSeconds{2.0f};
    SetShown(_maxHeartImage, false);
    SetShown(_balloonImage, true);
    SetText(_balloonText, GameManager::GetString("upchance_friend"));
    co_await WaitSeconds{1.0f};
    // The new friend is not recorded yet; that happens in ShowNewBunnyModal, on the next finished
    // touch.
    SetStatus(S::BEFORE_NEW);
    if (Game()) Game()->EnableTouchScreen(true);
}

void HuntCharaFollowUIController::HopeCancel() {
    SayToast("upchance_sorry");
    // Leaves HOPE_CANCEL at once, so Update calls this a single time; the next finished touch then
    // says goodbye.
    SetStatus(S::END);
    if (Game()) Game()->EnableTouchScreen(true);
    SetShown(_badImage, true);
    SetShown(_heartImage, false);
    SetShown(_hopeImage, false);
}

// Static, so that ExecHunt can also call it when a visitor is removed in the middle of an attempt
// and there may be no overlay.
void HuntCharaFollowUIController::RestoreScreen() {
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIOn();
    if (GameManager* game = Game()) {
        game->EnableHuntSubVCamera(false);
        game->EnableTouchScreen(false);
        game->EnableToast(false);
        game->EnableToastCoin(false);
    }
}

void HuntCharaFollowUIController::VCameraOn() {
    SetShown(_badImage, false);
    RestoreScreen();
    PlayerData* record = PlayerData::Instance();
    // The stay is closed in the record and saved before the visitor is told to leave.
    record->ResetFoodTime(0);
    if (record->GetTutorialState() == TUTORIAL_LEAVE_STEP) record->AddTutorialState();
    record->Save();
    if (PlayerHunt* visitor = Visitor()) visitor->Leave();   // destroys this overlay
}

void HuntCharaFollowUIController::ShowNewBunnyModal() {
    RestoreScreen();
    PlayerData* record = PlayerData::Instance();
    const int kind = _charaType;
    record->ResetFoodTime(0);
    record->SetCharaStatus(kind, 2);   // saves
    if (Game()) Game()->ShowNewBunnyModal(kind);
    // With the field full the kind still becomes a friend, but it gets no grazing slot and no
    // bunny is created now.
    if (record->GetGrazingSize() < PlayerData::GetMaxGrazingSize(record->_lv)) {
        record->AddGrazing(kind);
        record->Save();   // the slot is kept even if the game stops before the next save
        if (PlayerGenerator* generator = PlayerGenerator::InstanceOrNull()) generator->Create(kind);
    }
    if (PlayerHunt* visitor = Visitor()) visitor->Delete();   // destroys this overlay
}
