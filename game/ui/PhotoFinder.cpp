/*
 * Runs the photo frame, a rectangle the player drags over the scene and taps to cut that part out
 * of the screen. ScreenShotButton hides the main buttons and opens it; a touch stores the camera
 * state and sets FINDER, a drag moves the frame, and a click starts Capture, which crops, stamps
 * and writes the picture and passes it to ShareModal. _prevPos tells a tap from a drag, and
 * _capturing makes the touch handlers and the close button ignore input while a photo is in
 * progress.
 */
#include "game/ui/PhotoFinder.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraState.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/PhotoAlbum.h"
#include "game/ui/PhotoDialogs.h"
#include "game/ui/PhotoWatermark.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace {
constexpr float CLOSE_SIZE = 72.0f;
constexpr float SHARE_DELAY = 1.0f;   // the shutter's pause before the photo is shown

UIManager* Ui() { return UIManager::InstanceOrNull(); }
}   // namespace

Finder* Finder::Build(UIManager& ui, SceneObject* parent) {
    Canvas* canvas = Canvas::Create("FinderCanvas", SORT, parent);
    SceneObject* root = canvas->gameObject();
    auto* finder = root->AddComponent<Finder>();
    finder->_canvas = root;

    // The frame: the whole of it takes the finger (a drag moves it, a tap takes the photo); its
    // corners and rim are a picture over it.
    SceneObject* frame = Node("Finder", root, CENTER, CENTER, {WIDTH, HEIGHT}, {0, 0})->gameObject();
    // Fully transparent: this image is there to receive touches, not to be seen.
    frame->AddComponent<Image>()->color = glm::vec4(0.0f);
    finder->_finder = frame;
    SceneObject* picture = Inset("FinderFrame", frame, 0, 0, 0, 0)->gameObject();
    // The rim must not catch touches, or they would miss the frame that carries the EventTrigger.
    Picture(picture, "finder_frame", true)->raycastTarget = false;
    finder->_frameImage = picture;
    finder->_closeButton = IconButton("finderCloseButton", frame, TOP_RIGHT,
                                      {-CLOSE_SIZE * 0.5f - 16, -CLOSE_SIZE * 0.5f - 16}, CLOSE_SIZE, "button_close",
                                      [finder] { finder->CloseOnClick(); });

    auto* touch = frame->AddComponent<EventTrigger>();
    touch->onPointerDown.AddListener([finder](const PointerEventData&) { finder->OnPointerDown(); });
    touch->onBeginDrag.AddListener([finder](const PointerEventData& d) { finder->OnBeginDrag(d); });
    touch->onDrag.AddListener([finder](const PointerEventData& d) { finder->OnDrag(d); });
    touch->onEndDrag.AddListener([finder](const PointerEventData&) { finder->OnEndDrag(); });
    touch->onPointerClick.AddListener([finder](const PointerEventData&) { finder->OnClick(); });
    // Only the frame is switched on and off. The component sits on the canvas object, so hiding
    // the frame does not deactivate the object that runs Capture.
    frame->SetActive(false);

    // The main screen's button has to exist by now, because this is where it gets its link to the
    // finder.
    if (ui._screenShotButton) ui._screenShotButton->AddComponent<ScreenShotButton>()->_finder = finder;
    return finder;
}

// One fixed name in the data folder, so every photo goes to the same path; the dated copies are
// PhotoAlbum's.
std::string Finder::GetScreenShotName() { return (std::filesystem::path(StoragePaths::DataDir()) / "ss.png").string(); }

void ScreenShotButton::OnClick() {
    if (!_finder) return;
    AudioManager::PlaySe("click", -1);
    if (UIManager* ui = Ui()) ui->UIButtonOffScreenShot();
    _finder->Open();
}

void Finder::Open() {
    // -1 means no camera state is stored. Closing without having touched the frame then leaves the
    // camera state alone.
    _prevCameraState = -1;
    ShowFrame(true);
    _finder->SetActive(true);
}

bool Finder::IsOpen() const { return _finder && _finder->ActiveSelf(); }

void Finder::CloseOnClick() {
    if (_capturing) return;
    AudioManager::PlaySe("click", -1);
    // Close does not bring the main buttons back itself, because after a photo the share dialog's
    // call-back does so; each other way out has to call this.
    if (UIManager* ui = Ui()) ui->UIButtonOnScreenShot();
    Close();
}

void Finder::Close() {
    // Back to the middle, where the next opening starts.
    if (RectTransform* rt = RectTransform::Of(_finder)) rt->anchoredPosition = glm::vec2(0.0f);
    _finder->SetActive(false);
    if (_prevCameraState >= 0) RestoreCameraState();
}

void Finder::RestoreCameraState() {
    // The stored state is kept after use, so a drag's end and the Close after it can both restore
    // it.
    if (_prevCameraState < 0) return;
    if (GameManager* gm = GameManager::InstanceOrNull()) gm->cameraState = CameraState(_prevCameraState);
}

void Finder::ShowFrame(bool shown) {
    SetShown(_frameImage, shown);
    SetShown(_closeButton, shown);
}

float Finder::CanvasScale() const {
    const RectTransform* rt = RectTransform::Of(_finder);
    // Falls back to 1, so that sizes multiplied by the scale never become zero.
    return rt && rt->CanvasScale() > 0.0f ? rt->CanvasScale() : 1.0f;
}

