#include "game/bunnies/CharaFollowUIController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaDetailModal.h"
#include "game/bunnies/Player.h"
#include "game/bunnies/PresentModal.h"
#include "game/camera/CameraManager.h"
#include "game/camera/SCCameraCoverTransparent.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TapImage.h"
#include "game/ui/TapNumText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
GameManager* Game() { return GameManager::InstanceOrNull(); }
UIManager* Ui() { return UIManager::InstanceOrNull(); }
void ChangeCameraButtonImage() {
    if (UIManager* ui = Ui()) ui->ChangeCameraButtonImage();
}
}   // namespace

CameraState CharaFollowUIController::Mode() {
    GameManager* gm = Game();
    return gm ? gm->cameraState : CameraState::ROTATE;
}

void CharaFollowUIController::SetMode(CameraState mode) {
    if (GameManager* gm = Game()) gm->cameraState = mode;
}

// The see-through cover keeps what stands between the camera and its subject transparent (none:
// everything whole again).
void CharaFollowUIController::SetSeeThroughSubject(SceneObject* subject) { SCCameraCoverTransparent::SetSubject(subject); }

std::function<void()> CharaFollowUIController::Bound(void (CharaFollowUIController::*call)()) {
    Handle<CharaFollowUIController> self = GetHandle<CharaFollowUIController>();
    return [self, call] {
        if (auto* u = self.Get()) (u->*call)();
    };
}

namespace {
// The action buttons: an arc over the bunny, canvas units at scale 1.
constexpr float ACTION_SIZE = 106.0f;
constexpr glm::vec2 STROKE_AT{-168, 50}, TARGET_AT{-100, 168}, DETAIL_AT{0, 210}, SPEAK_AT{100, 168}, PRESENT_AT{168, 50};
constexpr glm::vec2 BALLOON_SIZE{136, 128}, BALLOON_AT{0, 120};
constexpr glm::vec2 HEART_SIZE{170, 170}, HEART_AT{0, 150};
constexpr glm::vec2 HEART_EFFECT_LEFT{-50, -50}, HEART_EFFECT_RIGHT{50, -50};
constexpr float HAND2_ABOVE = 50.0f;   // the stroking hand sits this far over the finger (pixels)

glm::vec4 Colour(glm::u8vec4 c) { return glm::vec4(c) / 255.0f; }
}   // namespace

// ------------------------------------------------------------------------------ building

