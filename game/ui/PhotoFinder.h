#pragma once
// Photo mode: the camera button of the main screen hides the buttons and shows a viewfinder, a
// frame the player drags over the island (the camera holds still while it is held: FINDER).
// A tap on the frame without a drag takes the photo: the framed block of the screen with the
// game's logo along its bottom edge, kept as the photo file and shown in the share dialog.
// A capture that fails puts the screen back as it was (buttons, camera mode) and says so.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"
#include "engine/render/Bitmap.h"
#include "engine/sched/Routine.h"

class SceneObject;
class UIManager;
struct PointerEventData;

class Finder : public SingletonComponent<Finder> {
public:
    static constexpr float WIDTH = 537.0f;   // canvas units
    static constexpr float HEIGHT = 396.0f;
    static constexpr int SORT = 5;   // over the main screen's buttons, under the dialogs

    // The canvas with the viewfinder (hidden) over the main screen, and the camera button's
    // binding to it.
    static Finder* Build(UIManager& ui, SceneObject* parent);

    // The photo file, written over by every photo: the data folder's "ss.png".
    static std::string GetScreenShotName();

    void Open();
    void CloseOnClick();
    // Back to the middle of the screen, hidden; the camera mode is restored when one was kept.
    void Close();
    bool IsOpen() const;
    bool IsCapturing() const { return _capturing; }

    // The viewfinder's centre on the screen (pixels, y down) and where it may go: the frame
    // stays whole on the screen at any canvas scale.
    glm::vec2 Position() const;
    void MoveTo(glm::vec2 screen);
    static glm::vec2 ClampCentre(glm::vec2 centre, glm::vec2 frame, glm::vec2 screen);

    // The pointer on the frame.
    void OnPointerDown();
    void OnBeginDrag(const PointerEventData& data);
    void OnDrag(const PointerEventData& data);
    void OnEndDrag();
    void OnClick();

    SceneObject* _canvas = nullptr;
    SceneObject* _finder = nullptr;       // the frame node, dragged about
    SceneObject* _frameImage = nullptr;   // its picture, hidden while the screen is captured
    SceneObject* _closeButton = nullptr;
    glm::vec2 _offset{0.0f};
    glm::vec2 _prevPos{0.0f};
    int _prevCameraState = -1;

private:
    Routine Capture();
    float CanvasScale() const;
    glm::vec2 ScreenSize() const;
    void RestoreCameraState();
    // Puts the frame and its close button back on the screen.
    void ShowFrame(bool shown);
    bool _capturing = false;
};

// The main screen's camera button.
class ScreenShotButton : public Component {
public:
    void OnClick();
    Finder* _finder = nullptr;
};
