#pragma once
// Making and stopping tweens. Tweens are stepped once a frame after the components' updates
// (an engine hook), by scaled time unless SetUpdate(true). They keep running while their object
// is inactive, and stop silently, touching nothing, once their object or component is destroyed.
//
// Start values are taken when a tween starts (after its delay, or when its sequence reaches it).
// Kill keys: transform tweens (Move, Scale, Rotate, Jump, ...) are keyed on their scene object;
// tweens of a component's value (colours, alpha, anchored position, group alpha) on that
// component; value tweens through a getter and setter on the target passed in.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

class CanvasGroup;
class Graphic;
class MeshRenderer;
class RectTransform;
class SceneObject;

enum class RotateMode {
    Euler,      // the Euler angles move as numbers: to (0, 0, 360) is one full turn
    Shortest,   // the shortest way to the end rotation
    Add,        // turn by the given Euler angles about the object's own axes
};

class Tweens {
public:
    // Transforms.
    static Tween Move(SceneObject* object, glm::vec3 to, float duration);   // world position
    static Tween LocalMove(SceneObject* object, glm::vec3 to, float duration);
    static Tween Scale(SceneObject* object, glm::vec3 to, float duration);   // local scale
    static Tween Scale(SceneObject* object, float to, float duration);
    static Tween Rotate(SceneObject* object, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Euler);
    static Tween LocalRotate(SceneObject* object, glm::vec3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Euler);
    static Tween RotateQuaternion(SceneObject* object, glm::quat to, float duration);
    static Tween LocalRotateQuaternion(SceneObject* object, glm::quat to, float duration);
    // Turns the object to face a world point (the rotation is taken when the tween starts).
    static Tween LookAt(SceneObject* object, glm::vec3 worldPoint, float duration);
    // Moves to a world point in `jumps` hops of height `jumpPower`; the ease acts on the whole.
    static Tween Jump(SceneObject* object, glm::vec3 to, float jumpPower, int jumps, float duration);

    // Any value through a getter and a setter.
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                       TweenTarget target = {});
    static Tween Vector2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration,
                         TweenTarget target = {});
    static Tween Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                         TweenTarget target = {});
    static Tween Color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration,
                       TweenTarget target = {});
    // The alpha of a colour reached through a getter and a setter; the other channels stay.
    static Tween Fade(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha, float duration,
                      TweenTarget target = {});

    // Renderers and screen controls.
    static Tween Color(MeshRenderer* renderer, glm::vec4 to, float duration);
    static Tween Fade(MeshRenderer* renderer, float alpha, float duration);
    static Tween Color(Graphic* graphic, glm::vec4 to, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    static Tween AnchorPos(RectTransform* rect, glm::vec2 to, float duration);

    // An empty sequence; fill it with Append, Join, Insert and the callbacks before the next frame.
    static Tween Sequence(TweenTarget target = {});

    // Stops every tween (and every step of a sequence) with this target; complete: end values
    // and completion callbacks first. Returns how many were stopped.
    static int Kill(TweenTarget target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(TweenTarget target);
    // Running top-level tweens and sequences.
    static int ActiveCount();
    // Drops every tween at once, no callbacks (a fresh world, e.g. between tests).
    static void Clear();
};
