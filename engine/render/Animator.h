#pragma once
// Animation controller: a small state machine described by code. States play for a length of
// seconds (looping or not); transitions lead from one state (or from any state) to another when
// their conditions hold — a named trigger was fired, a float parameter is above or below a
// threshold, a bool is set, the state has played long enough — and cross-fade over a duration.
// Animators advance every frame after the updates, in headless runs too.
//
// The poses themselves come from procedural animation players: any component on the animator's
// object or below it that also derives from AnimationPlayer is handed the animator after each
// advance and reads the state being played, the one fading out and the blend weight.
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

struct AnimatorCondition {
    enum class Mode { Trigger, Greater, Less, If, IfNot } mode = Mode::Trigger;
    std::string parameter;
    float threshold = 0.0f;

    static AnimatorCondition Trigger(std::string name) { return {Mode::Trigger, std::move(name), 0.0f}; }
    static AnimatorCondition Greater(std::string name, float v) { return {Mode::Greater, std::move(name), v}; }
    static AnimatorCondition Less(std::string name, float v) { return {Mode::Less, std::move(name), v}; }
    static AnimatorCondition If(std::string name) { return {Mode::If, std::move(name), 0.0f}; }
    static AnimatorCondition IfNot(std::string name) { return {Mode::IfNot, std::move(name), 0.0f}; }
};

struct AnimatorTransition {
    std::string from;   // "" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;   // all must hold; triggers used are consumed
    float duration = 0.25f;                      // seconds of cross-fade; 0 switches at once
    bool hasExitTime = false;                    // also waits until the state has played...
    float exitTime = 1.0f;                       // ...this far (normalised time)
    bool canTransitionToSelf = true;             // from any state: may restart the current state
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;   // seconds of one play-through
    bool loop = true;
    float speed = 1.0f;
    std::string speedParameter;   // a float parameter that multiplies speed, if set
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;   // "" for the first state

    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddState(std::string name, float length = 1.0f, bool loop = true);
    AnimatorController& AddTransition(AnimatorTransition transition);
    const AnimatorState* FindState(std::string_view name) const;

    // States reached from any state by the trigger of the same name, cross-fading over fadeSeconds
    // (the walker's "Idle", "Walk", "Run", "Eat" are set up this way). The first is the default.
    static AnimatorController TriggeredStates(std::initializer_list<std::string> names, float length = 1.0f,
                                              float fadeSeconds = 0.15f);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;   // play-throughs so far (looping states count past 1)
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = true;
    bool IsName(std::string_view n) const { return name == n; }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;   // 0 at the start of the cross-fade, 1 at its end
    float duration = 0.0f;
};

class Animator;

// A procedural animation driven by an animator.
class AnimationPlayer {
public:
    virtual ~AnimationPlayer() = default;
    // Called after every advance of an animator on this object or one of its ancestors.
    virtual void ApplyAnimation(const Animator& animator) = 0;
};

class Animator : public Component {
public:
    ~Animator() override;

    float speed = 1.0f;   // playback speed of the whole controller

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& GetController() const { return _controller; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Jumps to a state at once / cross-fades to it over a duration.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void CrossFade(const std::string& state, float duration);

    // During a cross-fade the current state is the one fading out and the next state the one
    // fading in; the cross-fade ends with the next state becoming current.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    const std::string& GetCurrentStateName() const { return _current.name; }

    // For animation players: the state being played (the one fading in during a cross-fade), its
    // time in seconds, the state fading out ("" when none) with its time, and the weight of the
    // played state (1 outside a cross-fade).
    const std::string& PlayedState() const { return _next.active ? _next.name : _current.name; }
    float PlayedTime() const { return _next.active ? _next.time : _current.time; }
    const std::string& FadingState() const;
    float FadingTime() const { return _next.active ? _current.time : 0.0f; }
    float BlendWeight() const;

    // Advances by seconds (before the playback speed); the engine calls it every frame.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        std::string name;
        const AnimatorState* state = nullptr;
        float time = 0.0f;   // seconds
        bool active = false;
    };
    bool Holds(const AnimatorTransition& t) const;
    void Begin(const AnimatorTransition& t);
    void Enter(Playing& slot, const std::string& name, float time);
    float StateSpeed(const Playing& p) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    void TellPlayers();

    std::shared_ptr<const AnimatorController> _controller;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, bool, std::less<>> _triggers;
    Playing _current;
    Playing _next;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
};
