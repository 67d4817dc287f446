#pragma once
// Runs the tutorial: each frame it reads the record's step and, for an action step of the
// table (TutorialSteps), does what the row says and moves on; a wait step waits for the player
// or a timer. It owns the tutorial's overlay: the spotlight sheet that darkens the screen and
// lets touches through only inside its hole, the finger that points into the hole, the
// long-press label, the tutorial's dialogs and the tutorial bunny at the visitor stand.
//
// It begins once loading is over. A restart continues from the step's checkpoint, and each
// checkpoint is saved as it is passed, so a quit keeps the tutorial's progress. At step 130 it
// frees the screen rotation, jumps to 150, saves and hides itself; later starts hide it at once.
//
// Bots and tests ask it where the spotlight is (SpotlightScreenCenter) rather than computing
// screen coordinates themselves.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SingletonComponent.h"
#include "game/core/TutorialSteps.h"

class Canvas;
class PushConfirmModal;
class RectTransform;
class Spotlight;
class Text;
class TutorialCharaFollowUIController;
class TutorialEndModal;
class TutorialModal;
class VirtualCamera;

class TutorialManager : public SingletonComponent<TutorialManager> {
public:
    static constexpr const char* NAME = "TutorialManager";
    // The overlay's canvas sorts at this plus the row's layer: above the dialogs (10), under the
    // tutorial's own dialogs and the toasts.
    static constexpr int LAYER_BASE = 10;
    static constexpr float SPOT_SIZE = 130.0f;           // the spotlight's hole at scale 1
    static constexpr glm::vec2 FINGER_OFFSET{30, -90};   // from the spotlight's position
    static constexpr glm::vec3 BUNNY_POSITION{89.5f, 0.8f, 30.0f};
    static constexpr glm::vec3 BUNNY_LOOK{89.5f, 0.8f, 24.0f};
    static constexpr int BUNNY_LAST_STEP = 15;
    // The tap area over the bunny's body: the balloon then sits over its head.
    static constexpr glm::vec3 BUNNY_OVERLAY_OFFSET{0.0f, 1.6f, 0.0f};   // the tutorial bunny leaves at this step

    // The scene's tutorial: the manager, its overlay and cameras, and the tutorial's dialogs.
    static TutorialManager* Build();

    void AddTutorialState();
    // Both tutorial cameras off: the island's own camera takes over.
    void MainCameraOn();

    // ---------------------------------------------------------------- for bots and tests
    bool IsRunning() const;
    bool HasBegun() const { return _begun; }
    // The spotlight's hole is on screen (the overlay shown, the hole placed and shown).
    bool IsSpotlightShown() const;
    glm::vec2 SpotlightScreenCenter() const;
    bool IsLongTapShown() const;
    SceneObject* TutorialBunny() const { return _bunny.Get(); }

    // ---------------------------------------------------------------- scene references
    SceneObject* _mask = nullptr;   // the overlay's canvas object
    Canvas* _maskCanvas = nullptr;
    RectTransform* _maskImage = nullptr;   // the spotlight's hole
    Spotlight* _filterImage = nullptr;     // the sheet with the hole
    uint8_t _alpha = 0;                    // the idle tint's alpha
    RectTransform* _fingerImage = nullptr;
    SceneObject* _longTapText = nullptr;
    TutorialModal* _modal = nullptr;
    TutorialEndModal* _endModal = nullptr;
    PushConfirmModal* _pushModal = nullptr;
    VirtualCamera* _mainVCamera = nullptr;
    VirtualCamera* _subVCamera = nullptr;
    float _safeAreaY = 0;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Begin();
    void BackToStand();
    // Performs action step `step`; false (nothing done) while an object it needs is missing.
    bool Run(int step, const TutorialStep& row);
    bool TargetReady(const TutorialStep& row) const;
    void DoAction(TutorialAction action);
    void SetLayer(int layer);
    void SetDarkTint(bool dark);
    void HideSpot();
    void PlaceSpot();
    void PlaceFinger();
    void CreateBunny();
    void DestroyBunny();
    void Finish();
    // Steps aside: the record's tutorial is over (finished here, or a restored save that had
    // finished it). Cameras, buttons and the screen rotation are given back.
    void Retire();
    // The screen point of a placement that follows something; false when it is not there.
    bool FollowedPoint(glm::vec2& screen) const;
    // The safe area's insets at the bottom and the top, in canvas units.
    float SafeBottom() const;
    float SafeTop() const;

    bool _begun = false;
    bool _backToStand = false;   // a restart in the middle of the visit goes back to the stand view
    bool _finished = false;
    int _loggedStep = -1;
    TutorialStep _place;   // the placement in force, followed every frame
    glm::vec2 _raise{0.0f};
    Handle<SceneObject> _bunny;
    Handle<SceneObject> _overlay;
};
