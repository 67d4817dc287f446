/*
 * Builds the tutorial's overlay and cameras, then plays the step table one row at a time. Update
 * performs at most one action row per frame and advances the record, while wait rows stay put
 * until a timer or other game code advances it. Run copies a placing row into _place, and
 * LateUpdate works out the hole's position from that copy again each frame, so the hole keeps up
 * with moving targets long after its row has run. The finger and the long-press label then take
 * their position from the hole, which must therefore be placed first. Begin picks the step to
 * resume from, and Retire gives back the cameras, buttons and rotation.
 */
#include "game/core/TutorialManager.h"

#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/camera/CameraManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialCharaFollowUIController.h"
#include "game/farm/DevelopSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/TutorialModal.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/visitors/HuntButton.h"
#include "game/visitors/HuntCharaFollowUIController.h"
#include "game/visitors/PlayerHunt.h"

using namespace UiKit;

namespace {
constexpr glm::vec4 DARK_TINT{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
constexpr glm::vec2 LONG_TAP_OFFSET{0, -175};   // the long-press label, under the finger
constexpr int START_LAYER = 2;

PlayerData& Record() { return *PlayerData::Instance(); }

// Depth-first, each child before its own children; the root itself is not tested. If a name occurs
// twice, the one in the earlier branch wins.
SceneObject* FindDescendant(SceneObject* root, std::string_view name) {
    for (auto& child : root->Children()) {
        if (child->GetName() == name) return child.get();
        if (SceneObject* found = FindDescendant(child.get(), name)) return found;
    }
    return nullptr;
}

// "Dialog/Control": the control inside the dialog of that name; a bare name: any control.
RectTransform* FindControl(const char* path) {
    if (!path) return nullptr;
    // "DevelopSelectModal/FarmButton" splits at the first slash: FindChild gets the dialog, then
    // the control is searched for at any depth below it. A bare name is tried as a child of the
    // dialog container before the whole scene.
    const std::string_view p(path);
    SceneObject* o = nullptr;
    if (const size_t slash = p.find('/'); slash != std::string_view::npos) {
        SceneObject* container = DialogKit::Container();
        SceneObject* dialog = container ? container->FindChild(p.substr(0, slash)) : nullptr;
        // The same name on both sides, as in "X/X", means the dialog itself.
        if (p.substr(0, slash) == p.substr(slash + 1)) o = dialog;
        else if (dialog) o = FindDescendant(dialog, p.substr(slash + 1));
    } else if (SceneObject* container = DialogKit::Container(); container && container->FindChild(p)) {
        o = container->FindChild(p);
    } else {
        o = SceneObject::Find(p);
    }
    // A control that is inactive or not laid out yet counts as absent, because its position would
    // mean nothing. PlaceSpot then uses the row's fixed spot.
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    RectTransform* rt = o->GetComponent<RectTransform>();
    return rt && rt->IsLaidOut() ? rt : nullptr;
}

// The overlay of the farm (or placement marker) on the tile, else of the farm shown nearest the
// middle of the screen.
RectTransform* FarmOverlayOn(glm::ivec2 tile) {
    TileManager* tiles = TileManager::InstanceOrNull();
    if (!tiles) return nullptr;
    // An overlay on the requested tile wins outright, even when it is kept off screen; the search
    // below only serves when that tile has none.
    if (RectTransform* ui = tiles->FindTileOverlay(tile.x, tile.y)) return ui;
    const glm::vec2 middle = glm::vec2(float(Screen::width), float(Screen::height)) * 0.5f;
    PlayerData& record = Record();
    RectTransform* best = nullptr;
    float bestDistance = 0;
    for (int x = 0; x < Config::MAX_TILE_X; ++x)
        for (int z = 0; z < Config::MAX_TILE_Z; ++z)
            if (const std::optional<MapData> m = record.GetMapData(x, z); m && m->type == MapData::TYPE_FARM)
                if (RectTransform* ui = tiles->FindTileOverlay(x, z)) {
                    const glm::vec2 at = ui->GetScreenCenter();
                    if (at.x < 0 || at.y < 0 ||
                        (Screen::width > 0 && (at.x > float(Screen::width) || at.y > float(Screen::height))))
                        continue;   // kept off screen
                    const float d = glm::length(at - middle);
                    // The comma keeps both assignments under the if. With a strict comparison, the
                    // first farm found wins a tie.
                    if (!best || d < bestDistance) best = ui, bestDistance = d;
                }
    return best;
}

// Projects a world point and fails only without a camera or when the point is at or behind it,
// where the projection is meaningless. A point past the screen's edges still succeeds. On failure
// the output is left untouched, so callers must check the result.
bool OnScreen(const Camera* camera, glm::vec3 world, glm::vec2& screen) {
    if (!camera) return false;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0) return false;
    screen = {p.x, p.y};
    return true;
}

// The camera is created switched off; Begin and the HuntView action switch on the one they need,
// and MainCameraOn switches both off.
VirtualCamera* TutorialCamera(const char* name, glm::vec3 position, glm::vec3 lookAt, int priority) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(position);
    o->LookAt(lookAt);
    auto* vcam = o->AddComponent<VirtualCamera>();
    vcam->priority = priority;
    vcam->fieldOfView = 40.0f;
    o->SetActive(false);
    return vcam;
}
}   // namespace

