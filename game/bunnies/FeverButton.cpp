#include "game/bunnies/FeverButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/FeverResultModal.h"
#include "game/camera/CameraManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RepeatScale.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr int READY_AFTER = Config::FEVER_TIME + Config::FEVER_WAIT_TIME;   // 3610 s after the start
constexpr float FEVER_SECONDS = float(Config::FEVER_TIME);
constexpr float BLINK_MIN = 10.0f, BLINK_SPREAD = 30.0f;
constexpr glm::vec4 RING = Rgb(255, 120, 150);
constexpr glm::vec4 RING_BG = Rgb(120, 90, 80);
constexpr glm::vec4 TAP_TEXT = Rgb(255, 236, 120);

SceneObject* Group(const char* name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 at) {
    return Node(name, parent, anchor, pivot, size, at)->gameObject();
}

Image* Dot(const char* name, SceneObject* parent, glm::vec2 at, glm::vec2 size, const char* sprite) {
    Image* image = Picture(Group(name, parent, CENTER, CENTER, size, at), sprite);
    image->color = INK;
    image->raycastTarget = false;
    return image;
}
}   // namespace

FeverButton* FeverButton::Build(SceneObject* button) {
    auto* fever = button->AddComponent<FeverButton>();
    const glm::vec2 size = RectTransform::Of(button)->sizeDelta;

    // Sparkles round the heart while the fever runs.
    fever->_particle = Group("Particle", button, CENTER, CENTER, size, {0, 0});
    const glm::vec2 corners[] = {{-0.42f, 0.4f}, {0.44f, 0.3f}, {-0.36f, -0.42f}, {0.4f, -0.4f}};
    for (int i = 0; i < 4; ++i) {
        Image* kira = Decal("Kira" + std::to_string(i), fever->_particle, CENTER, corners[i] * size,
                            size.x * (i % 2 ? 0.3f : 0.4f), "kira");
        kira->GetSceneObject()->AddComponent<RepeatScale>();
    }
    fever->_particle->SetActive(false);

    // A face on the heart: open eyes, and the closed ones of a blink over them.
    SceneObject* open = Group("OpenEyes", button, CENTER, CENTER, size, {0, 0});
    Dot("Left", open, {-0.13f * size.x, 0.06f * size.y}, {10, 13}, "button_round");
    Dot("Right", open, {0.13f * size.x, 0.06f * size.y}, {10, 13}, "button_round");
    fever->_eyesImage = Group("EyesImage", button, CENTER, CENTER, size, {0, 0});
    Dot("Left", fever->_eyesImage, {-0.13f * size.x, 0.04f * size.y}, {15, 4}, "");
    Dot("Right", fever->_eyesImage, {0.13f * size.x, 0.04f * size.y}, {15, 4}, "");
    fever->_eyesImage->SetActive(false);

    // The countdown under the button: the ring of seconds left, the taps so far.
    fever->_feverImage = Group("FeverImage", button, BOTTOM_LEFT, TOP_LEFT, {250, 116}, {-6, -4});
    Picture(fever->_feverImage, "toast_bg", true)->raycastTarget = false;
    fever->_feverSecImage = Group("FeverSecImage", fever->_feverImage, LEFT, LEFT, {96, 96}, {10, 0});
    Image* ringBg = Picture(fever->_feverSecImage, "button_round");
    ringBg->color = RING_BG;
    ringBg->raycastTarget = false;
    fever->_timerImage = Picture(Inset("TimerImage", fever->_feverSecImage, 4, 4, 4, 4)->gameObject(), "button_round");
    fever->_timerImage->color = RING;
    fever->_timerImage->raycastTarget = false;
    fever->_timerImage->type = Image::Type::Filled;
    fever->_timerImage->fillMethod = Image::FillMethod::Radial360;
    fever->_timerImage->fillOrigin = Image::RADIAL_TOP;
    fever->_secText = Label(Inset("SecText", fever->_feverSecImage, 8, 8, 8, 8)->gameObject(), "", 48,
                            TextAnchor::MiddleCenter);
    fever->_tapText = Label(Node("TapText", fever->_feverImage, TOP_RIGHT, TOP_RIGHT, {134, 62}, {-10, -8})->gameObject(),
                            "", 52, TextAnchor::MiddleCenter, TAP_TEXT);
    fever->_getText = Label(
        Node("GetText", fever->_feverImage, BOTTOM_RIGHT, BOTTOM_RIGHT, {134, 40}, {-10, 8})->gameObject(), "", 28,
        TextAnchor::MiddleCenter);
    fever->_feverImage->SetActive(false);

    // "Ready" under the button while a fever may start; it and the wait keep to the button's left
    // edge, so they stay on the screen.
    fever->_feverTextImage = Group("FeverTextImage", button, BOTTOM_LEFT, TOP_LEFT, {176, 50}, {-6, 4});
    Picture(fever->_feverTextImage, "button_orange", true)->raycastTarget = false;
    Text* ready = Label(Inset("Label", fever->_feverTextImage, 8, 8, 4, 6)->gameObject(), "", 30, TextAnchor::MiddleCenter);
    LocalizedText::Bind(ready, "fever_ready");
    ready->raycastTarget = false;
    fever->_feverTextImage->SetActive(false);

    // The wait, "58:35", under the button.
    SceneObject* wait = Group("WaitTime", button, BOTTOM_LEFT, TOP_LEFT, {150, 48}, {-6, 4});
    Picture(wait, "toast_bg", true)->raycastTarget = false;
    fever->_waitMinText = Label(Node("WaitMinText", wait, CENTER, RIGHT, {64, 44}, {-6, 0})->gameObject(), "", 32,
                                TextAnchor::MiddleRight);
    fever->_waitSecText = Label(Node("WaitSecText", wait, CENTER, LEFT, {70, 44}, {-6, 0})->gameObject(), "", 32,
                                TextAnchor::MiddleLeft);
    wait->SetActive(false);

    fever->_modal = FeverResultModal::Build();
    if (Button* b = button->GetComponent<Button>()) b->onClick.AddListener([fever] { fever->OnClick(); });
    return fever;
}

