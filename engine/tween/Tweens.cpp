/*
 * Builds tween records and hands back handles to them; values change later, when TweenPool steps
 * the tweens. A factory call takes a slot with TweenPool::Create, reaches its TweenCore through
 * Find and fills it in. Transform tweens go through ObjectTween and name the TweenProperty to
 * drive, while component and custom values go through ValueTween as a getter and setter over
 * glm::vec4. A null object or an empty function yields a default Tween and takes no slot. Stopping
 * and querying forward to the pool.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

Tween ObjectTween(TweenProperty property, SceneObject* object, glm::vec4 to, float duration) {
    if (!object) return Tween();
    Tween tween = TweenPool::Create(property);
    TweenCore* c = TweenPool::Find(tween);
    c->object = object->GetHandle();
    // The object's address becomes the key for Kill and IsTweening, and the life token taken with
    // it lets Alive() turn false once the object is destroyed.
    c->target = TweenTarget(object);
    c->to = to;
    // A negative duration is stored as 0.
    c->duration = std::max(0.0f, duration);
    return tween;
}

Tween RotationTween(TweenProperty property, SceneObject* object, glm::quat to, float duration) {
    Tween tween = ObjectTween(property, object, glm::vec4(0.0f), duration);
    // For a null object there is no record to fill. `to` stays zero, as the end rotation lives in
    // rotationTo.
    if (TweenCore* c = TweenPool::Find(tween)) c->rotationTo = to;
    return tween;
}

// The product turns about Z first, then X, then Y, on fixed axes, and the order matters: (90, 90,
// 0) takes the direction (0, 0, 1) to (0, -1, 0) by X, where Y leaves it; Y before X would give
// (1, 0, 0).
glm::quat FromEuler(const glm::vec3& deg) {
    return glm::angleAxis(deg.y * DEG_TO_RAD, glm::vec3(0, 1, 0)) * glm::angleAxis(deg.x * DEG_TO_RAD, glm::vec3(1, 0, 0)) *
           glm::angleAxis(deg.z * DEG_TO_RAD, glm::vec3(0, 0, 1));
}

// Callers have already checked that both functions are set. With a default target the life token
// is empty and Alive() stays true, so whatever the functions capture must outlive the tween.
Tween ValueTween(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration,
                 TweenTarget target) {
    Tween tween = TweenPool::Create(TweenProperty::Value);
    TweenCore* c = TweenPool::Find(tween);
    c->get = std::move(get);
    c->set = std::move(set);
    c->to = to;
    c->duration = std::max(0.0f, duration);
    c->target = std::move(target);
    return tween;
}
}   // namespace

Tween Tweens::Move(SceneObject* object, glm::vec3 to, float duration) {
    return ObjectTween(TweenProperty::Position, object, glm::vec4(to, 0), duration);
}

Tween Tweens::LocalMove(SceneObject* object, glm::vec3 to, float duration) {
    return ObjectTween(TweenProperty::LocalPosition, object, glm::vec4(to, 0), duration);
}

Tween Tweens::Scale(SceneObject* object, glm::vec3 to, float duration) {
    return ObjectTween(TweenProperty::LocalScale, object, glm::vec4(to, 0), duration);
}

Tween Tweens::Scale(SceneObject* object, float to, float duration) { return Scale(object, glm::vec3(to), duration); }

// The mode decides how the end is stored. Euler keeps the degrees, so (0, 0, 360) remains a full
// turn; Shortest converts to a quaternion, where 360 degrees is the same rotation as none. Add
// leaves the switch for the last return.
Tween Tweens::Rotate(SceneObject* object, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
    switch (mode) {
        case RotateMode::Euler: return ObjectTween(TweenProperty::Euler, object, glm::vec4(eulerDegrees, 0), duration);
        case RotateMode::Shortest: return RotationTween(TweenProperty::Rotation, object, FromEuler(eulerDegrees), duration);
        case RotateMode::Add: break;
    }
    return ObjectTween(TweenProperty::LocalAxisAdd, object, glm::vec4(eulerDegrees, 0), duration);
}

Tween Tweens::LocalRotate(SceneObject* object, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
    switch (mode) {
        case RotateMode::Euler: return ObjectTween(TweenProperty::LocalEuler, object, glm::vec4(eulerDegrees, 0), duration);
        case RotateMode::Shortest:
            return RotationTween(TweenProperty::LocalRotation, object, FromEuler(eulerDegrees), duration);
        case RotateMode::Add: break;
    }
    // Add uses the same property as in Rotate, because a turn about the object's own axes is the
    // same in world and local terms.
    return ObjectTween(TweenProperty::LocalAxisAdd, object, glm::vec4(eulerDegrees, 0), duration);
}

Tween Tweens::RotateQuaternion(SceneObject* object, glm::quat to, float duration) {
    return RotationTween(TweenProperty::Rotation, object, to, duration);
}

Tween Tweens::LocalRotateQuaternion(SceneObject* object, glm::quat to, float duration) {
    return RotationTween(TweenProperty::LocalRotation, object, to, duration);
}

Tween Tweens::LookAt(SceneObject* object, glm::vec3 worldPoint, float duration) {
    return ObjectTween(TweenProperty::LookAt, object, glm::vec4(worldPoint, 0), duration);
}

Tween Tweens::Jump(SceneObject* object, glm::vec3 to, float jumpPower, int jumps, float duration) {
    Tween tween = ObjectTween(TweenProperty::Jump, object, glm::vec4(to, 0), duration);
    if (TweenCore* c = TweenPool::Find(tween)) {
        c->jumpPower = jumpPower;
        // Zero or negative counts become one hop.
        c->jumps = std::max(1, jumps);
    }
    return tween;
}

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    TweenTarget target) {
    // Tested before wrapping, because a std::function made from a lambda is never empty, so an
    // empty function inside it would only show as std::bad_function_call when called.
    if (!get || !set) return Tween();
    return ValueTween([get = std::move(get)] { return glm::vec4(get(), 0, 0, 0); },
                      [set = std::move(set)](const glm::vec4& v) { set(v.x); }, glm::vec4(to, 0, 0, 0), duration,
                      std::move(target));
}

Tween Tweens::Vector2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration,
                      TweenTarget target) {
    if (!get || !set) return Tween();
    return ValueTween([get = std::move(get)] { return glm::vec4(get(), 0, 0); },
                      [set = std::move(set)](const glm::vec4& v) { set(glm::vec2(v)); }, glm::vec4(to, 0, 0), duration,
                      std::move(target));
}

Tween Tweens::Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                      TweenTarget target) {
    if (!get || !set) return Tween();
    return ValueTween([get = std::move(get)] { return glm::vec4(get(), 0); },
                      [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); }, glm::vec4(to, 0), duration,
                      std::move(target));
}

Tween Tweens::Color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration,
                    TweenTarget target) {
    if (!get || !set) return Tween();
    return ValueTween(
        std::move(get), [set = std::move(set)](const glm::vec4& v) { set(v); }, to, duration, std::move(target));
}

Tween Tweens::Fade(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha, float duration,
                   TweenTarget target) {
    if (!get || !set) return Tween();
    // `get` is copied rather than moved, since the setter below needs it too. Only the alpha is
    // interpolated, carried in x.
    return ValueTween([get] { return glm::vec4(get().a, 0, 0, 0); },
                      [get, set = std::move(set)](const glm::vec4& v) {
                          // The colour is read again at each write, so red, green and blue changed
                          // during the fade are kept: with the colour now (1, 0, 0, 1), a step to
                          // 0.5 writes (1, 0, 0, 0.5).
                          glm::vec4 c = get();
                          c.a = v.x;
                          set(c);
                      },
                      glm::vec4(alpha, 0, 0, 0), duration, std::move(target));
}

Tween Tweens::Color(MeshRenderer* renderer, glm::vec4 to, float duration) {
    if (!renderer) return Tween();
    // The lambdas hold a bare pointer, so the renderer is also passed as the target: its life
    // token is what reveals that the pointer has gone stale.
    return Color([renderer] { return renderer->color; }, [renderer](glm::vec4 c) { renderer->color = c; }, to, duration,
                 renderer);
}

// Writes the alpha alone, but a Color tween on the same renderer writes it as well, so with both
// running the one stepped last wins.
Tween Tweens::Fade(MeshRenderer* renderer, float alpha, float duration) {
    if (!renderer) return Tween();
    return Float([renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, alpha, duration,
                 renderer);
}

Tween Tweens::Color(Graphic* graphic, glm::vec4 to, float duration) {
    if (!graphic) return Tween();
    return Color([graphic] { return graphic->color; }, [graphic](glm::vec4 c) { graphic->color = c; }, to, duration,
                 graphic);
}

Tween Tweens::Fade(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return Tween();
    return Float([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha, duration,
                 graphic);
}

// Changes only the alpha; `interactable` is separate, so buttons under a group faded to 0 still
// count as interactable.
Tween Tweens::Fade(CanvasGroup* group, float alpha, float duration) {
    if (!group) return Tween();
    return Float([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration, group);
}

Tween Tweens::AnchorPos(RectTransform* rect, glm::vec2 to, float duration) {
    if (!rect) return Tween();
    return Vector2([rect] { return rect->anchoredPosition; }, [rect](glm::vec2 p) { rect->anchoredPosition = p; }, to,
                   duration, rect);
}

Tween Tweens::Sequence(TweenTarget target) {
    Tween tween = TweenPool::Create(TweenProperty::Sequence);
    TweenPool::Find(tween)->target = std::move(target);
    return tween;
}

// Converting a scene object or component to TweenTarget calls LifeTokenOf on it, so the pointer
// must still be valid here. Only the address is passed on; use the same pointer type as at
// creation, since another base class of the object can have a different address.
int Tweens::Kill(TweenTarget target, bool complete) { return TweenPool::KillTarget(target.key, complete); }
void Tweens::KillAll(bool complete) { TweenPool::KillAll(complete); }
bool Tweens::IsTweening(TweenTarget target) { return TweenPool::IsTweening(target.key); }
int Tweens::ActiveCount() { return TweenPool::RunningCount(); }
void Tweens::Clear() { TweenPool::Clear(); }