glm::vec2 Finder::ScreenSize() const {
    // Screen pixels are preferred; without them the canvas size times its scale gives the same
    // unit.
    if (Screen::width > 0 && Screen::height > 0) return {float(Screen::width), float(Screen::height)};
    const Canvas* canvas = _canvas ? _canvas->GetComponent<Canvas>() : nullptr;
    return canvas ? canvas->Size() * canvas->ScaleFactor() : glm::vec2(WIDTH, HEIGHT);
}

glm::vec2 Finder::Position() const {
    const RectTransform* rt = RectTransform::Of(_finder);
    return rt ? rt->GetScreenCenter() : glm::vec2(0.0f);
}

glm::vec2 Finder::ClampCentre(glm::vec2 centre, glm::vec2 frame, glm::vec2 screen) {
    // A frame larger than the screen sits in its middle.
    const glm::vec2 lo = glm::min(frame * 0.5f, screen * 0.5f), hi = glm::max(screen - frame * 0.5f, screen * 0.5f);
    return glm::clamp(centre, lo, hi);
}

void Finder::MoveTo(glm::vec2 screen) {
    RectTransform* rt = RectTransform::Of(_finder);
    if (!rt) return;
    const float s = CanvasScale();
    // WIDTH and HEIGHT are canvas units, and the scale turns them into the screen units that the
    // position and the limits use.
    rt->SetScreenPosition(ClampCentre(screen, glm::vec2(WIDTH, HEIGHT) * s, ScreenSize()));
}

void Finder::OnPointerDown() {
    if (_capturing) return;
    if (GameManager* gm = GameManager::InstanceOrNull()) {
        // A second finger keeps the mode the first one found.
        if (gm->cameraState != CameraState::FINDER) _prevCameraState = int(gm->cameraState);
        gm->cameraState = CameraState::FINDER;
    }
    // Zero marks the touch as a tap until OnBeginDrag overwrites it; OnClick relies on this.
    _prevPos = glm::vec2(0.0f);
    _offset = glm::vec2(0.0f);
}

void Finder::OnBeginDrag(const PointerEventData& data) {
    if (_capturing) return;
    _prevPos = Position();
    // Keeps the frame from jumping to the finger: with the centre at (360, 640) and the finger at
    // (300, 600) the offset is (60, 40), so a finger at (310, 600) puts the centre at (370, 640).
    _offset = _prevPos - data.position;
}

void Finder::OnDrag(const PointerEventData& data) {
    if (_capturing) return;
    MoveTo(data.position + _offset);
}

void Finder::OnEndDrag() {
    if (_capturing) return;
    // A tap has no drag end, so its camera state stays FINDER until Capture or Close restores it.
    RestoreCameraState();
}

void Finder::OnClick() {
    // The exact comparison works because zero is assigned, not computed. A click that ends a drag
    // finds the frame's centre here and takes no photo.
    if (_capturing || _prevPos != glm::vec2(0.0f)) return;
    AudioManager::PlaySe("camera", -1);
    StartRoutine(Capture());
}

Routine Finder::Capture() {
    // Set before the first wait, so a second tap cannot start another capture and the frame cannot
    // be moved or closed meanwhile.
    _capturing = true;
    const std::string name = GameManager::GetString("share_logo");
    ShowFrame(false);
    const float s = CanvasScale();
    const glm::vec2 size = glm::vec2(WIDTH, HEIGHT) * s;
    co_await WaitEndOfFrame{};   // the frame is not in the picture

    Bitmap screen;
    Bitmap photo;
    if (Renderer::CaptureFrame(screen)) {
        const glm::vec2 centre = Position();
        // The frame's centre minus half its size gives the corner; the rectangle is then limited
        // to the captured bitmap's own dimensions before cropping.
        const glm::ivec4 rect = PhotoWatermark::ClampToScreen({centre - size * 0.5f, size}, screen.width, screen.height);
        photo = PhotoWatermark::Crop(screen, rect);
        PhotoWatermark::Stamp(photo, PhotoWatermark::PaintLogo(s, name));
    }
    const std::string file = GetScreenShotName();
    // A failed capture leaves the photo without pixels, and the write is then not attempted.
    const bool written = photo.HasPixels() && PngWriter::Write(file, photo);
    Log::Line(written ? "photo " + file + " " + std::to_string(photo.width) + "x" + std::to_string(photo.height)
                      : "photo: the screen could not be captured into " + file);
    if (!written) {
        // Nothing to share: the screen comes back as it was, with the word why.
        _capturing = false;
        ShowFrame(true);
        Close();
        if (UIManager* ui = Ui()) ui->UIButtonOnScreenShot();
        PhotoAlbum::Announce("");
        co_return;
    }
    // _capturing stays set through this pause, so touches on the frame are still ignored.
    co_await WaitSeconds{SHARE_DELAY};

    _capturing = false;
    // The size is in canvas units, not the photo's pixels, so the dialog shows it equally large at
    // any canvas scale.
    if (auto* share = DialogKit::Find<ShareModal>(ShareModal::NAME)) share->Show(photo, glm::vec2(WIDTH, HEIGHT) - 1.0f);
    else if (UIManager* ui = Ui()) ui->UIButtonOnScreenShot();
    RestoreCameraState();
    // The rim and close button were hidden for the picture; they are restored before the frame
    // itself is hidden.
    ShowFrame(true);
    Close();
}