CharaFollowUIController* CharaFollowUIController::Spawn(SceneObject* parent) {
    RectTransform* rect = Node(NAME, parent, BOTTOM_LEFT, CENTER, SIZE, OFF_SCREEN);
    SceneObject* o = rect->gameObject();
    o->SetAsLastSibling();
    auto* ui = o->AddComponent<CharaFollowUIController>();
    ui->myRectTfm = rect;
    Picture(o, "button_round");   // the touch surface, as plain as the player set the buttons to be
    Handle<CharaFollowUIController> self = ui->GetHandle<CharaFollowUIController>();
    auto* touch = o->AddComponent<EventTrigger>();
    touch->onPointerDown.AddListener([self](const PointerEventData&) {
        if (auto* u = self.Get()) u->OnEnter();
    });
    touch->onPointerUp.AddListener([self](const PointerEventData&) {
        if (auto* u = self.Get()) u->OnExit();
    });
    touch->onDrag.AddListener([self](const PointerEventData& d) {
        if (auto* u = self.Get()) u->Moved(d.position);
    });
    auto bind = [ui](void (CharaFollowUIController::*call)()) { return ui->Bound(call); };

    Image* balloon = Picture(Node("Balloon", o, CENTER, CENTER, BALLOON_SIZE, BALLOON_AT)->gameObject(), "balloon_hungry");
    balloon->raycastTarget = false;
    balloon->preserveAspect = true;
    ui->_balloonImage = balloon;
    balloon->gameObject()->SetActive(false);

    Image* move = Picture(Node("MoveImage", o, CENTER, CENTER, {100, 100}, BALLOON_AT)->gameObject(), "icon_player_move");
    move->raycastTarget = false;
    ui->_moveImage = move;
    move->gameObject()->SetActive(false);

    ui->_label = Label(Node("Label", o, CENTER, CENTER, {320, 52}, {0, -88})->gameObject(), "", 36,
                       TextAnchor::MiddleCenter);
    ui->_label->raycastTarget = false;

    // Stroking: the hint hand, the hand under the finger, the progress bar.
    ui->hand = Picture(Node("Hand", o, CENTER, CENTER, {110, 110}, {64, -20})->gameObject(), "hand");
    ui->hand->raycastTarget = false;
    ui->hand->gameObject()->SetActive(false);
    ui->hand2 = Picture(Node("Hand2", o, CENTER, CENTER, {110, 110}, {0, 0})->gameObject(), "hand");
    ui->hand2->raycastTarget = false;
    ui->hand2->gameObject()->SetActive(false);
    ui->_bar_bg = Node("BarBg", o, CENTER, CENTER, {230, 34}, {0, -170})->gameObject();
    Picture(ui->_bar_bg, "bar_bg", true)->raycastTarget = false;
    ui->_bar = Picture(Inset("Bar", ui->_bar_bg, 5, 5, 5, 5)->gameObject(), "bar_fill", true);
    ui->_bar->raycastTarget = false;
    ui->_bar->type = Image::Type::Filled;
    ui->_bar->fillMethod = Image::FillMethod::Horizontal;
    ui->_bar->fillAmount = 0.0f;
    ui->_bar_bg->SetActive(false);

    // The big heart of the heart animations, tinted with the heart level's colour.
    ui->_heart = Node("Heart", o, CENTER, CENTER, HEART_SIZE, HEART_AT)->gameObject();
    ui->_heartImage = Picture(Inset("HeartImage", ui->_heart, 0, 0, 0, 0)->gameObject(), "heart");
    ui->_heartImage->raycastTarget = false;
    ui->_heart->SetActive(false);

    // The action buttons; the stroking button's being shown means they are open.
    ui->_strokingButton = DiscButton(UIManager::STROKING_BUTTON_NAME, o, CENTER, STROKE_AT, ACTION_SIZE, "hand",
                                     bind(&CharaFollowUIController::StrokingMode));
    ui->_targetButton = DiscButton("targetButton", o, CENTER, TARGET_AT, ACTION_SIZE, "icon_centering",
                                   bind(&CharaFollowUIController::TagetMode));
    ui->_detailButton = DiscButton("detailButton", o, CENTER, DETAIL_AT, ACTION_SIZE, "bunny_face",
                                   bind(&CharaFollowUIController::OpenDetail));
    ui->_speakButton = DiscButton("speakButton", o, CENTER, SPEAK_AT, ACTION_SIZE, "usagi_talk_emo_music",
                                  bind(&CharaFollowUIController::TalkCameraMove));
    ui->_presentButton = DiscButton("presentButton", o, CENTER, PRESENT_AT, ACTION_SIZE, "icon_food",
                                    bind(&CharaFollowUIController::Present));
    for (SceneObject* b : {ui->_strokingButton, ui->_targetButton, ui->_detailButton, ui->_speakButton, ui->_presentButton})
        b->SetActive(false);
    ui->_targetOffButton = IconButton("targetOffButton", o, CENTER, {150, -122}, 76, "button_close",
                                      bind(&CharaFollowUIController::TargetOff));
    ui->_targetOffButton->SetActive(false);

    ui->BuildTalkParts();
    return ui;
}

CharaFollowUIController* CharaFollowUIController::CreateFor(Player* player, SceneObject* parent) {
    UIManager* screen = Ui();
    if (!parent && screen) parent = screen->_charaUICanvas;
    if (!player || !parent) return nullptr;
    CharaFollowUIController* ui = Spawn(parent);
    ui->gameObject()->SetTag(TAG);   // how the tutorial finds a bunny to point at
    ui->SetTarget(player->GetSceneObject());
    player->SetUI(ui, ui->gameObject());
    return ui;
}

void CharaFollowUIController::Start() {
    if (UIManager* ui = Ui()) ui->AddCharaUI(gameObject());
    if (Image* surface = GetComponent<Image>())
        surface->color = {1, 1, 1, float(PlayerData::Instance()->ButtonAlpha()) / 255.0f};
}

