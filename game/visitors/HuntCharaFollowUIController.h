#pragma once
// The visitor's overlay: it follows the visitor on screen in the stand view and runs the
// friendship attempt. A tap while the visitor looks happy brings the camera close, fills the
// heart bar by 30 points and ends in a new friend (100 points), a request for more, or a goodbye;
// a kind already owned pays 30 moon coins instead. A finished touch ends each outcome.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Image;
class MeshRenderer;
class RectTransform;
class Text;

class HuntCharaFollowUIController : public Component {
public:
    static constexpr const char* NAME = "HuntCharaFollowUIController";
    static constexpr float SIZE = 170.0f;
    static constexpr glm::vec2 OFF_SCREEN{-2000.0f, 0.0f};
    static constexpr float BELOW_BALLOON = 50.0f;   // pixels under the balloon point
    static constexpr int HEARTS_PER_VISIT = 30, FRIEND_HEARTS = 100, MOON_COINS = 30;
    // The close-up camera: this much above the visitor and this far in front of it, high enough
    // to see it over the stand.
    static constexpr glm::vec3 CLOSE_UP{0.0f, 3.2f, -9.1f};

    // A new overlay under parent, its last child.
    static HuntCharaFollowUIController* Spawn(SceneObject* parent);

    SceneObject* _happyImage = nullptr;
    SceneObject* _heartImage = nullptr;
    Image* _heartPregres = nullptr;
    SceneObject* _badImage = nullptr;
    SceneObject* _hopeImage = nullptr;
    SceneObject* _balloonImage = nullptr;
    Text* _balloonText = nullptr;
    SceneObject* _maxHeartImage = nullptr;
    SceneObject* _maxHeartInnerImage = nullptr;
    SceneObject* _maxHeartPregres = nullptr;
    Handle<SceneObject> _target;
    RectTransform* myRectTfm = nullptr;
    Handle<MeshRenderer> _targetRenderer;
    int _charaType = -1;
    Image* _button = nullptr;   // the tap area

    void SetTarget(SceneObject* obj, int charaType);
    void OnClick();
    void ShowHappyImage();
    void DeleteHappyImage();
    void HopeCancel();
    void VCameraOn();
    void EndHunt() { VCameraOn(); }
    void ShowNewBunnyModal();
    bool IsHappy() const;
    // Where the overlay goes this frame; false when it is kept off screen.
    bool Place();

    // The screen as it was before an attempt: buttons, cameras, touch catcher, toasts.
    static void RestoreScreen();

protected:
    void Start() override;
    void Update() override;

private:
    Routine ProgressBar();
    Routine AfterHope(int p);
    Routine HaveFriendEffect();
    Routine FriendEffect();
    Routine FillBar(int from, int frames);
    void CloseUp();
    class PlayerHunt* Visitor() const;
};
