#pragma once
// The overlay over a bunny on the island: its name, the balloon with what it wants, and its touch
// surface. A short tap is worth a heart; a long press opens the bunny's five action buttons
// (stroke, follow with the camera, details, talk, present); a balloon tapped while the bunny is
// not hungry starts what it asks for. Stroking counts the drags over the bunny; presents go
// through the present dialog; the talk (CharaFollowUIControllerTalk.cpp) moves the camera in
// front of the bunny for one of its lines. Every one of them ends in the big heart and the
// hearts flying off it.
//
// The stroke, the present and the talk hold the bunny through Player's entry points, which
// refuse a second start while one holds it, so a press can never pay twice.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/sched/Routine.h"
#include "game/camera/CameraState.h"

class Image;
class MeshRenderer;
class Player;
class RectTransform;
class Text;

class CharaFollowUIController : public Component {
public:
    static constexpr const char* NAME = "CharaFollowUIController";
    static constexpr const char* TAG = "CharaUI";
    static constexpr glm::vec2 SIZE{200.0f, 200.0f};   // the touch surface at scale 1
    static constexpr glm::vec2 OFF_SCREEN{-3000.0f, 0.0f};
    static constexpr float LONG_PRESS = 0.5f;     // seconds held that open the action buttons
    static constexpr float BUTTONS_OPEN = 3.0f;   // they close by themselves after this
    static constexpr int STROKE_DRAGS = 60;       // drags a stroke needs (more than this)
    static constexpr float STROKE_FOV = 20.0f;    // the camera's close-up while stroking or enjoying
    static constexpr float FOV_TWEEN = 0.5f;
    static constexpr float CLOSE_SCALE = 1.1f;   // the overlay's scale while the bunny stands for a talk
    static constexpr float PLACE_DROP = 50.0f;   // the overlay hangs this far under its anchor
    static constexpr glm::vec2 NUM_TEXT_OFFSET{20.0f, 50.0f};
    static constexpr int HEART_EFFECT_PAIRS = 11;   // pairs of flying hearts on a level-up
    static constexpr float HEART_EFFECT_GAP = 0.05f;
    // Tutorial steps the overlay takes part in.
    static constexpr int TUTORIAL_LONG_PRESS = 115, TUTORIAL_STROKE = 117, TUTORIAL_STROKE_HEART = 121;
    static constexpr int TUTORIAL_HEART = 20;   // what the tutorial's stroke pays

    // A new overlay (built in code) under parent, as its last child.
    static CharaFollowUIController* Spawn(SceneObject* parent);
    // The overlay of a bunny just made: under parent (the bunny overlay canvas when null), bound
    // to the bunny and set on it.
    static CharaFollowUIController* CreateFor(Player* player, SceneObject* parent);

    // ---------------------------------------------------------------- parts
    bool _isTap = false;   // the pointer is down and the long-press timer runs
    float _time = 0.0f;
    Handle<SceneObject> _target;   // the bunny
    glm::vec3 offset{0.0f, 2.5f, 0.0f};
    SceneObject* _strokingButton = nullptr;   // shown: the action buttons are open
    SceneObject* _targetButton = nullptr;
    SceneObject* _detailButton = nullptr;
    SceneObject* _speakButton = nullptr;
    SceneObject* _presentButton = nullptr;
    SceneObject* _targetOffButton = nullptr;
    Image* _balloonImage = nullptr;
    Image* hand = nullptr;    // the stroking hint
    Image* hand2 = nullptr;   // follows the finger while stroking
    Image* _moveImage = nullptr;
    std::string _hungrySprite = "balloon_hungry";
    std::string _strokingSprite = "balloon_stroking";
    std::string _presentSprite = "balloon_present";
    std::string _speakSprite = "balloon_speak";
    std::string _joySprite = "balloon_joy";
    SceneObject* _heart = nullptr;
    Image* _heartImage = nullptr;
    CameraState _prevCaemeraState = CameraState::ROTATE;   // back to this when the follow ends
    RectTransform* myRectTfm = nullptr;
    Handle<MeshRenderer> _targetRenderer;
    Text* _label = nullptr;
    Image* _bar = nullptr;
    SceneObject* _bar_bg = nullptr;
    float _maxVisibleDistance = 3025.0f;   // squared
    int _handCount = 0;
    CameraState _prevCameraState = CameraState::ROTATE;   // back to this after a stroke or a present
    float _prevFov = 0.0f;
    bool _talkFlg = false;

    // Talk.
    float _waitTalkTime = 5.0f;
    int _talkNo = 0;
    SceneObject* _selectButton1 = nullptr;
    SceneObject* _selectButton2 = nullptr;
    SceneObject* _talkBalloon = nullptr;
    Text* _talkText = nullptr;

    // ---------------------------------------------------------------- operations
    void SetTarget(SceneObject* obj);
    void OnEnter();                  // pointer pressed
    void OnExit();                   // pointer released
    void Moved(glm::vec2 pointer);   // pointer dragged (screen pixels)
    void OnTap();                    // the long press: open or close the action buttons
    void NonActive();                // close the action buttons
    void StrokingMode();
    void TagetMode();
    void TargetOff();
    void OpenDetail();
    void Present();
    void Happy(int num);
    void TapCommunication();
    void ShowNumText(int num);
    int GetCharaType() const;
    void EndStroking();
    void CharaUIOn();
    void StartVoice();
    void DisableBalloonImage();

    void TalkCameraMove();
    void TalkNotSelectStart();
    void TalkSelectStart();
    void OnClickTalkSelect1();
    void OnClickTalkSelect2();
    void WaitTalk();
    void TalkStart();
    void TalkEndCameraMove();
    void TalkEnd();

    bool IsButtonsOpen() const;
    bool IsHeartAnimating() const { return _heartAnimating; }
    Player* GetPlayer() const;
    // Where the overlay goes this frame; false when it is kept off screen.
    bool Place();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static CameraState Mode();
    static void SetMode(CameraState mode);
    static void SetSeeThroughSubject(SceneObject* subject);
    std::function<void()> Bound(void (CharaFollowUIController::*call)());
    void BuildTalkParts();
    Routine HeartAnimation(int num);
    Routine LvupHeartEffect(int lv, int nextLv);
    Routine HeartEffectRoutine();
    Routine TalkResult();
    void HeartEffect();
    void StartHeartAnimation(int num);
    void SetHeartColor(int lv);
    void PulseHeart();
    void LevelUpPulse(int nextLv);
    void ShowBalloon(const std::string& sprite);
    void ZoomTo(float fov);
    void FocusOnBunny(CameraState mode);
    void TalkAnswer(bool first);
    void AdvanceTalkOnTouch();
    float Scale() const;

    bool _heartAnimating = false;
    bool _talkResult = false;   // the talk's hearts are on their way
};
