/*
 * Shows, hides and moves the buttons of the main screen. Start() saves where the fold-out buttons
 * were laid out and stacks them on their close buttons; the click handlers then glide them out and
 * back. The screen modes are pairs of off and on calls that share UIButtonOffBase() and
 * UIButtonOnBase(), and the fold flags let the second restore what the first hid. Update() polls
 * the player record about once a second for the info row and the mission mark. Much of this
 * depends on the tutorial step, so a player record must exist.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"

namespace {
const char* const TUTORIAL_GATE_LOG = "!!!!!!!!!IsTutorialEnd";

// Reads the object's own switch, not its parents': a button still counts as shown while its canvas
// is off.
bool IsShown(const SceneObject* o) { return o && o->ActiveSelf(); }

void Show(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

glm::vec3 Pos(SceneObject* o) {
    // A missing control gives zero, so the position lists keep an entry for it and stay in step
    // with the member lists.
    if (!o) return glm::vec3(0.0f);
    glm::vec2 p = RectTransform::Of(o)->anchoredPosition;
    return {p.x, p.y, 0.0f};
}

void SetPos(SceneObject* o, glm::vec3 p) {
    if (o) RectTransform::Of(o)->anchoredPosition = {p.x, p.y};
}

void SetSprite(SceneObject* o, const std::string& sprite) {
    if (!o) return;
    if (Image* image = o->GetComponent<Image>()) image->SetSprite(UIManager::ATLAS, sprite);
}

// A glide of a control's anchored position; an earlier glide of the same control (and what it
// would have done at its end) is dropped first, so quick presses never fight over a button.
Tween Glide(SceneObject* o, glm::vec3 to, float duration) {
    // The control must not be null here; Fold() and Unfold() skip null members, and
    // AddInfoButton() keeps null out of the info row.
    RectTransform* rect = RectTransform::Of(o);
    Tweens::Kill(rect);
    return Tweens::AnchorPos(rect, {to.x, to.y}, duration);
}

void StopGlide(SceneObject* o) {
    if (o) Tweens::Kill(RectTransform::Of(o));
}

SceneObject* FindByName(SceneObject* root, const std::string& name) {
    // Searches depth first: a child's whole subtree is tried before its next sibling. The root's
    // own name is not tested.
    for (auto& child : root->Children()) {
        if (child->GetName() == name) return child.get();
        if (SceneObject* found = FindByName(child.get(), name)) return found;
    }
    return nullptr;
}

// Makes no null test, so the record has to be in place before the methods that use it run.
PlayerData& Record() { return *PlayerData::Instance(); }

// The menu, the photo mode and the leaderboard open only once the tutorial is over.
bool TutorialBlocks(const SceneObject* o, const UIManager& ui) {
    return (o == ui._menuButton || o == ui._screenShotButton || o == ui._leaderboardButton) && !Record().IsTutorialEnd();
}
}   // namespace

// ------------------------------------------------------------------------------ life cycle

void UIManager::Start() {
    // The camera group folds into its close button's place.
    _closeMoveButtonPos = Pos(_closeMoveButton);
    // The close button's place is read before this, as it is the point the group folds into.
    Show(_closeMoveButton, false);
    // Pairs with CameraMembers() by index. A button added there needs its position at the same
    // index here and in CameraMemberPositions(), or buttons would glide to each other's places.
    glm::vec3* cameraPositions[] = {&_cameraMoveButtonPos, &_cameraRotateButtonPos, &_centeringButtonPos,
                                    &_playerMoveButtonPos};
    std::vector<SceneObject*> camera = CameraMembers();
    for (size_t i = 0; i < camera.size(); ++i) {
        *cameraPositions[i] = Pos(camera[i]);
        // The laid-out place has to be saved first, since this overwrites it.
        SetPos(camera[i], _closeMoveButtonPos);
        Show(camera[i], false);
    }

    // The action group likewise.
    _closeCharaButtonPos = Pos(_closeCharaButton);
    Show(_closeCharaButton, false);
    // Same order as ActionMembers() and ActionMemberPositions().
    glm::vec3* actionPositions[] = {&_charaListButtonPos, &_shopButtonPos,     &_selectFoodButtonPos,
                                    &_huntButtonPos,      &_clearingButtonPos, &_tapButtonPos};
    std::vector<SceneObject*> action = ActionMembers();
    for (size_t i = 0; i < action.size(); ++i) {
        *actionPositions[i] = Pos(action[i]);
        SetPos(action[i], _closeCharaButtonPos);
        Show(action[i], false);
    }

    Show(_huntFoodButton, false);

    // Info buttons wait hidden at the anchor, so each one glides out from there when
    // LayoutInfoRow() first places it.
    for (SceneObject* info :
         {_boxButton, _letterButton, _lvLetterButton, _starLetterButton, _pigButton, _timeButton, _huntCustomButton}) {
        SetPos(info, _infoPos);
        Show(info, false);
    }

    SetSprite(_leaderboardButton, _leaderBoardAndroid);
    // This only hides. UIButtonOnBase() brings them back when it runs after the tutorial's end.
    for (SceneObject* o : {_menuButton, _screenShotButton, _leaderboardButton})
        if (TutorialBlocks(o, *this)) Show(o, false);
}

void UIManager::Update() {
    _updateTime += Time::deltaTime;
    // The record is looked at about once a second rather than every frame, so a new reward can
    // take that long to show.
    if (_updateTime > 1.0f) {
        _updateTime = 0;
        ShowInfoButton();
        ShowDailyMark();
    }
}

// ------------------------------------------------------------------------------ canvases

void UIManager::UIOff() { Show(_uiButtonCanvas, false); }
void UIManager::UIOn() { Show(_uiButtonCanvas, true); }
void UIManager::CharaUIOff() { Show(_charaUICanvas, false); }
void UIManager::CharaUIOn() { Show(_charaUICanvas, true); }

// Keeps a handle instead of a pointer, so an overlay destroyed without DelCharaUi() is noticed and
// skipped. Adding the same one twice has no effect.
void UIManager::AddCharaUI(SceneObject* obj) {
    if (!obj) return;
    for (auto& ui : _uiObjs)
        if (ui.Get() == obj) return;
    _uiObjs.push_back(obj->GetHandle());
}

void UIManager::DelCharaUi(SceneObject* obj) {
    // Also sweeps out handles whose overlay is already gone.
    std::erase_if(_uiObjs, [obj](const Handle<SceneObject>& ui) { return !ui || ui.Get() == obj; });
}

void UIManager::CharaButtonOff() {
    for (auto& ui : _uiObjs) {
        if (!ui) continue;
        SceneObject* stroking = FindByName(ui.Get(), STROKING_BUTTON_NAME);
        // An overlay whose stroking button is showing keeps its image. With no such button,
        // IsShown() is false and the image goes off.
        if (IsShown(stroking)) continue;
        if (Image* image = ui->GetComponent<Image>()) image->SetEnabled(false);
    }
}

void UIManager::CharaButtonOn() {
    // Turns on every live overlay's image, including those that CharaButtonOff() passed over.
    for (auto& ui : _uiObjs)
        if (ui)
            if (Image* image = ui->GetComponent<Image>()) image->SetEnabled(true);
}

void UIManager::MoveCharaUi2Canvas(SceneObject* ui) {
    if (ui && _charaUI2Canvas) ui->SetParent(_charaUI2Canvas, false);
}

void UIManager::MoveCharaUiCanvas(SceneObject* ui) {
    if (ui && _charaUICanvas) ui->SetParent(_charaUICanvas, false);
}

// This is the scaler's reference size in canvas units, not the size in pixels. Without a canvas or
// scaler the portrait size stands in.
glm::vec2 UIManager::GetCanvasSize() const {
    if (_charaUICanvas)
        if (auto* scaler = _charaUICanvas->GetComponent<CanvasScaler>()) return scaler->referenceResolution;
    return {720.0f, 1280.0f};
}

// ------------------------------------------------------------------------------ base switch

void UIManager::UIButtonOffBase() {
    SetSprite(_uiOnOffButton, _uiOnOffR);
    // Only this flag changes. The fold flags are left alone, so UIButtonOnBase() can bring each
    // group back open or folded as it was.
    _isShowUIButton = false;
    for (SceneObject* o : {_menuButton,       _rotateButton,     _missionButton,      _leaderboardButton, _tapButton,
                           _clearingButton,   _cameraMoveButton, _cameraRotateButton, _centeringButton,   _playerMoveButton,
                           _screenShotButton, _charaListButton,  _shopButton,         _selectFoodButton,  _huntButton,
                           _openCharaButton,  _openMoveButton,   _huntFoodButton,     _closeMoveButton,   _closeCharaButton,
                           _infoButtonGroup,  _adFollowUi,       _iapCoinButton,      _iapGoldButton,     _zoomSlider})
        Show(o, false);
}

void UIManager::UIButtonOnBase() {
    SetSprite(_uiOnOffButton, _uiOnOff);
    _isShowUIButton = true;
    // A button the tutorial still blocks is hidden by this loop, not merely skipped.
    for (SceneObject* o : {_menuButton, _rotateButton, _missionButton, _leaderboardButton, _screenShotButton, _feverButton,
                           _infoButtonGroup, _adFollowUi, _iapCoinButton, _iapGoldButton})
        Show(o, !TutorialBlocks(o, *this));
    // The slider is for play without touch controls.
    Show(_zoomSlider, !CameraManager::touchControls);

    // During a hunt only these two come back from the groups; returning here keeps the fold-out
    // buttons off the screen.
    if (CurrentCameraState() == CameraState::HUNT) {
        Show(_huntButton, true);
        Show(_huntFoodButton, true);
        return;
    }
    // The flag picks one of the pair, so the open and close buttons are not both shown by this
    // call.
    Show(_openMoveButton, !_isOpenMoved);
    Show(_closeMoveButton, _isOpenMoved);
    for (SceneObject* o : CameraMembers()) Show(o, _isOpenMoved);
    Show(_openCharaButton, !_isOpenChara);
    Show(_closeCharaButton, _isOpenChara);
    for (SceneObject* o : ActionMembers()) Show(o, _isOpenChara);
}

// ------------------------------------------------------------------------------ screen modes

void UIManager::UIButtonOff() {
    // The on/off button goes too, so the player cannot bring the controls back; UIButtonOn() has
    // to. The coin and level backgrounds are not touched.
    Show(_uiOnOffButton, false);
    Show(_feverButton, false);
    UIButtonOffBase();
}

void UIManager::UIButtonOn() {
    Show(_uiOnOffButton, true);
    Show(_coinBg, true);
    Show(_feverButton, true);
    UIButtonOnBase();
}

// Leaves the fever button as it is, since UIButtonOffBase() does not list it either.
void UIManager::UIButtonOffFever() {
    Show(_uiOnOffButton, false);
    Show(_coinBg, false);
    Show(_lvBg, false);
    CharaUIOff();
    UIButtonOffBase();
}

void UIManager::UIButtonOnFever() {
    Show(_uiOnOffButton, true);
    Show(_coinBg, true);
    Show(_lvBg, true);
    CharaUIOn();
    UIButtonOnBase();   // shows the fever button too
}

// Hides what the fever mode does and the fever button as well.
void UIManager::UIButtonOffScreenShot() {
    Show(_uiOnOffButton, false);
    Show(_coinBg, false);
    Show(_lvBg, false);
    Show(_feverButton, false);
    CharaUIOff();
    UIButtonOffBase();
}

void UIManager::UIButtonOnScreenShot() {
    Show(_uiOnOffButton, true);
    Show(_coinBg, true);
    Show(_lvBg, true);
    Show(_feverButton, true);
    CharaUIOn();
    UIButtonOnBase();
}

// The on/off button stays on screen here, as it is the player's way back.
void UIManager::UIButtonOffManual() {
    Show(_coinBg, false);
    Show(_feverButton, false);
    UIButtonOffBase();
}

void UIManager::UIButtonOnManual() {
    Show(_coinBg, true);
    Show(_feverButton, true);
    UIButtonOnBase();
}

void UIManager::HeaderOn() {
    Show(_coinBg, true);
    Show(_lvBg, true);
}

void UIManager::UIButtonOnOffManual() {
    if (!Record().IsTutorialEnd()) {
        Log::Line(TUTORIAL_GATE_LOG);
        return;
    }
    AudioManager::PlaySe("click", -1);
    // UIButtonOffBase() and UIButtonOnBase() keep this flag, so the toggle also follows changes
    // made by the other screen modes.
    if (_isShowUIButton) UIButtonOffManual();
    else UIButtonOnManual();
}

// ------------------------------------------------------------------------------ visitor event

void UIManager::HuntMode(bool flg) {
    // The food button needs a tutorial step of 14 or later, even during a hunt.
    Show(_huntFoodButton, flg && Record().GetTutorialState() > 13);
    // Leaving the hunt shows both groups folded: the open buttons appear, while the close buttons
    // and the members are hidden.
    Show(_openCharaButton, !flg);
    Show(_closeCharaButton, false);
    Show(_huntButton, flg);
    // The one button serves both ways, so its picture changes with the mode.
    SetSprite(_huntButton, flg ? _huntBackImage : _huntImage);
    for (SceneObject* o : {_clearingButton, _tapButton, _charaListButton, _shopButton, _selectFoodButton}) Show(o, false);
    Show(_openMoveButton, !flg);
    Show(_closeMoveButton, false);
    for (SceneObject* o : CameraMembers()) Show(o, false);
}

void UIManager::EnableHuntFoodButton(bool flg) { Show(_huntFoodButton, flg); }

void UIManager::TranslucentHuntFoodButton(bool flg) {
    if (!_huntFoodButton) return;
    // Only the tint changes and the button stays active: true gives an alpha of 20/255, about
    // 0.08, and false full opacity.
    if (Image* image = _huntFoodButton->GetComponent<Image>())
        image->color = {1.0f, 1.0f, 1.0f, (flg ? 20.0f : 255.0f) / 255.0f};
}

void UIManager::OpenUpChaceModal() { Show(_upChanceModal, true); }

// ------------------------------------------------------------------------------ fold-out groups

std::vector<SceneObject*> UIManager::CameraMembers() const {
    // The order matters: Start() and CameraMemberPositions() match these by index.
    return {_cameraMoveButton, _cameraRotateButton, _centeringButton, _playerMoveButton};
}

std::vector<glm::vec3> UIManager::CameraMemberPositions() const {
    return {_cameraMoveButtonPos, _cameraRotateButtonPos, _centeringButtonPos, _playerMoveButtonPos};
}

std::vector<SceneObject*> UIManager::ActionMembers() const {
    return {_charaListButton, _shopButton, _selectFoodButton, _huntButton, _clearingButton, _tapButton};
}

std::vector<glm::vec3> UIManager::ActionMemberPositions() const {
    return {_charaListButtonPos, _shopButtonPos, _selectFoodButtonPos, _huntButtonPos, _clearingButtonPos, _tapButtonPos};
}

void UIManager::Fold(const std::vector<SceneObject*>& members, glm::vec3 target) {
    for (SceneObject* m : members) {
        if (!m) continue;
        // The glide may outlive the button, so the callback holds a handle and tests it rather
        // than keeping a pointer.
        Handle<SceneObject> member = m->GetHandle();
        // The button is hidden at the end of the glide so that it is seen folding away. If
        // Unfold() starts first, Glide() drops this callback, and the button is not hidden after
        // reopening.
        Glide(m, target, GROUP_GLIDE).OnComplete([member] {
            if (member) member->SetActive(false);
        });
    }
}

// The positions must be at least as many as the members. Each button is switched on before its
// glide so that the movement is seen.
void UIManager::Unfold(const std::vector<SceneObject*>& members, const std::vector<glm::vec3>& positions) {
    for (size_t i = 0; i < members.size(); ++i) {
        if (!members[i]) continue;
        members[i]->SetActive(true);
        Glide(members[i], positions[i], GROUP_GLIDE);
    }
}

void UIManager::ClickOpenMove() {
    if (!Record().IsTutorialEnd()) {
        Log::Line(TUTORIAL_GATE_LOG);
        return;
    }
    AudioManager::PlaySe("click", -1);
    // One member stands for the whole group, as they are folded and unfolded together.
    bool open = IsShown(_cameraMoveButton);
    // UIButtonOnBase() reads this flag to restore the group after the controls were hidden.
    _isOpenMoved = !open;
    if (open) {
        Show(_openMoveButton, true);
        Show(_closeMoveButton, false);
        Fold(CameraMembers(), _closeMoveButtonPos);
    } else {
        Show(_openMoveButton, false);
        Show(_closeMoveButton, true);
        Unfold(CameraMembers(), CameraMemberPositions());
    }
}

void UIManager::ClickOpenChara() {
    PlayerData& record = Record();
    int state = record.GetTutorialState();
    // At these two steps the press is what the tutorial waits for: it moves the step on and opens
    // or folds the group as usual. At other steps before the end the press is refused.
    if (state == 26 || state == 105) {
        record.AddTutorialState();
    } else if (!record.IsTutorialEnd()) {
        Log::Line(TUTORIAL_GATE_LOG);
        return;
    }
    AudioManager::PlaySe("click", -1);
    // The hunt button stands for the action group here.
    bool open = IsShown(_huntButton);
    _isOpenChara = !open;
    if (open) {
        Show(_openCharaButton, true);
        Show(_closeCharaButton, false);
        Fold(ActionMembers(), _closeCharaButtonPos);
    } else {
        Show(_openCharaButton, false);
        Show(_closeCharaButton, true);
        Unfold(ActionMembers(), ActionMemberPositions());
    }
}

void UIManager::OpenCharaGroup() {
    // Opens the group from code, with no sound, tutorial test or step change, and does nothing if
    // it is already open.
    if (IsShown(_huntButton)) return;
    _isOpenChara = true;
    Show(_openCharaButton, false);
    Show(_closeCharaButton, true);
    Unfold(ActionMembers(), ActionMemberPositions());
}

// ------------------------------------------------------------------------------ info row

bool UIManager::AddInfoButton(SceneObject* btn) {
    // True is returned only for a button that was hidden, which tells the caller that the row
    // needs a new layout.
    if (!btn || IsShown(btn)) return false;
    // A button hidden by other means may still be listed; adding it again would give it two places
    // in the row.
    if (std::find(_infoButtons.begin(), _infoButtons.end(), btn) == _infoButtons.end()) _infoButtons.push_back(btn);
    btn->SetActive(true);
    return true;
}

bool UIManager::PollInfoButton(SceneObject* btn, bool showWhen, bool removeWhen) {
    if (!btn) return false;
    if (IsShown(btn)) {
        // DeleteInfoButton() lays out the row itself, so a removal returns false and only an
        // addition asks the caller for a layout.
        if (removeWhen) DeleteInfoButton(btn);
        return false;
    }
    return showWhen && AddInfoButton(btn);
}

void UIManager::ShowInfoButton() {
    PlayerData& record = Record();
    if (!record.IsTutorialEnd()) {
        TutorialShowInfo();
        return;
    }
    // The |= makes every poll below run; a short-circuiting || would stop polling after the first
    // addition. Buttons added in the same pass share one layout at the end.
    bool added = false;
    // With false for removeWhen this poll does not take the button away again; that needs a call
    // to DeleteInfoButton().
    added |= PollInfoButton(_boxButton, record.CanReceiveLoginBonus(), false);
    added |= PollInfoButton(_pigButton, record.CanReceiveGift(0), false);
    bool review = record.ReviewFlg();
    // Level 10 is needed to show the button, but only the flag going off removes it.
    added |= PollInfoButton(_starLetterButton, review && record.GetLevel() >= 10, !review);
    bool reduced = record.IsShowReducedTime();
    added |= PollInfoButton(_timeButton, reduced, !reduced);
    added |= PollInfoButton(_lvLetterButton, record.CanReceiveLevelUpBonus(), false);
    bool custom = record.CanCreateHuntCustom(0) || record.CanCreateHuntCustom(1);
    added |= PollInfoButton(_huntCustomButton, custom, !custom);
    if (added) LayoutInfoRow();
}

void UIManager::TutorialShowInfo() {
    PlayerData& record = Record();
    // From step 76 until the tutorial ends the time button is the only one polled.
    if (record.GetTutorialState() <= 75 || !_timeButton) return;
    bool reduced = record.IsShowReducedTime();
    if (!IsShown(_timeButton) && reduced) {
        AddInfoButton(_timeButton);
        LayoutInfoRow();
    } else if (IsShown(_timeButton) && !reduced) {
        DeleteInfoButton(_timeButton);
    }
}

void UIManager::LayoutInfoRow() {
    // The newest button sits next to the anchor, each older one a step further right.
    float k = 1;
    // With A, B and C added in that order, C goes one INFO_STEP from the anchor, B two and A
    // three. The anchor itself stays free as the place where new buttons start.
    for (auto it = _infoButtons.rbegin(); it != _infoButtons.rend(); ++it, ++k)
        Glide(*it, {_infoPos.x + INFO_STEP * k, _infoPos.y, 0.0f}, INFO_GLIDE);
}

void UIManager::DeleteInfoButton(SceneObject* btn) {
    if (!btn) return;
    // A glide still running would pull the button off the anchor again after the next line puts it
    // there.
    StopGlide(btn);
    SetPos(btn, _infoPos);
    std::erase(_infoButtons, btn);
    btn->SetActive(false);
    // The remaining buttons glide together to close the gap.
    LayoutInfoRow();
}

void UIManager::ShowDailyMark() {
    PlayerData& record = Record();
    bool claimable = false;
    // Both loops stop at the first reward that can be claimed, so one found among the daily
    // missions skips the achievements.
    for (int no = 0; no < Config::DAILY_MISSION_SIZE && !claimable; ++no) claimable = record.CanReceiveDailyMission(no);
    for (int no = 0; no < PlayerData::GetAchivementSize() && !claimable; ++no) claimable = record.CanReceiveAchivement(no);
    // Touches the mark only when its state has to change.
    if (_missionMark && _missionMark->ActiveSelf() != claimable) _missionMark->SetActive(claimable);
}

// ------------------------------------------------------------------------------ camera buttons

CameraState UIManager::CurrentCameraState() const {
    // A manager set on this object comes before the global one. With neither, the state is NONE.
    GameManager* gm = _gameManager ? _gameManager.Get() : GameManager::InstanceOrNull();
    return gm ? gm->cameraState : CameraState::NONE;
}

// The gray picture marks the mode in use. TARGET has no button among these three, so none is gray,
// and states not listed, such as HUNT, leave the pictures as they are.
void UIManager::ChangeCameraButtonImage() {
    switch (CurrentCameraState()) {
        case CameraState::ROTATE:
            SetSprite(_cameraMoveButton, _moveImage);
            SetSprite(_cameraRotateButton, _rotateImageGray);
            SetSprite(_playerMoveButton, _playerMoveImage);
            break;
        case CameraState::MOVE:
            SetSprite(_cameraMoveButton, _moveImageGray);
            SetSprite(_cameraRotateButton, _rotateImage);
            SetSprite(_playerMoveButton, _playerMoveImage);
            break;
        case CameraState::TARGET:
            SetSprite(_cameraMoveButton, _moveImage);
            SetSprite(_cameraRotateButton, _rotateImage);
            SetSprite(_playerMoveButton, _playerMoveImage);
            break;
        case CameraState::PLAYER_MOVE:
            SetSprite(_cameraMoveButton, _moveImage);
            SetSprite(_cameraRotateButton, _rotateImage);
            SetSprite(_playerMoveButton, _playerMoveImageGray);
            break;
        default: break;
    }
}

// ------------------------------------------------------------------------------ rotation lock

void UIManager::OnClickRotate() {
    AudioManager::PlaySe("click", -1);
    // All three flags on means the screen turns freely, and the press locks it to the way it is
    // held now: in portrait only the portrait flag stays on.
    if (Screen::autorotateToPortrait && Screen::autorotateToLandscapeLeft && Screen::autorotateToLandscapeRight) {
        switch (Screen::Orientation()) {
            case ScreenOrientation::LandscapeRight:
                Screen::autorotateToPortrait = false;
                Screen::autorotateToLandscapeLeft = false;
                Screen::autorotateToLandscapeRight = true;
                break;
            case ScreenOrientation::LandscapeLeft:
                Screen::autorotateToPortrait = false;
                Screen::autorotateToLandscapeLeft = true;
                Screen::autorotateToLandscapeRight = false;
                break;
            case ScreenOrientation::Portrait:
                Screen::autorotateToPortrait = true;
                Screen::autorotateToLandscapeLeft = false;
                Screen::autorotateToLandscapeRight = false;
                break;
            default: break;
        }
        SetSprite(_screenRotateButton, _screenRotateXImage);
    } else {
        // Any other mix of flags counts as locked, so one press frees all three directions.
        Screen::autorotateToPortrait = true;
        Screen::autorotateToLandscapeLeft = true;
        Screen::autorotateToLandscapeRight = true;
        SetSprite(_screenRotateButton, _screenRotateImage);
    }
}
