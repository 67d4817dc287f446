#pragma once
// The overlay over a farm field or a placement marker: a tap area that follows its target on
// screen, sized with the zoom, and the farm's timer panel. A tap on a farm reaps it (with the
// silver pop-up) or shows its timer; a tap on a marker chooses that tile.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Image;
class MeshRenderer;
class RectTransform;
class Text;

class FarmFollowUIController : public Component {
public:
    static constexpr const char* NAME = "FarmFollowUIController";
    static constexpr float SIZE = 120.0f;   // canvas units at the reference height
    static constexpr glm::vec2 OFF_SCREEN{-2000.0f, 0.0f};
    static constexpr glm::vec2 POP_UP_OFFSET{20.0f, 50.0f};

    // A new overlay (built in code: tap area, timer panel, fill and text) under parent, first child.
    static FarmFollowUIController* Spawn(SceneObject* parent);

    bool _createFlg = false;
    bool _movingFlg = false;
    Handle<SceneObject> _target;
    Handle<MeshRenderer> _targetRenderer;
    RectTransform* myRectTfm = nullptr;
    Image* _image = nullptr;   // the tap area
    SceneObject* _timeBg = nullptr;
    Image* _timer = nullptr;
    Text* _timerText = nullptr;
    glm::vec3 _offset{0.0f};
    float _maxVisibleDistance = 3025.0f;   // squared

    void SetTarget(SceneObject* target);
    void SetOffset(glm::vec3 offset) { _offset = offset; }
    void SetCreateMode();
    void SetMovingMode();
    void OnClick();
    // The pop-up of the silver a reap paid; the paying itself is done by the reap.
    void CoinAnimation(int type, int num);
    // Where the overlay goes this frame; false when it is kept off screen.
    bool Place();

protected:
    void Start() override;
    void LateUpdate() override { Place(); }
};
