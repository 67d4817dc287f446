/*
 * Plays the states of an AnimatorController and tells the AnimationPlayer components below the
 * object what to show. A hook after the update phase calls Advance() on the enabled animators; it
 * picks a transition, moves the clocks, ends a finished fade and then calls the players. At rest
 * only _current is active, while during a fade _next holds the target and BlendWeight() its share.
 * Triggers, floats and bools set by game code are read when transitions are tested and, for
 * floats, when a state's speed is worked out. Animators and players are walked through handles, as
 * either may vanish during the calls.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/InstanceList.h"
#include "engine/core/Time.h"

namespace {
// Keeps later animators from adding the hook again, which would advance each animator more than
// once a frame.
bool g_hookAdded = false;

void AdvanceAll() {
    // An advance may switch animators off or destroy them: walk handles, not the list. The
    // handle list keeps its room from frame to frame.
    static std::vector<Handle<Animator>> live;
    live.clear();
    for (Animator* a : InstanceList<Animator>::All()) live.push_back(a->GetHandle<Animator>());
    for (auto& h : live)
        if (Animator* a = h.Get(); a && a->IsActiveAndEnabled()) a->Advance(Time::deltaTime);
    live.clear();
}

// Goes depth first, an object's own components before its children. An inactive object ends the
// walk for everything below it.
void CollectPlayers(SceneObject* o, std::vector<Handle<Component>>& out) {
    if (!o->ActiveInHierarchy()) return;
    for (const auto& c : o->Components())
        if (c && c->IsActiveAndEnabled() && dynamic_cast<AnimationPlayer*>(c.get())) out.push_back(c->GetHandle());
    for (const auto& child : o->Children()) CollectPlayers(child.get(), out);
}
}   // namespace

// ---- controller ----------------------------------------------------------------------------

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return AddState(std::move(s));
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Gives each name a looping state and a transition to it on the trigger of the same name: for
// "idle" and "walk", firing "walk" fades to "walk" over fadeSeconds.
AnimatorController AnimatorController::TriggeredStates(std::initializer_list<std::string> names, float length,
                                                       float fadeSeconds) {
    AnimatorController c;
    for (const std::string& n : names) {
        c.AddState(n, length, true);
        AnimatorTransition t;
        t.to = n;
        t.conditions = {AnimatorCondition::Trigger(n)};
        t.duration = fadeSeconds;
        c.AddTransition(std::move(t));
    }
    return c;
}

// ---- animator ------------------------------------------------------------------------------

// Listed while enabled; an animator destroyed while enabled leaves the list here.
Animator::~Animator() { InstanceList<Animator>::Remove(this); }

void Animator::OnEnable() {
    if (!g_hookAdded) {
        g_hookAdded = true;
        Engine::AddHook(Engine::Phase::AfterUpdate, AdvanceAll);
    }
    InstanceList<Animator>::Add(this);
}

void Animator::OnDisable() { InstanceList<Animator>::Remove(this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _next = Playing{};
    _current = Playing{};
    _fadeElapsed = _fadeDuration = 0;
    if (!_controller || _controller->states.empty()) return;
    // An unknown defaultState falls back to the first state added.
    const std::string& first = _controller->FindState(_controller->defaultState) ? _controller->defaultState
                                                                                 : _controller->states[0].name;
    Enter(_current, first, 0.0f);
}

// A trigger keeps its entry once used and is only switched off when consumed, so firing it
// again (every step of a walk) allocates nothing.
void Animator::SetTrigger(const std::string& name) {
    if (auto it = _triggers.find(name); it != _triggers.end()) it->second = true;
    else _triggers.emplace(name, true);
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto it = _triggers.find(name); it != _triggers.end()) it->second = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = _triggers.find(name);
    return it != _triggers.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) { _floats[name] = value; }

float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

void Animator::SetBool(const std::string& name, bool value) { _bools[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

void Animator::Enter(Playing& slot, const std::string& name, float time) {
    slot.name = name;
    // This points into the controller's own list of states, so it is good only while _controller
    // keeps that controller; SetController() has to clear both slots when it swaps it.
    slot.state = _controller ? _controller->FindState(name) : nullptr;
    slot.time = time;
    slot.active = true;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!_controller || !_controller->FindState(state)) return;
    const AnimatorState* s = _controller->FindState(state);
    // normalizedTime is a share of the length: 0.5 in a state of 2 s starts at 1 s. Play() also
    // drops a running fade.
    Enter(_current, state, normalizedTime * s->length);
    _next = Playing{};
    _fadeElapsed = _fadeDuration = 0;
}

void Animator::CrossFade(const std::string& state, float duration) {
    if (!_controller || !_controller->FindState(state)) return;
    if (duration <= 0 || !_current.active) {
        Play(state);
        return;
    }
    // A fade asked for during another replaces the target and starts again at weight 0; _current
    // stays the state faded from.
    Enter(_next, state, 0.0f);
    _fadeElapsed = 0;
    _fadeDuration = duration;
}

float Animator::StateSpeed(const Playing& p) const {
    if (!p.state) return 1.0f;
    float s = p.state->speed;
    if (!p.state->speedParameter.empty()) s *= GetFloat(p.state->speedParameter);
    return s;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!p.active) return info;
    info.name = p.name;
    info.length = p.state ? p.state->length : 0.0f;
    info.loop = p.state ? p.state->loop : true;
    info.speed = StateSpeed(p);
    // Looping states count past 1: 5 s into a loop of 2 s is 2.5. A state without length stays at
    // 0.
    info.normalizedTime = info.length > 0 ? p.time / info.length : 0.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return InfoOf(_current); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return InfoOf(_next); }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int) const {
    if (!_next.active) return {};
    return {_fadeDuration > 0 ? std::min(_fadeElapsed / _fadeDuration, 1.0f) : 1.0f, _fadeDuration};
}

bool Animator::IsInTransition(int) const { return _next.active; }

const std::string& Animator::FadingState() const {
    // A static empty string, so that the returned reference does not point to a temporary.
    static const std::string none;
    return _next.active ? _current.name : none;
}

// The share of the incoming state: 0.1 s into a fade of 0.4 s gives 0.25. With no fade, the
// current state has all of it.
float Animator::BlendWeight() const { return _next.active ? GetAnimatorTransitionInfo().normalizedTime : 1.0f; }

bool Animator::Holds(const AnimatorTransition& t) const {
    if (!t.from.empty() && t.from != _current.name) return false;
    // Without this, a transition from any state could restart its own target while that is already
    // playing.
    if (t.from.empty() && !t.canTransitionToSelf && t.to == _current.name) return false;
    // For a state of 2 s, an exitTime of 0.75 is reached at 1.5 s.
    if (t.hasExitTime && InfoOf(_current).normalizedTime < t.exitTime) return false;
    if (t.conditions.empty() && !t.hasExitTime) return false;   // would fire every frame
    for (const AnimatorCondition& c : t.conditions) {
        switch (c.mode) {
            case AnimatorCondition::Mode::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                if (!(GetFloat(c.parameter) > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(GetFloat(c.parameter) < c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::If:
                if (!GetBool(c.parameter)) return false;
                break;
            case AnimatorCondition::Mode::IfNot:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

// Uses up the triggers of the transition taken and no others; a trigger whose transition did not
// hold stays set for later frames.
void Animator::Begin(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) ResetTrigger(c.parameter);
    CrossFade(t.to, t.duration);
}

void Animator::Advance(float seconds) {
    if (!_controller || !_current.active) {
        TellPlayers();
        return;
    }
    // A negative frame time counts as none. The animator's speed scales fades as well as states:
    // at speed 2, a fade of 0.5 s takes 0.25 s.
    float dt = std::max(seconds, 0.0f) * speed;
    // No transition is looked for during a fade, so a trigger fired meanwhile waits, still set,
    // until the fade is over.
    if (!_next.active) {
        // Transitions from any state come first, then those of the current state, in order.
        const AnimatorTransition* chosen = nullptr;
        for (int pass = 0; pass < 2 && !chosen; ++pass)
            for (const AnimatorTransition& t : _controller->transitions)
                if ((pass == 0) == t.from.empty() && Holds(t)) {
                    chosen = &t;
                    break;
                }
        if (chosen) Begin(*chosen);
    }
    auto step = [&](Playing& p) {
        p.time += dt * StateSpeed(p);
        // A state that does not loop stops at its end, so its normalizedTime rests at 1; the inner
        // max keeps a negative length from giving a negative time.
        if (p.state && !p.state->loop) p.time = std::min(p.time, std::max(p.state->length, 0.0f));
    };
    step(_current);
    // A fade begun above takes its first step in this same call.
    if (_next.active) {
        step(_next);
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) {
            // The target takes its elapsed time along, so it plays on from where the fade left it
            // instead of starting over.
            _current = _next;
            _next = Playing{};
            _fadeElapsed = _fadeDuration = 0;
        }
    }
    TellPlayers();
}

void Animator::TellPlayers() {
    // One list kept for every animator; a player that advances another animator adds its own
    // players after these and takes them off again.
    static std::vector<Handle<Component>> players;
    const size_t from = players.size();
    CollectPlayers(GetSceneObject(), players);
    // Walks by index because a nested call may grow the list and move its storage. If this call
    // holds entries 0 to 2, a nested one adds from 3 on and cuts back to 3 before returning. Each
    // player is checked again, since an earlier one may have destroyed it or switched it off.
    for (size_t i = from; i < players.size(); ++i)
        if (Component* c = players[i].Get(); c && c->IsActiveAndEnabled())
            dynamic_cast<AnimationPlayer*>(c)->ApplyAnimation(*this);
    players.resize(from);
}