void CharaFollowUIController::SetTarget(SceneObject* obj) {
    _target = obj ? obj->GetHandle() : Handle<SceneObject>();
    _targetRenderer = {};
    if (!obj) return;
    // The body: under the model's child the piece of the same name, else the child "body".
    MeshRenderer* body = nullptr;
    if (Player* p = obj->GetComponent<Player>()) {
        const std::string model = p->GetPlayerModelName();
        if (SceneObject* child = obj->FindChild(model))
            if (SceneObject* piece = child->FindChild(model)) body = piece->GetComponent<MeshRenderer>();
    }
    if (!body)
        if (SceneObject* child = obj->FindChild("body")) body = child->GetComponent<MeshRenderer>();
    if (!body) body = obj->GetComponentInChildren<MeshRenderer>(true);
    if (body) _targetRenderer = body->GetHandle<MeshRenderer>();
}

Player* CharaFollowUIController::GetPlayer() const {
    SceneObject* target = _target.Get();
    return target ? target->GetComponent<Player>() : nullptr;
}

int CharaFollowUIController::GetCharaType() const {
    Player* p = GetPlayer();
    return p ? p->charaType : -1;
}

bool CharaFollowUIController::IsButtonsOpen() const { return _strokingButton && _strokingButton->ActiveSelf(); }

// ------------------------------------------------------------------------------ every frame

float CharaFollowUIController::Scale() const {
    Player* p = GetPlayer();
    if ((p && p->_status == Player::Status::STOP) || Mode() == CameraState::ANIMATION) return CLOSE_SCALE;
    Camera* camera = Camera::main();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    UIManager* ui = Ui();
    const float height = ui ? ui->GetCanvasSize().y : 1280.0f;
    return (fov / -40.0f + 2.1f) * (height / 1280.0f);
}

bool CharaFollowUIController::Place() {
    if (!myRectTfm) return false;
    const float s = Scale();
    if (gameObject()->localScale.x != s) gameObject()->localScale = glm::vec3(s);
    Camera* camera = Camera::main();
    SceneObject* target = _target.Get();
    MeshRenderer* body = _targetRenderer.Get();
    if (camera && target && body && body->IsVisibleFrom(*camera)) {
        const glm::vec3 fromCamera = target->GetPosition() - camera->GetSceneObject()->GetPosition();
        const bool near = glm::dot(fromCamera, fromCamera) < _maxVisibleDistance && camera->fieldOfView < 60.0f;
        if (Mode() == CameraState::PLAYER_MOVE || near) {
            SceneObject* balloon = target->FindChild("Empty/balloon");
            const glm::vec3 anchor = balloon ? balloon->GetPosition() : target->GetPosition() + offset;
            const glm::vec3 screen = camera->WorldToScreenPoint(anchor);
            if (screen.z > 0) {
                myRectTfm->SetScreenPosition({screen.x, screen.y});
                myRectTfm->anchoredPosition.y -= PLACE_DROP * s;
                return true;
            }
        }
    }
    myRectTfm->anchoredPosition = OFF_SCREEN;
    return false;
}

void CharaFollowUIController::ShowBalloon(const std::string& sprite) {
    if (!_balloonImage) return;
    _balloonImage->SetSprite(UIManager::ATLAS, sprite);
    _balloonImage->gameObject()->SetActive(true);
}

void CharaFollowUIController::DisableBalloonImage() { SetShown(_balloonImage, false); }

void CharaFollowUIController::Update() {
    Player* p = GetPlayer();
    if (!p) return;
    PlayerData* record = PlayerData::Instance();
    GameManager* gm = Game();
    const CameraState mode = Mode();

    if (_label) {
        if (!record->IsShowName()) {
            SetShown(_label, false);
        } else {
            SetShown(_label, p->_status != Player::Status::STROKING && p->_status != Player::Status::PRE_STROKE);
            if (p->_status != Player::Status::WAIT) _label->text = p->GetPlayerlName();
        }
    }
    Place();

    auto longPress = [&] {
        if (!_isTap) return;
        _time += Time::deltaTime;
        // A talk holds the bunny: its touches advance the talk, they open no buttons.
        if (_time > LONG_PRESS && mode != CameraState::STROKING && mode != CameraState::ANIMATION && !_talkFlg) OnTap();
    };

    if (!record->IsTutorialEnd()) {
        const int state = record->GetTutorialState();
        if (state == TUTORIAL_LONG_PRESS) longPress();
        else if (state >= 97 && state <= 109) ShowBalloon(_hungrySprite);
        else if (state >= 110) DisableBalloonImage();
        return;
    }

    AdvanceTalkOnTouch();
    if (mode == CameraState::PLAYER_MOVE) {
        SetShown(_moveImage, true);
        DisableBalloonImage();
    } else {
        longPress();
        SetShown(_moveImage, false);
    }
    if (mode != CameraState::STROKING && mode != CameraState::ANIMATION) {
        SetShown(hand, false);
        SetShown(hand2, false);
        const int bt = record->GetBalloonType(p->charaType);
        const bool hungry = p->isHungry();
        if ((_moveImage && _moveImage->gameObject()->ActiveSelf()) || _talkFlg || IsButtonsOpen() || (bt == 0 && !hungry))
            DisableBalloonImage();
        else if (hungry) ShowBalloon(_hungrySprite);
        else if (p->_status != Player::Status::EAT && bt > 0)
            ShowBalloon(bt == 1 ? _strokingSprite : bt == 2 ? _speakSprite : _presentSprite);
    }
    SetShown(_targetOffButton, mode == CameraState::TARGET && gm && gm->_cameraTarget.Get() == _target.Get());
}