void FeverButton::Start() {
    _button = GetComponent<Button>();
    if (_getText) _getText->text = GameManager::GetString("tap_get");
}

void FeverButton::Update() {
    PlayerData* record = PlayerData::Instance();
    CameraManager* camera = CameraManager::InstanceOrNull();
    const int t = record->GetFeverTime();
    const bool running = record->IsFeverTime();
    const bool ready = !running && record->IsReadyFeverTime();

    // The seconds left come from the clock, not from summed frame times: a frame that comes late
    // (the game was away, or restarted) shows what is really left, and never less than nothing.
    const int64_t endMs = (int64_t(UnixTime::Now()) - t + Config::FEVER_TIME) * 1000;
    _feverTime = running ? std::clamp(float(endMs - DeviceClock::NowUtcMs()) / 1000.0f, 0.0f, FEVER_SECONDS) : 0.0f;

    // A fever this button did not start (the game was restarted in it) gets the fever's screen too.
    if (running && !_feverScreen) {
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOffFever();
    }
    _feverScreen = running;
    if (!running && record->IsFeverResultDue()) ShowResult();

    if (_feverImage) _feverImage->SetActive(running);
    if (_feverTextImage) _feverTextImage->SetActive(ready);
    if (_particle) _particle->SetActive(running);
    // Bright while a fever runs or may start, dimmed while waiting (a press then does nothing).
    if (_button) _button->interactable = ready || running;
    if (running) {
        if (_timerImage) _timerImage->fillAmount = _feverTime / FEVER_SECONDS;
        if (_secText) _secText->text = std::to_string(int(std::ceil(_feverTime)));
        if (_tapText) _tapText->text = std::to_string(camera ? camera->GetFeverTapNum() : 0);
    }
    const std::string minutes = running || ready ? "" : GetWaitTimeMinString();
    const std::string seconds = running || ready ? "" : GetWaitTimeSecString();
    if (_waitMinText) {
        _waitMinText->text = minutes;
        _waitMinText->GetSceneObject()->GetParent()->SetActive(!minutes.empty());
    }
    if (_waitSecText) _waitSecText->text = seconds;

    _time -= Time::deltaTime;
    if (_time < 0.0f && _eyesImage) {
        _eyesImage->SetActive(true);
        Schedule("DisableEyes", BLINK_SECONDS, &FeverButton::DisableEyes);
        _time = BLINK_MIN + Random::Range(0.0f, BLINK_SPREAD);
    }
    if (_eyesImage) {
        if (SceneObject* open = GetSceneObject()->FindChild("OpenEyes")) open->SetActive(!_eyesImage->ActiveSelf());
    }
}

void FeverButton::DisableEyes() {
    if (_eyesImage) _eyesImage->SetActive(false);
}

void FeverButton::OnClick() {
    PlayerData* record = PlayerData::Instance();
    if (!record->IsReadyFeverTime()) return;
    AudioManager::PlayBgm("fever", false);
    Log::Line("start fever");
    CameraManager* camera = CameraManager::InstanceOrNull();
    if (camera) camera->ResetFeverTapNum();
    record->StartFeverTime();
    _feverTime = FEVER_SECONDS;
    _feverScreen = true;
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOffFever();
    if (camera) camera->ChangeSky();
}

// The wait is counted from the fever's start; a clock set back shows no more than the whole wait.
std::string FeverButton::GetWaitTimeMinString() const {
    PlayerData* record = PlayerData::Instance();
    if (record->IsFeverTime()) return "";
    const int w = std::clamp(READY_AFTER - record->GetFeverTime(), 0, READY_AFTER);
    return std::to_string(w / 60);
}

std::string FeverButton::GetWaitTimeSecString() const {
    PlayerData* record = PlayerData::Instance();
    if (record->IsReadyFeverTime()) return "";
    const int w = std::clamp(READY_AFTER - record->GetFeverTime(), 0, READY_AFTER);
    char text[8];
    std::snprintf(text, sizeof text, ":%02d", w % 60);
    return text;
}

// The fever is over and its result owed: the day's sky comes back and the result pays.
void FeverButton::ShowResult() {
    if (CameraManager* camera = CameraManager::InstanceOrNull()) camera->ChangeSky();
    if (!_modal) {
        PlayerData::Instance()->FeverResultPaid();
        return;
    }
    if (_modal->IsShown()) _modal->Close(true);
    _modal->GetSceneObject()->SetActive(true);
}
