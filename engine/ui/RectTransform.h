#pragma once
// The rectangle of a screen control, placed inside its parent's rectangle.
//
// Canvas units, y up (the layout numbers the game's screens are written in):
//   anchorMin / anchorMax   corners of the anchor area as fractions of the parent rectangle,
//                           (0, 0) bottom left, (1, 1) top right
//   pivot                   the control's own reference point as a fraction of its size
//   anchoredPosition        pivot position relative to the anchor reference point
//                           (the anchor area's point at `pivot`)
//   sizeDelta               size minus the anchor area's size (the plain size when the
//                           anchors meet in one point)
// The object's local scale and local rotation apply around the pivot (a rotation about x or y
// foreshortens, as seen from the front). The layout writes the pivot position into the object's
// localPosition (x, y), so world positions of controls are screen pixels, y up, origin bottom
// left; moving a control through its transform (localPosition, SetPosition) is folded back into
// anchoredPosition at the next layout.
//
// Screen results (GetScreenRect, GetScreenPosition, ...) are in screen pixels, origin top left,
// y down, like touches, and come from the last layout pass (UiSystem::UpdateLayout runs before
// the frame's updates and again before drawing; call it yourself after moving things when you
// need fresh numbers at once).
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class SafeArea;

class RectTransform : public UiBehaviour {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The object's rectangle, added when it has none.
    static RectTransform* Of(SceneObject* object);
    // A new child object with a rectangle.
    static RectTransform* Create(const std::string& name, SceneObject* parent);

    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min, anchorMax = max; }
    // Fills the parent: anchors at the corners, no offsets.
    void Stretch();
    // Anchors and pivot at one point of the parent, size as given, no offset.
    void Place(glm::vec2 anchorAndPivot, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));

    // --- results of the last layout ---
    bool IsLaidOut() const { return _laidOut; }
    // Own rectangle in local canvas units relative to the pivot: x, y (bottom left), width, height.
    glm::vec4 GetRect() const { return _rect; }
    glm::vec2 Size() const { return {_rect.z, _rect.w}; }
    // Bounding box on the screen: x, y (top left), width, height in pixels.
    glm::vec4 GetScreenRect() const;
    glm::vec2 GetScreenCenter() const;
    // The pivot on the screen; setting it changes anchoredPosition.
    glm::vec2 GetScreenPosition() const;
    void SetScreenPosition(glm::vec2 screen);
    bool ContainsScreenPoint(glm::vec2 screen) const;
    glm::vec2 ScreenToLocalPoint(glm::vec2 screen) const;
    glm::vec2 LocalToScreenPoint(glm::vec2 local) const;
    // The canvas that draws this control and its scale (screen pixels per canvas unit).
    Canvas* GetCanvas() const { return _canvas; }
    float CanvasScale() const { return _canvasScale; }
    // Inherited from the canvas groups above (and on) this object.
    float GroupAlpha() const { return _alpha; }
    bool GroupInteractable() const { return _interactable; }
    bool GroupBlocksRaycasts() const { return _blocksRaycasts; }
    const glm::mat3& ToScreen() const { return _toScreen; }   // local units → screen pixels

private:
    friend class UiSystem;
    friend struct UiLayoutAccess;
    friend class UiPainter;

    // Layout results.
    bool _laidOut = false;
    glm::vec4 _rect{0.0f};
    glm::mat3 _toScreen{1.0f};
    glm::vec4 _parentRect{0.0f};   // parent's rectangle in the parent's local units
    glm::mat3 _parentToScreen{1.0f};
    Canvas* _canvas = nullptr;
    float _canvasScale = 1.0f;
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _clip = false;   // clip for this object's own picture
    glm::ivec4 _clipRect{0};
    bool _childClip = false;   // clip for the children (adds this object's mask)
    glm::ivec4 _childClipRect{0};
    // What the layout last wrote into localPosition, to notice moves made through the transform.
    bool _mirrored = false;
    glm::vec2 _mirrorPosition{0.0f};
    const SceneObject* _mirrorParent = nullptr;

    // Other canvas components on the same object, looked up again when components change.
    uint64_t _cacheVersion = 0;
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    RectMask* _mask = nullptr;
    SafeArea* _safeArea = nullptr;
    Canvas* _ownCanvas = nullptr;
};
