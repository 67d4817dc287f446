#pragma once
// The rewarded video ads: keeps one ad loaded, plays it on request and runs the caller's reward
// action on the main thread once the ad service has reported the reward (never when no reward
// was earned). Callers offer an ad only while IsLoaded() holds.
//
// The class-level calls forward to the single instance; with no instance in the scene nothing
// is loaded and Show does nothing.
#include <functional>

#include "engine/core/SingletonComponent.h"

class AdManager : public SingletonComponent<AdManager> {
public:
    static bool IsLoaded();
    static void Show(std::function<void()> callback);
};