// ------------------------------------------------------------------------------ building

TutorialManager* TutorialManager::Build() {
    // The dialogs have to exist before the DialogKit::Find calls below look them up.
    TutorialDialogs::Build();
    SceneObject* root = SceneObject::Create(NAME);
    // The root stays inactive until every reference is filled in, since the per-frame methods use
    // _mask, _maskImage and _fingerImage.
    root->SetActive(false);
    auto* manager = root->AddComponent<TutorialManager>();

    Canvas* canvas = Canvas::Create("TutorialCanvas", LAYER_BASE + START_LAYER);
    canvas->gameObject()->AddComponent<UICanvasInitializer>();
    manager->_mask = canvas->gameObject();
    manager->_maskCanvas = canvas;

    RectTransform* sheet = RectTransform::Create("Filter", manager->_mask);
    sheet->Stretch();
    manager->_filterImage = sheet->gameObject()->AddComponent<Spotlight>();
    manager->_maskImage = RectTransform::Create("Spotlight", manager->_mask);
    manager->_maskImage->Place(CENTER, {SPOT_SIZE, SPOT_SIZE});
    // The sheet takes its hole from this rect, so moving, scaling or hiding _maskImage is how the
    // code changes the hole. A row scale of 1.5 makes it 130 * 1.5 = 195 canvas units wide.
    manager->_filterImage->SetHole(manager->_maskImage);

    manager->_fingerImage = Node("Finger", manager->_mask, CENTER, CENTER, {96, 112}, FINGER_OFFSET);
    // The finger must not take the touches meant for what lies beneath it.
    Picture(manager->_fingerImage->gameObject(), "finger")->raycastTarget = false;
    SceneObject* label = Node("LongTap", manager->_mask, CENTER, CENTER, {420, 60}, LONG_TAP_OFFSET)->gameObject();
    LocalizedText::Bind(Label(label, "", 34, TextAnchor::MiddleCenter), "long_tap");
    manager->_longTapText = label;

    manager->_modal = DialogKit::Find<TutorialModal>(TutorialModal::NAME);
    manager->_endModal = DialogKit::Find<TutorialEndModal>(TutorialEndModal::NAME);
    manager->_pushModal = DialogKit::Find<PushConfirmModal>(PushConfirmModal::NAME);
    // The sub camera looks the tutorial bunny in the face; the main one shows the whole stand.
    manager->_subVCamera = TutorialCamera("TutorialSubVCamera", {87.2f, 3.0f, 23.2f}, {89.5f, 1.5f, 30.0f}, 25);
    manager->_mainVCamera = TutorialCamera("TutorialMainVCamera", {89.5f, 5.5f, 19.5f}, {89.5f, 1.0f, 28.5f}, 8);

    // HideSpot uses the hole, the finger and the sheet without null checks on the first two, so it
    // comes after all three are created.
    manager->HideSpot();
    manager->_longTapText->SetActive(false);
    manager->_mask->SetActive(false);   // shown when the tutorial begins
    root->SetActive(true);
    return manager;
}

// ------------------------------------------------------------------------------ interface

void TutorialManager::AddTutorialState() { Record().AddTutorialState(); }

