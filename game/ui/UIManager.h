#pragma once
// The main screen over the island: the header, the base buttons along the bottom, the two
// fold-out groups (camera controls on the left, farm actions on the right), the row of info
// buttons that appear while something can be collected, the badge on the mission button, and
// the two canvases that carry the bunny overlays.
//
// UIManager only shows, hides, places and re-skins these elements, by screen mode: normal play,
// the visitor event, fever time, photo mode, the player's own toggle that hides the buttons,
// the selection and talk modes, open dialogs. What each button does is bound where the button
// is built (MainScreenLayout) or by the feature that owns it.
//
// Every element is a scene object that is shown or hidden; pictures are sprites of the screen
// atlas, named below. The info row and the badge are polled once a second.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SingletonComponent.h"
#include "game/camera/CameraState.h"

class GameManager;
class Image;
class SceneObject;

class UIManager : public SingletonComponent<UIManager> {
public:
    // The atlas every sprite name below is taken from.
    static constexpr const char* ATLAS = "SpriteAtlas";
    // Gaps of the info row, canvas units, and its glide time.
    static constexpr float INFO_STEP = 100.0f;
    static constexpr float INFO_GLIDE = 0.2f;
    // Fold and unfold glide time of the two button groups.
    static constexpr float GROUP_GLIDE = 0.1f;

    // ---------------------------------------------------------------- screen elements
    // Set by the layout; any of them may be missing (then it is simply left alone).

    SceneObject* _uiButtonCanvas = nullptr;   // the canvas carrying every button below
    SceneObject* _charaUICanvas = nullptr;    // the bunny overlays
    SceneObject* _charaUI2Canvas = nullptr;   // the focused bunny's overlay, visible on its own

    SceneObject* _coinBg = nullptr;          // currency header
    SceneObject* _lvBg = nullptr;            // level header
    SceneObject* _uiOnOffButton = nullptr;   // the player's toggle that hides the buttons

    // Base buttons.
    SceneObject* _menuButton = nullptr;
    SceneObject* _rotateButton = nullptr;
    SceneObject* _missionButton = nullptr;
    SceneObject* _missionMark = nullptr;   // badge on the mission button
    SceneObject* _leaderboardButton = nullptr;
    SceneObject* _screenShotButton = nullptr;
    SceneObject* _feverButton = nullptr;
    SceneObject* _infoButtonGroup = nullptr;
    SceneObject* _adFollowUi = nullptr;
    SceneObject* _iapCoinButton = nullptr;
    SceneObject* _iapGoldButton = nullptr;
    // The desktop's zoom slider; it comes and goes with the base buttons, and never shows where
    // the fingers zoom.
    SceneObject* _zoomSlider = nullptr;

    // Camera group.
    SceneObject* _openMoveButton = nullptr;
    SceneObject* _closeMoveButton = nullptr;
    SceneObject* _cameraMoveButton = nullptr;
    SceneObject* _cameraRotateButton = nullptr;
    SceneObject* _centeringButton = nullptr;
    SceneObject* _playerMoveButton = nullptr;

    // Action group.
    SceneObject* _openCharaButton = nullptr;
    SceneObject* _closeCharaButton = nullptr;
    SceneObject* _clearingButton = nullptr;
    SceneObject* _huntButton = nullptr;
    SceneObject* _tapButton = nullptr;
    SceneObject* _charaListButton = nullptr;
    SceneObject* _shopButton = nullptr;
    SceneObject* _selectFoodButton = nullptr;

    SceneObject* _huntFoodButton = nullptr;   // visitor food, during a visitor event

    // Info buttons.
    SceneObject* _boxButton = nullptr;
    SceneObject* _letterButton = nullptr;
    SceneObject* _lvLetterButton = nullptr;
    SceneObject* _starLetterButton = nullptr;
    SceneObject* _pigButton = nullptr;
    SceneObject* _timeButton = nullptr;
    SceneObject* _huntCustomButton = nullptr;

    SceneObject* _screenRotateButton = nullptr;   // its picture shows the rotation lock
    SceneObject* _upChanceModal = nullptr;        // the visitor's chance-up dialog

    // ---------------------------------------------------------------- sprites (atlas ATLAS)

    std::string _huntImage = "icon_hunt";
    std::string _huntBackImage = "icon_hunt_back";
    std::string _uiOnOff = "icon_ui_on";
    std::string _uiOnOffR = "icon_ui_off";
    std::string _moveImage = "icon_move";
    std::string _moveImageGray = "icon_move_gray";
    std::string _rotateImage = "icon_rotate";
    std::string _rotateImageGray = "icon_rotate_gray";
    std::string _playerMoveImage = "icon_player_move";
    std::string _playerMoveImageGray = "icon_player_move_gray";
    std::string _screenRotateImage = "icon_screen_rotate";
    std::string _screenRotateXImage = "icon_screen_rotate_x";
    std::string _leaderBoardAndroid = "icon_leaderboard";

