/*
 * Starts one endless sequence on the object; it ends at full size, so a restart joins without a
 * jump.
 */
#include "game/ui/RepeatScale.h"

#include "engine/tween/Tweens.h"

void RepeatScale::Start() {
    SceneObject* o = gameObject();
    Tweens::Sequence(o)
        .Append(Tweens::Scale(o, glm::vec3(1.0f, 0.8f, 1.0f), 0.5f))
        .Append(Tweens::Scale(o, glm::vec3(1.0f), 0.5f))
        .SetLoops(-1, LoopType::Restart);
}
