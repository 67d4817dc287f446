#pragma once
// Storage and stepping of the tweens behind the Tween handles (used by engine/tween only).
// Slots are recycled, so running tweens cost no allocation from frame to frame; a slot's
// generation changes on every reuse, which makes stale handles read as inactive.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

enum class TweenProperty : uint8_t {
    Value,   // through a getter and setter (floats, vectors, colours, alpha)
    Position,
    LocalPosition,
    LocalScale,
    Euler,   // world Euler angles, interpolated as numbers (a turn to 360 is a full turn)
    LocalEuler,
    Rotation,   // world rotation, shortest way
    LocalRotation,
    LocalAxisAdd,   // turn by Euler angles about the object's own axes
    LookAt,         // world rotation towards a point, taken when the tween starts
    Jump,           // world position along hops
    Sequence,
};

struct TweenCore {
    struct Step {
        int slot = -1;       // a tween, or
        int callback = -1;   // an entry of callbacks
        float start = 0;
        float length = 0;
    };

    uint32_t generation = 1;
    bool inUse = false;
    bool killed = false;
    bool completed = false;
    bool paused = false;
    bool started = false;   // start values taken
    bool unscaled = false;
    bool relative = false;
    bool nested = false;   // owned by a sequence
    TweenProperty property = TweenProperty::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;   // -1 endless
    float delay = 0;
    float duration = 0;
    double position = 0;   // seconds played, delay included

    Handle<SceneObject> object;
    TweenTarget target;
    glm::vec4 from{0.0f}, to{0.0f}, change{0.0f};
    glm::quat rotationFrom{1, 0, 0, 0}, rotationTo{1, 0, 0, 0};
    float jumpPower = 0;
    int jumps = 1;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    std::function<void()> onComplete;

    // Sequences.
    std::vector<Step> steps;   // by start time; equal starts keep their order
    std::vector<std::function<void()>> callbacks;
    float length = 0;       // one loop
    float lastStart = 0;    // start of the step added last (for Join)
    int64_t loop = 0;       // the loop being played
    double loopTime = -1;   // time reached in that loop; -1 before its start
};

class TweenPool {
public:
    static Tween Create(TweenProperty property);
    // The tween's record while its slot still belongs to it (completed or killed included).
    static TweenCore* Find(const Tween& tween);
    static int SlotOf(const Tween& tween) { return tween._slot; }

    static void Kill(int slot, bool complete);
    static int KillTarget(const void* key, bool complete);
    static void KillAll(bool complete);
    static bool IsTweening(const void* key);
    static int RunningCount();
    static void Clear();

    static void AddStep(int sequence, float start, const Tween& tween);
    static void AddCallback(int sequence, float start, std::function<void()> callback);
    static void PrependInterval(int sequence, float seconds);
    // Delay plus all loops (endless ones counted once).
    static float StepLength(const TweenCore& core);

    // The engine hook, after the updates.
    static void Update();
};
