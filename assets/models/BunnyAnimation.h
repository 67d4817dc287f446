#pragma once
// The bunny's motions, played by code on its rig: hopping ("Walk"), running with longer, faster
// hops ("Run"), nibbling with a bobbing head ("Eat"), and standing with slow breathing, a head
// that looks about and ears that twitch now and then ("Idle"). It sits on the bunny's animated
// child next to the animation controller, follows the controller's current state, and blends
// from one motion into the next. It only moves transforms, so it runs headless as well.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"

class BunnyAnimation : public Component, public AnimationPlayer {
public:
    // Puts the animation controller (states "Idle", "Walk", "Run", "Eat", each entered from any
    // state by the trigger of its name) and the motions on the animated child of a spawned
    // bunny, the child named by the model path ("Player/usa_03"). Null when there is no such child.
    static BunnyAnimation* Attach(SceneObject* bunny, const std::string& modelPath);
    static std::shared_ptr<const AnimatorController> Controller();

    // Asks for a motion: "Idle", "Walk", "Run" or "Eat" (anything else reads as "Idle"). With an
    // animation controller this fires its trigger, as the game does; without one it plays directly.
    void Play(const std::string& state);
    // The motion now playing (the one blended towards).
    const std::string& CurrentMotion() const;

    void ApplyAnimation(const Animator& animator) override;

    struct Pose {
        float hipsY = 0, hipsPitch = 0, hipsZ = 0;
        glm::vec3 bodyScale{1.0f};
        float headPitch = 0, headYaw = 0, headRoll = 0;
        float earPitchL = 0, earPitchR = 0, earRollL = 0, earRollR = 0;
        float tailPitch = 0, tailYaw = 0;
        float frontFeetPitch = 0, backFeetPitch = 0;
    };
    // The pose of a motion `seconds` into it (for previews and tests; no ear twitch).
    static Pose Sample(const std::string& motion, float seconds);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Part {
        SceneObject* node = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
    };
    void FindRig();
    void Apply(const Pose& pose);
    Pose Current(float dt);
    void Twitch(Pose& p, const std::string& motion, float dt);
    float NextRandom();
    Animator* FindAnimator() const;

    std::string _motion = "Idle";
    float _motionTime = 0.0f;   // seconds into the current motion (when no controller drives it)
    float _time = 0.0f;         // seconds since start, for the ear twitches
    float _blend = 1.0f;        // 0..1 from the previous pose into the current motion
    Pose _from;                 // pose when the motion changed
    Pose _last;
    float _twitchAt = 1.5f, _twitchTime = -1.0f;
    int _twitchEar = 0;
    uint32_t _rng = 0x9E3779B9u;
    bool _rigFound = false;
    Part _hips, _body, _head, _earL, _earR, _tail, _footFL, _footFR, _footBL, _footBR;
};