// ------------------------------------------------------------------------------ touches

void CharaFollowUIController::OnTap() {
    Log::Line(gameObject()->GetName() + " がクリックされた!");
    if (IsButtonsOpen()) {
        NonActive();
    } else {
        for (SceneObject* b : {_strokingButton, _targetButton, _detailButton, _speakButton, _presentButton})
            SetShown(b, true);
        PlayerData* record = PlayerData::Instance();
        if (record->GetTutorialState() == TUTORIAL_LONG_PRESS) {
            record->AddTutorialState();
        } else {
            if (UIManager* ui = Ui()) ui->CharaButtonOff();
            Schedule("NonActive", BUTTONS_OPEN, &CharaFollowUIController::NonActive);
        }
    }
    OnExit();
}

void CharaFollowUIController::NonActive() {
    Cancel("NonActive");
    if (UIManager* ui = Ui()) ui->CharaButtonOn();
    for (SceneObject* b : {_strokingButton, _targetButton, _detailButton, _speakButton, _presentButton}) SetShown(b, false);
    DisableBalloonImage();
}

void CharaFollowUIController::OnEnter() {
    Player* p = GetPlayer();
    if (!p) return;
    PlayerData* record = PlayerData::Instance();
    const CameraState mode = Mode();
    const int bt = record->GetBalloonType(p->charaType);
    const bool hungry = p->isHungry();
    Log::Line("onenter camerastate=" + std::to_string(int(mode)) + " balloon=" + std::to_string(bt) +
              " hungry=" + (hungry ? "True" : "False"));
    // A want is answered once: while a stroke, present or talk holds the bunny its balloon is
    // no new request.
    const bool wantAnswered = mode != CameraState::PLAYER_MOVE && !hungry && !p->IsHeld();
    if (bt == 3 && wantAnswered) {
        record->AddRabitHopeTotalNum();
        Present();
    } else if (bt == 2 && wantAnswered) {
        record->AddRabitHopeTotalNum();
        TalkCameraMove();
    } else if (bt == 1 && wantAnswered && mode != CameraState::STROKING) {
        record->AddRabitHopeTotalNum();
        StrokingMode();
    } else if (mode == CameraState::STROKING && p->_status == Player::Status::PRE_STROKE) {
        p->BeginStroking();
        SetShown(hand2, true);
        SetShown(hand, false);
        SetShown(_bar_bg, true);
        _handCount = 0;
    } else {
        if (mode == CameraState::PLAYER_MOVE) p->RunAnimation();
        Log::Line("###7");
        _isTap = true;
    }
}

void CharaFollowUIController::OnExit() {
    Player* p = GetPlayer();
    if (!p) return;
    const CameraState mode = Mode();
    Log::Line("cameraState" + std::to_string(int(mode)) + " status " + std::to_string(int(p->_status)));
    if (mode != CameraState::STROKING) {
        _time = 0;
        _isTap = false;
        TapCommunication();
        return;
    }
    if (_handCount <= STROKE_DRAGS || p->_status != Player::Status::STROKING) return;   // keep stroking
    SetMode(CameraState::ANIMATION);
    SetShown(_bar_bg, false);
    PlayerData* record = PlayerData::Instance();
    const int kind = p->charaType;
    int num = record->GetPlusNum(kind) + 1;
    if (record->GetBalloonType(kind) == 1) {
        record->ResetBalloonType(kind);
        num = record->GetPlusNum(kind) + 20;
    }
    if (record->GetTutorialState() == TUTORIAL_STROKE_HEART) {
        Log::Line("tutorial addheart");
        record->AddTutorialState();
        num = TUTORIAL_HEART;
    }
    record->AddDailyMissionValue(5, 1);
    StartHeartAnimation(num);
    Schedule("StartVoice", 1.5f, &CharaFollowUIController::StartVoice);
}

