#pragma once
// The overlay of a decorative object or of an object marker: a tap area that follows its
// target on screen. On a marker the tap places the object (create mode) or picks where the
// remembered object moves (moving mode); on a placed object it shows the move and remove
// buttons for a few seconds.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Image;
class MeshRenderer;
class RectTransform;

class ObjFollowUIController : public Component {
public:
    static constexpr const char* NAME = "ObjFollowUIController";
    static constexpr float SIZE = 110.0f;
    static constexpr float BUTTONS_SHOWN = 3.0f;   // seconds the move and remove buttons stay
    static constexpr glm::vec2 OFF_SCREEN{-2000.0f, 0.0f};

    // A new overlay (tap area, move and remove buttons) under parent, as its first child.
    static ObjFollowUIController* Spawn(SceneObject* parent);

    bool _createFlg = false;
    bool _movingFlg = false;
    Handle<SceneObject> _target;
    Handle<MeshRenderer> _targetRenderer;
    RectTransform* myRectTfm = nullptr;
    Image* _image = nullptr;   // the tap area
    SceneObject* _moveButton = nullptr;
    SceneObject* _deleteButton = nullptr;
    int _objType = -1;
    glm::vec3 _offset{0.0f};
    float _maxVisibleDistance = 3025.0f;   // squared
    int _x = -1, _z = -1;

    void SetTarget(SceneObject* target);
    void SetCreateMode(int x, int z, int objType);
    void SetMovingMode();
    void OnClick();
    void ShowButton();
    void DisableButton();
    void OnClickDelete();
    void OnClickMove();
    // Where the overlay goes this frame; false when it is kept off screen.
    bool Place();

protected:
    void Start() override;
    void LateUpdate() override { Place(); }

private:
    // The marker on the overlay's tile gets the object; every marker goes.
    void PlaceObject();
};