    // The game manager whose camera mode the screen follows; GameManager::Instance() when unset.
    Handle<GameManager> _gameManager;

    // ---------------------------------------------------------------- operations

    void UIOff();   // hide the whole button canvas
    void UIOn();
    void CharaUIOff();   // hide the bunny overlays
    void CharaUIOn();
    void AddCharaUI(SceneObject* obj);
    void DelCharaUi(SceneObject* obj);
    // Overlays whose stroking button is closed stop catching taps (their root picture is
    // switched off); CharaButtonOn switches every root picture on again.
    void CharaButtonOff();
    void CharaButtonOn();

    // The base switch.
    void UIButtonOffBase();
    void UIButtonOnBase();
    // Screen modes.
    void UIButtonOff();
    void UIButtonOn();
    void UIButtonOffFever();
    void UIButtonOnFever();
    void UIButtonOffScreenShot();
    void UIButtonOnScreenShot();
    void UIButtonOffManual();
    void UIButtonOnManual();
    void HeaderOn();
    // The toggle's press.
    void UIButtonOnOffManual();

    // The visitor-event layout: true enters it, false leaves it.
    void HuntMode(bool flg);
    void EnableHuntFoodButton(bool flg);
    // The visitor-food button almost see-through (alpha 20 of 255) or opaque.
    void TranslucentHuntFoodButton(bool flg);

    // Fold / unfold the camera group and the action group.
    void ClickOpenMove();
    void ClickOpenChara();
    // Unfolds the action group whatever the tutorial step (the tutorial's own call, for steps
    // that point into the group after a restart folded it).
    void OpenCharaGroup();

    // The info row.
    void ShowInfoButton();
    void TutorialShowInfo();
    void DeleteInfoButton(SceneObject* btn);
    // The mission badge.
    void ShowDailyMark();

    // The camera buttons' pictures for the current camera mode (grey = the active mode).
    void ChangeCameraButtonImage();

    void OpenUpChaceModal();
    // Re-parent an overlay onto the front overlay canvas / back onto the usual one, keeping its
    // local placement.
    void MoveCharaUi2Canvas(SceneObject* ui);
    void MoveCharaUiCanvas(SceneObject* ui);
    // The reference resolution of the overlay canvas's scaler.
    glm::vec2 GetCanvasSize() const;

    // The screen-rotation lock press.
    void OnClickRotate();

    glm::vec3 GetHuntButtonPos() const { return _huntButtonPos; }

    // ---------------------------------------------------------------- state (read access)

    bool IsShowUIButton() const { return _isShowUIButton; }
    bool IsOpenMoved() const { return _isOpenMoved; }
    bool IsOpenChara() const { return _isOpenChara; }
    const std::vector<SceneObject*>& InfoButtons() const { return _infoButtons; }
    glm::vec3 InfoPos() const { return _infoPos; }
    const std::vector<Handle<SceneObject>>& CharaUis() const { return _uiObjs; }

    // The name of the child of an overlay whose being shown means its action buttons are open.
    static constexpr const char* STROKING_BUTTON_NAME = "strokingButton";

protected:
    void Start() override;
    void Update() override;

private:
    CameraState CurrentCameraState() const;
    void LayoutInfoRow();
    // Appends a button to the row and shows it; false when it was shown already.
    bool AddInfoButton(SceneObject* btn);
    // Shows / removes one info button by its condition; true when it was shown now.
    bool PollInfoButton(SceneObject* btn, bool showWhen, bool removeWhen);
    void Fold(const std::vector<SceneObject*>& members, glm::vec3 target);
    void Unfold(const std::vector<SceneObject*>& members, const std::vector<glm::vec3>& positions);
    std::vector<SceneObject*> CameraMembers() const;
    std::vector<SceneObject*> ActionMembers() const;
    std::vector<glm::vec3> CameraMemberPositions() const;
    std::vector<glm::vec3> ActionMemberPositions() const;

    bool _isShowUIButton = true;
    bool _isOpenMoved = false;
    bool _isOpenChara = false;
    float _updateTime = 0;
    std::vector<SceneObject*> _infoButtons;
    std::vector<Handle<SceneObject>> _uiObjs;
    glm::vec3 _infoPos{-570.0f, 420.0f, 0.0f};

    glm::vec3 _closeMoveButtonPos{0.0f};
    glm::vec3 _cameraMoveButtonPos{0.0f};
    glm::vec3 _cameraRotateButtonPos{0.0f};
    glm::vec3 _centeringButtonPos{0.0f};
    glm::vec3 _playerMoveButtonPos{0.0f};
    glm::vec3 _closeCharaButtonPos{0.0f};
    glm::vec3 _charaListButtonPos{0.0f};
    glm::vec3 _shopButtonPos{0.0f};
    glm::vec3 _selectFoodButtonPos{0.0f};
    glm::vec3 _huntButtonPos{0.0f};
    glm::vec3 _clearingButtonPos{0.0f};
    glm::vec3 _tapButtonPos{0.0f};
};