// Runs from the CameraBack timer and again from Retire. The pose is reset only if one of the two
// cameras was live, so a later call with both already off leaves the player's view alone. IsLive
// is read before the camera is switched off.
void TutorialManager::MainCameraOn() {
    bool live = false;
    for (VirtualCamera* v : {_mainVCamera, _subVCamera})
        if (v && v->GetSceneObject()->ActiveSelf()) {
            live |= v->IsLive();
            v->GetSceneObject()->SetActive(false);
        }
    // With no virtual camera left the camera would stay at the stand: back to the island's view.
    if (live)
        if (SceneObject* camera = Camera::main() ? Camera::main()->GetSceneObject() : nullptr)
            if (auto* manager = camera->GetComponent<CameraManager>()) manager->SetStartPose();
}

// The record is asked as well, so this turns false as soon as the tutorial is over there, even
// before Update has called Retire.
bool TutorialManager::IsRunning() const { return _begun && !_finished && !Record().IsTutorialEnd(); }

bool TutorialManager::IsSpotlightShown() const {
    return IsRunning() && _mask && _mask->ActiveInHierarchy() && _filterImage && _filterImage->HasHole();
}

// Returns (0, 0) without a sheet, which is also a valid screen point: check IsSpotlightShown
// first.
glm::vec2 TutorialManager::SpotlightScreenCenter() const {
    return _filterImage ? _filterImage->HoleScreenCenter() : glm::vec2(0.0f);
}

bool TutorialManager::IsLongTapShown() const { return _longTapText && _longTapText->ActiveInHierarchy(); }

// ------------------------------------------------------------------------------ the frame

void TutorialManager::Update() {
    GameManager* gm = GameManager::InstanceOrNull();
    // Checked on each frame, not only at the start, so the steps also pause if the loading canvas
    // comes up again later.
    if (!gm || !gm->IsDoneLoading() || (gm->_loadingCanvas && gm->_loadingCanvas->ActiveSelf())) return;
    if (!_begun) Begin();
    // Begin itself sets _finished when the record's tutorial is already over.
    if (_finished) return;
    PlayerData& record = Record();
    const int step = record.GetTutorialState();
    if (step >= Config::TUTORIAL_END_NUM) {
        Retire();
        return;
    }
    if (step != _loggedStep) {
        Log::Line("PlayerData.Instance.GetTutorialState() " + std::to_string(step));
        _loggedStep = step;
    }
    if (_backToStand) BackToStand();
    const TutorialStep& row = TutorialSteps::At(step);
    // Run returns false while its target is missing, and the same row is tried again next frame.
    // Steps 21, 22 and 23 are all action rows, so they take three frames. The Finish row is left
    // out because Finish moves the record to its end itself; one more step here would overshoot
    // it.
    if (!row.wait && Run(step, row) && row.action != TutorialAction::Finish) record.AddTutorialState();
}

// Placing after Update lets the overlay use the row that was started this frame. The spot goes
// first because the finger copies its anchors and position.
void TutorialManager::LateUpdate() {
    if (!_begun || _finished) return;
    PlaceSpot();
    PlaceFinger();
}

void TutorialManager::Begin() {
    _begun = true;
    _safeAreaY = Screen::safeArea.y;
    PlayerData& record = Record();
    Log::Line("safearea===" + std::to_string(_safeAreaY));
    Log::Line("tutorialc " + std::to_string(record.GetTutorialState()));
    if (record.IsTutorialEnd()) {
        _finished = true;
        if (_mask) _mask->SetActive(false);
        GetSceneObject()->SetActive(false);
        return;
    }
    // The tutorial is held in portrait; Retire allows landscape again.
    Screen::autorotateToPortrait = true;
    Screen::autorotateToLandscapeLeft = false;
    Screen::autorotateToLandscapeRight = false;
    // The resume step can lie on either side of the recorded one: 5 goes back to the checkpoint at
    // 4, while 52 goes on to 53 because its row names that step.
    const int resume = TutorialSteps::ResumeStep(record.GetTutorialState());
    if (resume != record.GetTutorialState()) {
        Log::Line("tutorial resumes at " + std::to_string(resume) + " from " + std::to_string(record.GetTutorialState()));
        // Written straight into the record, since the target may be an earlier step and advancing
        // could not reach it.
        record._tutorialState = resume;
    }
    _mask->SetActive(true);
    SetDarkTint(false);
    // The tutorial bunny only stands at the stand while the tutorial still needs it.
    if (resume <= BUNNY_LAST_STEP) CreateBunny();
    // True only strictly between the two hunt button steps, when the player was in the stand view.
    // The flag is handled in Update, as the hunt button may not exist yet.
    _backToStand = resume > HuntButton::TUTORIAL_ENTER_STEP && resume < HuntButton::TUTORIAL_LEAVE_STEP;
    // Up to step 9 the view is on the tutorial bunny and the normal buttons are off. From step 10
    // on, the HuntView row sets up its own camera and buttons.
    if (resume <= 9) {
        if (_subVCamera) _subVCamera->GetSceneObject()->SetActive(true);
        if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOff();
    }
}