void CharaFollowUIController::Moved(glm::vec2 pointer) {
    Player* p = GetPlayer();
    if (!p) return;
    const CameraState mode = Mode();
    if (mode != CameraState::STROKING || p->_status != Player::Status::STROKING) {
        if (mode != CameraState::PLAYER_MOVE) {
            _time = 0;
            _isTap = false;
        }
        return;
    }
    if (_handCount % 3 == 0) AudioManager::PlaySe("stroking", -1);
    if (Camera* camera = Camera::main()) {
        SceneObject* bunny = p->GetSceneObject();
        const glm::vec3 eye = camera->GetSceneObject()->GetPosition();
        const glm::vec3 at = bunny->GetPosition();
        if (glm::distance(glm::vec2(eye.x, eye.z), glm::vec2(at.x, at.z)) > 1e-3f) bunny->LookAt({eye.x, at.y, eye.z});
    }
    if (hand2) RectTransform::Of(hand2->gameObject())->SetScreenPosition({pointer.x, pointer.y - HAND2_ABOVE});
    ++_handCount;
    if (_bar) _bar->fillAmount = std::min(1.0f, float(_handCount) / float(STROKE_DRAGS));
    if (_handCount > STROKE_DRAGS) {
        SetShown(hand, false);
        SetShown(hand2, false);
    }
}

void CharaFollowUIController::TapCommunication() {
    Player* p = GetPlayer();
    PlayerData* record = PlayerData::Instance();
    const CameraState mode = Mode();
    if (!p || !record->IsTutorialEnd() || IsButtonsOpen() || p->_status == Player::Status::STOP ||
        mode == CameraState::ANIMATION || mode == CameraState::PLAYER_MOVE)
        return;
    Log::Line("TapCommunication " + std::to_string(int(mode)) + " plyer " + std::to_string(int(p->_status)));
    const int kind = p->charaType;
    const int lv = record->GetHeartLevel(kind);
    ShowNumText(1);
    record->AddHeart(kind, 1);
    const int nextLv = record->GetHeartLevel(kind);
    record->AddMood(kind, 1);
    if (nextLv != lv) StartRoutine(LvupHeartEffect(lv, nextLv));
}

// ------------------------------------------------------------------------------ stroking, presents

void CharaFollowUIController::ZoomTo(float fov) {
    Camera* camera = Camera::main();
    if (!camera) return;
    Tweens::Float([camera] { return camera->fieldOfView; }, [camera](float f) { camera->fieldOfView = f; }, fov, FOV_TWEEN,
                  camera->GetSceneObject());
}

// The close-up of a stroke or a present: the camera turns to the bunny and zooms in, every other
// overlay and the main buttons go.
void CharaFollowUIController::FocusOnBunny(CameraState mode) {
    GameManager* gm = Game();
    UIManager* ui = Ui();
    _prevCameraState = Mode();
    if (gm) gm->_cameraTarget = _target;
    SetMode(mode);
    SetSeeThroughSubject(_target.Get());
    ChangeCameraButtonImage();
    if (Camera* camera = Camera::main()) _prevFov = camera->fieldOfView;
    ZoomTo(STROKE_FOV);
    if (ui) ui->UIButtonOff();
    if (CameraManager* cameras = CameraManager::InstanceOrNull()) cameras->ResetTargetCamera();
}

void CharaFollowUIController::StrokingMode() {
    Player* p = GetPlayer();
    if (!p || !p->StartStroke()) return;   // a stroke, present or talk holds it already
    PlayerData* record = PlayerData::Instance();
    if (record->GetTutorialState() == TUTORIAL_STROKE) record->AddTutorialState();
    if (Mode() == CameraState::TARGET) TargetOff();
    if (UIManager* ui = Ui()) {
        ui->MoveCharaUi2Canvas(gameObject());
        ui->CharaUIOff();
    }
    Log::Line("ミニボタン2 がクリックされた!" + std::to_string(p->charaType));
    DisableBalloonImage();
    SetShown(hand, true);
    NonActive();
    _handCount = 0;
    if (_bar) _bar->fillAmount = 0.0f;
    FocusOnBunny(CameraState::STROKING);
}

