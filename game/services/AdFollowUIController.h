#pragma once
// The play badge over the ad helper on the island. It follows the puppy on screen and shows
// while an ad can be offered (the pause after the last ad is over, an ad is loaded, the
// tutorial is done), the puppy glowing then; a tap on it opens the ad offer dialog. Like every
// overlay it goes off screen when the puppy is not drawn, is far away or the view is wide.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class AdModal;
class Image;
class MeshRenderer;
class RectTransform;

class AdFollowUIController : public Component {
public:
    static constexpr const char* TARGET_NAME = "AdCharacter";
    static constexpr glm::vec2 OFF_SCREEN{-2000.0f, 0.0f};
    static constexpr glm::vec3 GLOW{0.14f, 0.1f, 0.03f};

    // Makes the badge on the main screen's node for it and spawns the puppy by the house door.
    static AdFollowUIController* Build(SceneObject* node);
    // Where the puppy sits: on the tile in front of the house, right of the door, where nothing
    // is built and no bunny walks.
    static glm::vec3 CharacterPosition();

    void OnClick();
    // Whether the badge shows this frame (it may still be off screen).
    bool Offered() const;

    Handle<SceneObject> _target;
    Image* _playImage = nullptr;
    RectTransform* _myRectTfm = nullptr;
    glm::vec3 _offset{0.0f};
    AdModal* _modal = nullptr;
    float _maxVisibleDistance = 3025.0f;   // squared

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SetGlow(bool on);
    Handle<MeshRenderer> _renderer;
};
