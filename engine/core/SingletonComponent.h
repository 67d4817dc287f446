#pragma once
// Base of the managers: one instance per scene, reached through Instance().
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

std::string ReadableTypeName(const std::type_info& type);

template <class T>
class SingletonComponent : public Component {
public:
    // The stored instance; else the first component of type T in the scene.
    static T* Instance() {
        if (!s_instance) {
            s_instance = Engine::FindComponent<T>();
            if (!s_instance)
                Log::Line(ReadableTypeName(typeid(T)) + " のインスタンスが見つかりません: no scene object carries " +
                          ReadableTypeName(typeid(T)));
        }
        return s_instance;
    }
    // Without the error log, for code that only wants to know.
    static T* InstanceOrNull() {
        if (!s_instance) s_instance = Engine::FindComponent<T>();
        return s_instance;
    }

    bool dontDestroyOnLoad = false;

protected:
    ~SingletonComponent() override {
        if (s_instance == static_cast<Component*>(this)) s_instance = nullptr;
    }

    bool AllowCreation() override {
        T* existing = InstanceOrNull();
        if (existing && existing != static_cast<Component*>(this)) {
            Log::Line(ReadableTypeName(typeid(T)) + " was removed because another scene object already carries it: " +
                      existing->GetSceneObject()->GetName());
            return false;
        }
        s_instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) SceneObject::DontDestroyOnLoad(GetSceneObject()->Root());
        return true;
    }

private:
    static inline T* s_instance = nullptr;
};
