#pragma once
// What a tween belongs to: a key for Tweens::Kill(target), and, for scene objects and
// components, their life token, so that a tween whose target is gone stops without touching it.
//   Tweens::Kill(mark);            // a SceneObject*, a Component* or any other pointer
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

struct TweenTarget {
    const void* key = nullptr;
    std::shared_ptr<LifeToken> life;   // empty for a plain key: the caller keeps it alive

    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    template <class T>
    TweenTarget(T* pointer) : key(pointer) {
        if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<SceneObject, T>)
            if (pointer) life = pointer->LifeTokenOf();
    }
    template <class T>
    TweenTarget(const Handle<T>& handle) : TweenTarget(handle.Get()) {}

    // False once a guarded target has been destroyed.
    bool Alive() const { return !life || life->target != nullptr; }
};