// The stand view is where the visit's steps point; a game restarted during the visit opens it
// again the way the hunt button does.
void TutorialManager::BackToStand() {
    GameManager* gm = GameManager::InstanceOrNull();
    HuntButton* hunt = HuntButton::InstanceOrNull();
    // The flag stays set here, so Update tries again next frame.
    if (!gm || !hunt) return;
    _backToStand = false;
    // The visit's spotlights expect the action group open, as it was when the stand was entered.
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->OpenCharaGroup();
    // The same button also leaves the stand, so clicking it when the view is already open would
    // close it.
    if (gm->cameraState != CameraState::HUNT) hunt->OnClick();
}

// Tells whether a row's target exists yet. Control and HuntButton fall under the default: a
// control has a fixed spot to fall back on, and the hunt button's place is computed from a
// recorded position.
bool TutorialManager::TargetReady(const TutorialStep& row) const {
    switch (row.place) {
        case TutorialPlace::TutorialBunny: return _overlay.Get() != nullptr;
        case TutorialPlace::FirstCharaUI: return SceneObject::FindWithTag("CharaUI") != nullptr;
        case TutorialPlace::Visitor: {
            glm::vec2 screen;
            SceneObject* visitor = SceneObject::FindWithTag("Hunt_0");
            // The tutorial bunny carries the "Hunt_0" tag too, so it has to be ruled out as the
            // visitor.
            return visitor && visitor != _bunny.Get() && OnScreen(Camera::main(), visitor->GetPosition(), screen);
        }
        case TutorialPlace::FarmOverlay: return FarmOverlayOn(row.tile) != nullptr;
        case TutorialPlace::WorldPoint: return Camera::main() != nullptr;
        default: return true;
    }
}

bool TutorialManager::Run(int step, const TutorialStep& row) {
    // Nothing may happen before this check. A row can be retried for many frames, and its sound,
    // dialog and timer must start just once.
    if (!TargetReady(row)) return false;
    // The record is kept at each checkpoint, so a quit resumes here.
    if (row.checkpoint && step > 0 && row.action != TutorialAction::Finish) Record().Save();
    if (row.click) AudioManager::PlaySe("click", -1);
    if (row.layer > 0) SetLayer(row.layer);
    // A row is a set of changes: a negative mask, tint, spotShown, finger, longTap or dialog
    // leaves that part as earlier rows set it.
    if (row.mask >= 0) _mask->SetActive(row.mask == 1);
    if (row.place == TutorialPlace::Hide) HideSpot();
    // Comes after HideSpot, which resets the tint and would otherwise undo the row's own.
    if (row.tint >= 0) SetDarkTint(row.tint == 1);
    if (row.place == TutorialPlace::Raise) {
        _raise += row.position;
        _maskImage->gameObject()->localScale = row.scale;
    } else if (row.place != TutorialPlace::Keep && row.place != TutorialPlace::Hide) {
        // The whole row is copied because the following wait rows carry no placement, yet the hole
        // has to keep following this one.
        _place = row;
        _raise = glm::vec2(0.0f);
        _maskImage->gameObject()->localScale = row.scale;
        _maskImage->gameObject()->SetActive(true);
    }
    // Comes after the placement, which shows the hole, so that the row has the last word.
    if (row.spotShown >= 0) _maskImage->gameObject()->SetActive(row.spotShown == 1);
    if (row.finger >= 0) _fingerImage->gameObject()->SetActive(row.finger == 1);
    if (row.longTap >= 0) _longTapText->SetActive(row.longTap == 1);
    if (row.dialog >= 0 && _modal) _modal->Open(row.dialog);
    // The timer is meant to end the wait row that follows, not this one. Row 0 sets 1 second,
    // Update moves on to step 1 at once, and the timer then takes 1 to 2.
    if (row.timer > 0) Schedule("AddTutorialState", row.timer, &TutorialManager::AddTutorialState);
    PlaceSpot();
    DoAction(row.action);
    return true;
}