void CharaFollowUIController::EndStroking() {
    SetSeeThroughSubject(nullptr);
    SetMode(_prevCameraState);
    Log::Line("onexit camerastate " + std::to_string(int(_prevCameraState)));
    Schedule("CharaUIOn", 1.0f, &CharaFollowUIController::CharaUIOn);
    ChangeCameraButtonImage();
    if (Player* p = GetPlayer()) p->EndStroke();
    _prevFov = std::clamp(_prevFov, CameraManager::MIN_FOV, CameraManager::MAX_FOV);
    ZoomTo(_prevFov);
}

void CharaFollowUIController::CharaUIOn() {
    if (UIManager* ui = Ui()) {
        ui->MoveCharaUiCanvas(gameObject());
        ui->CharaUIOn();
    }
}

void CharaFollowUIController::Present() {
    Player* p = GetPlayer();
    if (!p || !PlayerData::Instance()->IsTutorialEnd()) return;
    auto* modal = DialogKit::Find<PresentModal>(PresentModal::NAME);
    if (!modal) return;
    if (!p->StartPresent()) return;   // a stroke, present or talk holds it already
    if (Mode() == CameraState::TARGET) TargetOff();
    NonActive();
    modal->_target = GetHandle<CharaFollowUIController>();
    modal->gameObject()->SetActive(true);
}

void CharaFollowUIController::Happy(int num) {
    Player* p = GetPlayer();
    if (!p) return;
    PlayerData::Instance()->AddDailyMissionValue(6, 1);
    if (UIManager* ui = Ui()) {
        ui->MoveCharaUi2Canvas(gameObject());
        ui->CharaUIOff();
    }
    if (Camera* camera = Camera::main()) {
        const glm::vec3 eye = camera->GetSceneObject()->GetPosition();
        const glm::vec3 at = p->GetSceneObject()->GetPosition();
        if (glm::distance(glm::vec2(eye.x, eye.z), glm::vec2(at.x, at.z)) > 1e-3f)
            p->GetSceneObject()->LookAt({eye.x, at.y, eye.z});
    }
    NonActive();
    ShowBalloon(_joySprite);   // up until the big heart comes
    FocusOnBunny(CameraState::ANIMATION);
    StartHeartAnimation(num);
    Schedule("StartVoice", 1.5f, &CharaFollowUIController::StartVoice);
}

// ------------------------------------------------------------------------------ camera follow

void CharaFollowUIController::TagetMode() {
    if (!PlayerData::Instance()->IsTutorialEnd()) return;
    GameManager* gm = Game();
    if (!gm) return;
    if (gm->cameraState == CameraState::TARGET) {
        if (gm->_cameraTarget.Get() != _target.Get()) {
            gm->_cameraTarget = _target;
            SetSeeThroughSubject(_target.Get());
        }
        NonActive();
        return;
    }
    gm->_cameraTarget = _target;
    SetSeeThroughSubject(_target.Get());
    _prevCaemeraState = gm->cameraState;
    gm->cameraState = CameraState::TARGET;
    ChangeCameraButtonImage();
    NonActive();
}

void CharaFollowUIController::TargetOff() {
    SetSeeThroughSubject(nullptr);
    SetMode(_prevCaemeraState);
    ChangeCameraButtonImage();
}

void CharaFollowUIController::OpenDetail() {
    if (!PlayerData::Instance()->IsTutorialEnd()) return;
    NonActive();
    CharaDetailModal::OpenFor(GetCharaType(), nullptr);
}

// ------------------------------------------------------------------------------ hearts

void CharaFollowUIController::ShowNumText(int num) {
    Log::Line("ShowNumText");
    AudioManager::PlaySe("heart", -1);
    PlayerData::Instance()->AddExp(num);
    if (GameManager* gm = Game()) gm->ShowExp();
    if (!myRectTfm) return;
    TapNumText* pop = TapNumText::Spawn(gameObject()->GetParent(), *myRectTfm, NUM_TEXT_OFFSET);
    pop->SetText("+" + std::to_string(num), TapNumText::ImageType::Heart);
}

void CharaFollowUIController::SetHeartColor(int lv) {
    if (_heartImage) _heartImage->color = Colour(GameManager::GetHeartColor(lv));
}

