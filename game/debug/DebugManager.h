#pragma once
// Replays the level-up animations on its own banner and level label: the banner pops up and
// flies off, the label flips twice round and shows one more level halfway (the record stays).
#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"

class SceneObject;
class Text;

class DebugManager : public SingletonComponent<DebugManager> {
public:
    void OnClickTestButton();

    SceneObject* _maxHeartInnerImage = nullptr;
    SceneObject* _lvupImage = nullptr;
    Text* _lvText = nullptr;
    glm::vec2 offset{0.0f};
};