void TutorialManager::DoAction(TutorialAction action) {
    GameManager* gm = GameManager::InstanceOrNull();
    UIManager* ui = UIManager::InstanceOrNull();
    switch (action) {
        case TutorialAction::None: break;
        case TutorialAction::HuntView:
            if (_mainVCamera) {
                _mainVCamera->priority = 8;
                _mainVCamera->GetSceneObject()->SetActive(true);
            }
            if (ui) ui->HuntMode(true);
            if (gm) gm->cameraState = CameraState::HUNT;
            break;
        // Row 13 starts its own 2 second timer a frame later, so the view leaves the stand at
        // about the time row 15 removes the bunny.
        case TutorialAction::CameraBack: Schedule("MainCameraOn", 2.0f, &TutorialManager::MainCameraOn); break;
        case TutorialAction::DestroyBunny: DestroyBunny(); break;
        case TutorialAction::Grant:
            if (gm) {
                gm->ShowSilver(TutorialModal::REWARD_SILVER, 1);
                gm->ShowGold(TutorialModal::REWARD_GOLD, 1);
            }
            break;
        case TutorialAction::OpenDevelop:
            if (auto* modal = DialogKit::Find<DevelopSelectModal>(DevelopSelectModal::NAME)) modal->Open();
            break;
        case TutorialAction::OpenFoodList:
            if (auto* modal = DialogKit::Find<FoodListSnapModal>(FoodListSnapModal::NAME)) modal->Open();
            break;
        case TutorialAction::OpenActionGroup:
            if (ui) ui->OpenCharaGroup();
            break;
        case TutorialAction::EndDialog:
            if (_endModal) _endModal->Init();
            break;
        case TutorialAction::Finish: Finish(); break;
    }
}

// Pushes the record on to the end number, saves it and then steps aside. Saving after the loop
// means the next start finds the tutorial over and Begin hides it at once.
void TutorialManager::Finish() {
    if (_finished) return;
    PlayerData& record = Record();
    while (record.GetTutorialState() < Config::TUTORIAL_END_NUM) record.AddTutorialState();
    record.Save();
    Log::Line("tutorial over");
    Retire();
}

void TutorialManager::Retire() {
    // Finish and Update both lead here, so the teardown is guarded to run once.
    if (_finished) return;
    _finished = true;
    Screen::autorotateToPortrait = true;
    Screen::autorotateToLandscapeLeft = true;
    Screen::autorotateToLandscapeRight = true;
    // A pending timer could still advance the finished record. This also drops a waiting
    // MainCameraOn, which is why it is called directly below.
    CancelAll();
    if (_modal && _modal->IsShown()) _modal->Close(true);
    if (_endModal && _endModal->IsShown()) _endModal->Close(true);
    MainCameraOn();
    DestroyBunny();
    if (UIManager* ui = UIManager::InstanceOrNull()) ui->UIButtonOn();
    if (_mask) _mask->SetActive(false);
    GetSceneObject()->SetActive(false);
}

// ------------------------------------------------------------------------------ the overlay

void TutorialManager::SetLayer(int layer) {
    // Layer 3 gives sorting order 13 and layer 4 gives 14.
    if (_maskCanvas) _maskCanvas->sortingOrder = LAYER_BASE + layer;
}

void TutorialManager::SetDarkTint(bool dark) {
    // Dark is black at 200/255, about 78% opaque. The idle tint is green at _alpha, which is
    // invisible at its default of 0.
    if (_filterImage) _filterImage->color = dark ? DARK_TINT : glm::vec4(0.0f, 1.0f, 0.0f, float(_alpha) / 255.0f);
}

// Leaves _place alone, so the hidden hole goes on being positioned and the overlay's canvas stays
// as it was.
void TutorialManager::HideSpot() {
    _maskImage->gameObject()->SetActive(false);
    _fingerImage->gameObject()->SetActive(false);
    SetDarkTint(false);
}

// Screen pixels divided by the canvas scale: an inset of 68 pixels at scale 2 is 34 canvas units.
// The checks avoid dividing by zero.
float TutorialManager::SafeBottom() const {
    const float scale = _maskCanvas ? _maskCanvas->ScaleFactor() : 1.0f;
    return Screen::height > 0 && scale > 0 ? Screen::safeArea.y / scale : 0.0f;
}