// Two quick beats of the big heart.
void CharaFollowUIController::PulseHeart() {
    if (!_heartImage) return;
    SceneObject* h = _heartImage->gameObject();
    Tweens::Kill(h);
    h->localScale = glm::vec3(1.0f);
    Tweens::Sequence(h)
        .Append(Tweens::Scale(h, {1.2f, 1.1f, 1.1f}, 0.2f))
        .Append(Tweens::Scale(h, {1.0f, 1.0f, 1.0f}, 0.2f))
        .SetLoops(2);
}

// The heart swells and takes the colour of the new level halfway.
void CharaFollowUIController::LevelUpPulse(int nextLv) {
    if (!_heartImage) return;
    SceneObject* h = _heartImage->gameObject();
    Tweens::Kill(h);
    h->localScale = glm::vec3(1.0f);
    Handle<CharaFollowUIController> self = GetHandle<CharaFollowUIController>();
    Tweens::Sequence(h)
        .Append(Tweens::Scale(h, 1.5f, 0.5f))
        .Append(Tweens::Scale(h, 1.0f, 0.5f).SetEase(Ease::InOutBack))
        .InsertCallback(0.5f, [self, nextLv] {
            if (auto* u = self.Get()) u->SetHeartColor(nextLv);
        });
}

void CharaFollowUIController::StartHeartAnimation(int num) {
    // One at a time: a second one would pay twice and end the close-up twice.
    if (_heartAnimating) return;
    _heartAnimating = true;
    StartRoutine(HeartAnimation(num));
}

Routine CharaFollowUIController::HeartAnimation(int num) {
    co_await WaitSeconds{1.0f};
    DisableBalloonImage();
    const int kind = GetCharaType();
    PlayerData* record = PlayerData::Instance();
    AudioManager::PlaySe("large_heart", -1);
    SetShown(_heart, true);
    PulseHeart();
    const int lv = record->GetHeartLevel(kind);
    Log::Line("heart lv " + std::to_string(lv));
    SetHeartColor(lv);
    co_await WaitSeconds{1.0f};
    record->AddMood(kind, num);
    record->AddHeart(kind, num);
    record->AddCommunicationNum(kind);
    const int nextLv = record->GetHeartLevel(kind);
    co_await WaitSeconds{1.0f};
    SetShown(_heart, false);
    Log::Line("ShowNumText 1");
    ShowNumText(num);
    co_await WaitSeconds{1.0f};
    if (nextLv != lv) {
        SetShown(_heart, true);
        LevelUpPulse(nextLv);
        co_await WaitSeconds{0.5f};
        HeartEffect();
        co_await WaitSeconds{1.0f};
        SetShown(_heart, false);
    }
    _heartAnimating = false;
    if (UIManager* ui = Ui()) ui->UIButtonOn();
    EndStroking();
}

Routine CharaFollowUIController::LvupHeartEffect(int lv, int nextLv) {
    SetShown(_heart, true);
    SetHeartColor(lv);
    LevelUpPulse(nextLv);
    HeartEffect();
    co_await WaitSeconds{1.1f};
    if (!_heartAnimating) SetShown(_heart, false);
}

void CharaFollowUIController::HeartEffect() { StartRoutine(HeartEffectRoutine()); }

Routine CharaFollowUIController::HeartEffectRoutine() {
    AudioManager::PlaySe("heart_lvup", -1);
    for (int i = 0; i < HEART_EFFECT_PAIRS; ++i) {
        if (myRectTfm) {
            SceneObject* parent = gameObject()->GetParent();
            TapImage::Spawn(parent, *myRectTfm, HEART_EFFECT_LEFT);
            TapImage::Spawn(parent, *myRectTfm, HEART_EFFECT_RIGHT);
        }
        co_await WaitSeconds{HEART_EFFECT_GAP};
    }
}

void CharaFollowUIController::StartVoice() {
    char name[16];
    std::snprintf(name, sizeof name, "o_%02d_%d", GetCharaType(), Random::Range(1, 3));
    Log::Line(std::string("voice ") + name);
    AudioManager::PlayVoice(name);
}

// A hidden overlay stops its sequences (a dialog opened over a tap's level-up): the big heart
// goes with them, and the next heart animation may start.
void CharaFollowUIController::OnDisable() {
    SetShown(_heart, false);
    _heartAnimating = false;
}