float TutorialManager::SafeTop() const {
    const float scale = _maskCanvas ? _maskCanvas->ScaleFactor() : 1.0f;
    if (Screen::height <= 0 || scale <= 0) return 0.0f;
    // safeArea.y is the bottom inset and safeArea.w the height. On a 2400 pixel screen with y 60,
    // height 2240 and scale 2, this is (2400 - 2300) / 2 = 50 units.
    return (float(Screen::height) - (Screen::safeArea.y + Screen::safeArea.w)) / scale;
}

bool TutorialManager::FollowedPoint(glm::vec2& screen) const {
    const float scale = _maskCanvas ? _maskCanvas->ScaleFactor() : 1.0f;
    // Row offsets count y upwards in canvas units while screen y grows downwards. An offset of {0,
    // 60} at scale 2 becomes (0, -120), which is 120 pixels higher.
    const glm::vec2 up = glm::vec2(_place.position.x, -_place.position.y) * scale;   // canvas units, y up
    switch (_place.place) {
        case TutorialPlace::TutorialBunny:
            if (SceneObject* o = _overlay.Get()) {
                screen = RectTransform::Of(o)->GetScreenPosition() + up;
                return true;
            }
            return false;
        case TutorialPlace::FirstCharaUI:
            if (SceneObject* o = SceneObject::FindWithTag("CharaUI")) {
                screen = RectTransform::Of(o)->GetScreenPosition() + up;
                return true;
            }
            return false;
        case TutorialPlace::Visitor: {
            // On the visitor's tap area, wherever its overlay sits under the balloon.
            SceneObject* visitor = SceneObject::FindWithTag("Hunt_0");
            if (!visitor || visitor == _bunny.Get()) return false;
            PlayerHunt* hunt = visitor->GetComponent<PlayerHunt>();
            if (hunt && hunt->_ui) {
                screen = RectTransform::Of(hunt->_ui->GetSceneObject())->GetScreenCenter();
                // A negative x means the overlay is parked off screen, so there is nothing to
                // point at. The row's offset is not added here; it only serves the fallback
                // through the balloon or body below.
                return screen.x >= 0;
            }
            SceneObject* balloon = visitor->FindChild("Empty/balloon");
            if (!OnScreen(Camera::main(), (balloon ? balloon : visitor)->GetPosition(), screen)) return false;
            screen += up;
            return true;
        }
        case TutorialPlace::WorldPoint:
            if (!OnScreen(Camera::main(), _place.world, screen)) return false;
            screen += up;
            return true;
        case TutorialPlace::FarmOverlay:
            if (RectTransform* ui = FarmOverlayOn(_place.tile)) {
                // The overlay's centre is used as it is, without the row's offset.
                screen = ui->GetScreenCenter();
                return true;
            }
            return false;
        case TutorialPlace::Control:
            if (RectTransform* control = FindControl(_place.control)) {
                // The row's position is not added: for a control it belongs to the fixed spot used
                // while the control is absent.
                screen = control->GetScreenCenter();
                return true;
            }
            return false;
        default: return false;
    }
}

void TutorialManager::PlaceSpot() {
    // Run never stores Keep in _place, so this holds only until the first placing row has run.
    if (!_maskImage || _place.place == TutorialPlace::Keep) return;
    RectTransform& spot = *_maskImage;
    glm::vec2 screen;
    if (_place.place == TutorialPlace::HuntButton) {
        const glm::vec3 h = UIManager::InstanceOrNull() ? UIManager::Instance()->GetHuntButtonPos() : glm::vec3(0.0f);
        // Anchored to the bottom right corner, with row offsets counted from the hunt button's
        // recorded place: {0, -104} lands one button row below it. The bottom inset lifts the
        // result clear of the unsafe edge.
        spot.SetAnchors({1, 0}, {1, 0});
        spot.anchoredPosition = glm::vec2(h.x, h.y) + _place.position + glm::vec2(0, SafeBottom());
    } else if (_place.place == TutorialPlace::Fixed || (_place.place == TutorialPlace::Control && !FollowedPoint(screen))) {
        spot.SetAnchors(_place.anchor, _place.anchor);
        float safe = 0;
        // Only spots anchored exactly to an edge are shifted, up from the bottom or down from the
        // top. {80, -260} anchored at the top with an inset of 50 ends at {80, -310}.
        if (_place.anchor.y == 0.0f) safe = SafeBottom();
        if (_place.anchor.y == 1.0f) safe = -SafeTop();
        spot.anchoredPosition = _place.position + glm::vec2(0, safe);
    } else {
        spot.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // For a control, the condition above has already called FollowedPoint and filled in
        // screen, so it is not called twice. For the other places, this is the first call.
        if (_place.place == TutorialPlace::Control || FollowedPoint(screen)) {
            const float scale = _maskCanvas ? _maskCanvas->ScaleFactor() : 1.0f;
            spot.SetScreenPosition(screen + glm::vec2(_raise.x, -_raise.y) * scale);
        } else {
            spot.anchoredPosition = {-2000.0f, 0.0f};   // what it follows is gone: off screen
        }
    }
}

void TutorialManager::PlaceFinger() {
    if (!_fingerImage || !_maskImage) return;
    // PlaceSpot gives the hole equal minimum and maximum anchors, so anchorMin serves for both.
    _fingerImage->SetAnchors(_maskImage->anchorMin, _maskImage->anchorMin);
    _fingerImage->anchoredPosition = _maskImage->anchoredPosition + FINGER_OFFSET;
    // Near the bottom edge (the corner buttons) the finger would hang off the screen: it points
    // down at the hole from above instead.
    const float scale = _maskCanvas ? _maskCanvas->ScaleFactor() : 1.0f;
    const float height = _maskCanvas ? _maskCanvas->Size().y * scale : 0.0f;
    const glm::vec2 hole = _filterImage ? _filterImage->HoleScreenCenter() : glm::vec2(0.0f);
    // 56 is half the finger's height of 112, so this tests its lower edge. At scale 2 on a canvas
    // 2400 pixels high, the edge is at hole.y + 180 + 112, and the finger flips once hole.y passes
    // 2108.
    const bool flip = height > 0 && hole.y - FINGER_OFFSET.y * scale + 56.0f * scale > height;
    _fingerImage->gameObject()->localRotation = flip ? glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1))
                                                     : glm::quat(1, 0, 0, 0);
    // The whole offset is mirrored, from {30, -90} to {-30, 90}, to match the half turn.
    if (flip) _fingerImage->anchoredPosition = _maskImage->anchoredPosition - FINGER_OFFSET;
    if (_longTapText) {
        RectTransform* label = RectTransform::Of(_longTapText);
        label->SetAnchors(_maskImage->anchorMin, _maskImage->anchorMin);
        // The label changes sides together with the finger, or it would run off the bottom edge
        // too.
        label->anchoredPosition = _maskImage->anchoredPosition + (flip ? -LONG_TAP_OFFSET : LONG_TAP_OFFSET);
    }
}

// ------------------------------------------------------------------------------ the tutorial bunny

void TutorialManager::CreateBunny() {
    if (_bunny) return;
    SceneObject* bunny = ModelSpawner::Spawn(GameManager::GetPlayerModelName(0));
    if (!bunny) return;
    bunny->SetPosition(BUNNY_POSITION);
    bunny->LookAt(BUNNY_LOOK);
    // Shares the first visitor's tag, so code looking for the real visitor has to compare against
    // _bunny.
    bunny->SetTag("Hunt_0");
    bunny->SetLayerRecursively(Layers::NameToLayer("Player"));
    // Kept as a handle, so that Get returns null once the bunny has been destroyed.
    _bunny = bunny->GetHandle();
    UIManager* ui = UIManager::InstanceOrNull();
    SceneObject* parent = ui ? ui->_charaUICanvas : nullptr;
    // Without the UI canvas the bunny stands there with no overlay, and TargetReady keeps holding
    // back rows placed on it.
    if (!parent) return;
    TutorialCharaFollowUIController* overlay = TutorialCharaFollowUIController::Spawn(parent);
    overlay->offset = BUNNY_OVERLAY_OFFSET;
    overlay->SetTarget(bunny);
    _overlay = overlay->GetSceneObject()->GetHandle();
}

// Called by row 15 and again by Retire. The handles are reset, so the second call finds nothing to
// destroy.
void TutorialManager::DestroyBunny() {
    if (SceneObject* o = _overlay.Get()) SceneObject::Destroy(o);
    if (SceneObject* o = _bunny.Get()) SceneObject::Destroy(o);
    _overlay.Reset();
    _bunny.Reset();
}
