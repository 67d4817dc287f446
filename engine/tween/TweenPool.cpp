/*
 * Keeps tweens and sequences in reusable records and moves them once per frame. Update adds the
 * frame's time to the position of a top-level tween and passes it to Goto, which captures the
 * start value on first use and applies the eased value; for a sequence it plays the steps, driving
 * the children through Goto as well. Kill marks a record, and the sweep at the end of Update
 * releases it and raises its generation, so old handles no longer match. User callbacks run in the
 * middle of this, so the killed flag is read again after steps that may run them.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

struct PoolState {
    std::deque<TweenCore> cores;   // a deque: records stay put while new ones are added
    std::vector<int> freeSlots;
    // A tween later given to a sequence stays listed here until the next sweep.
    std::vector<int> running;   // top-level tweens in creation order
    bool hooked = false;
    bool updating = false;
};
PoolState& S() {
    static PoolState state;
    return state;
}
TweenCore& At(int slot) { return S().cores[size_t(slot)]; }

// Same order as the scene objects' Euler angles: yaw (y) · pitch (x) · roll (z).
glm::quat FromEuler(const glm::vec3& deg) {
    return glm::angleAxis(deg.y * DEG_TO_RAD, glm::vec3(0, 1, 0)) * glm::angleAxis(deg.x * DEG_TO_RAD, glm::vec3(1, 0, 0)) *
           glm::angleAxis(deg.z * DEG_TO_RAD, glm::vec3(0, 0, 1));
}

bool IsObjectProperty(TweenProperty p) { return p != TweenProperty::Value && p != TweenProperty::Sequence; }
bool IsAngleProperty(TweenProperty p) {
    return p == TweenProperty::Euler || p == TweenProperty::LocalEuler || p == TweenProperty::LocalAxisAdd;
}

// Has to hold before Capture or Apply, which use the object and the accessors without testing
// them.
bool Alive(const TweenCore& c) {
    if (!c.target.Alive()) return false;
    if (IsObjectProperty(c.property) && !c.object) return false;
    if (c.property == TweenProperty::Value && (!c.get || !c.set)) return false;
    return true;
}

void ResetRecord(TweenCore& c) {
    c.inUse = c.killed = c.completed = c.paused = c.started = c.unscaled = c.relative = c.nested = false;
    c.property = TweenProperty::Value;
    c.ease = Ease::OutQuad;
    c.loopType = LoopType::Restart;
    c.loops = 1;
    c.delay = c.duration = 0;
    c.position = 0;
    c.object.Reset();
    c.target = TweenTarget();
    c.from = c.to = c.change = glm::vec4(0.0f);
    c.rotationFrom = c.rotationTo = glm::quat(1, 0, 0, 0);
    c.jumpPower = 0;
    c.jumps = 1;
    c.get = nullptr;
    c.set = nullptr;
    c.onComplete = nullptr;
    c.steps.clear();   // capacity kept for the next sequence in this slot
    c.callbacks.clear();
    c.length = c.lastStart = 0;
    c.loop = 0;
    // Below zero, so that a callback placed at 0 counts as crossed when the loop first plays.
    c.loopTime = -1;
}

void Release(int slot) {
    TweenCore& c = At(slot);
    // Keeps a slot from entering the free list twice.
    if (!c.inUse) return;
    for (const auto& step : c.steps)
        if (step.slot >= 0) Release(step.slot);
    // A handle made with generation 4 no longer matches once the slot is at 5.
    uint32_t generation = c.generation + 1;
    ResetRecord(c);
    c.generation = generation;
    S().freeSlots.push_back(slot);
}

// Runs once, when the delay is first over, so a tween starts from the value its object has then
// and not from the one at creation. A later step of a sequence thus picks up where the earlier
// ones left the object.
void Capture(TweenCore& c) {
    SceneObject* o = c.object.Get();
    switch (c.property) {
        case TweenProperty::Value: c.from = c.get(); break;
        case TweenProperty::Position:
        case TweenProperty::Jump: c.from = glm::vec4(o->GetPosition(), 0); break;
        case TweenProperty::LocalPosition: c.from = glm::vec4(o->localPosition, 0); break;
        case TweenProperty::LocalScale: c.from = glm::vec4(o->localScale, 0); break;
        case TweenProperty::Euler: c.from = glm::vec4(o->GetEulerAngles(), 0); break;
        case TweenProperty::LocalEuler: c.from = glm::vec4(o->GetLocalEulerAngles(), 0); break;
        case TweenProperty::Rotation:
            c.rotationFrom = o->GetRotation();
            // Multiplied on the right, the offset turns about the object's own axes.
            if (c.relative) c.rotationTo = c.rotationFrom * c.rotationTo;
            break;
        case TweenProperty::LocalRotation:
            c.rotationFrom = o->localRotation;
            if (c.relative) c.rotationTo = c.rotationFrom * c.rotationTo;
            break;
        case TweenProperty::LocalAxisAdd:
            c.rotationFrom = o->localRotation;
            c.from = glm::vec4(0.0f);
            c.change = c.to;   // always by the given angles
            return;
        case TweenProperty::LookAt: {
            c.rotationFrom = o->GetRotation();
            // Turns the object for a moment to read the rotation that faces the point, then puts
            // the old one back.
            o->LookAt(glm::vec3(c.to));
            c.rotationTo = o->GetRotation();
            o->SetRotation(c.rotationFrom);
            return;
        }
        case TweenProperty::Sequence: return;
    }
    // From 3 with a given value of 5, a relative tween changes by 5 and ends at 8, an absolute one
    // changes by 2 and ends at 5.
    c.change = c.relative ? c.to : c.to - c.from;
}

// e: eased progress of the current loop; k: loops already added (incremental loops only).
void Apply(TweenCore& c, float e, int64_t k) {
    glm::vec4 base = c.from;
    if (k != 0) {
        for (int i = 0; i < 4; ++i) {
            // With from 0, change 2 and k = 3 the base is 6, so e = 0.5 gives 7.
            double offset = double(c.change[i]) * double(k);
            if (IsAngleProperty(c.property)) offset = std::fmod(offset, 360.0);   // keeps endless spins precise
            base[i] = float(double(base[i]) + offset);
        }
    }
    // Back and elastic curves push e outside 0 to 1, and the value overshoots with it.
    glm::vec4 v = base + c.change * e;
    SceneObject* o = c.object.Get();
    switch (c.property) {
        case TweenProperty::Value: c.set(v); break;
        case TweenProperty::Position: o->SetPosition(glm::vec3(v)); break;
        case TweenProperty::LocalPosition: o->localPosition = glm::vec3(v); break;
        case TweenProperty::LocalScale: o->localScale = glm::vec3(v); break;
        case TweenProperty::Euler: o->SetEulerAngles(glm::vec3(v)); break;
        case TweenProperty::LocalEuler: o->SetLocalEulerAngles(glm::vec3(v)); break;
        // Built from the captured rotation and the whole angle so far, so no error adds up over
        // frames and turns beyond 180 degrees work, which a slerp between two rotations could not
        // show.
        case TweenProperty::LocalAxisAdd: o->localRotation = c.rotationFrom * FromEuler(glm::vec3(v)); break;
        case TweenProperty::Rotation:
        case TweenProperty::LookAt: o->SetRotation(glm::slerp(c.rotationFrom, c.rotationTo, e)); break;
        case TweenProperty::LocalRotation: o->localRotation = glm::slerp(c.rotationFrom, c.rotationTo, e); break;
        case TweenProperty::Jump: {
            // Clamped so that an overshooting ease adds no extra hop. With 2 jumps, e = 0.25 gives
            // f = 0.5, the top of the first arc, where the height added is exactly jumpPower.
            float hops = std::clamp(e, 0.0f, 1.0f) * float(c.jumps);
            float f = hops >= float(c.jumps) ? 0.0f : hops - std::floor(hops);
            v.y += c.jumpPower * 4.0f * f * (1.0f - f);
            o->SetPosition(glm::vec3(v));
            break;
        }
        case TweenProperty::Sequence: break;
    }
}

// Where time t (after the delay) falls: loop k and the fraction of it played.
void Locate(double length, int loops, double t, int64_t& k, double& frac, bool& finished) {
    finished = false;
    // Nothing to divide by: a tween without length is finished at once, even an endless one.
    if (length <= 0) {
        finished = true;
        k = loops > 0 ? loops - 1 : 0;
        frac = 1;
        return;
    }
    // The end belongs to the last loop. For a length of 2 and 3 loops, t = 5 gives loop 2 at 0.5,
    // and t = 6 gives loop 2 at 1, not loop 3 at 0.
    if (loops >= 0 && t >= length * loops) {
        finished = true;
        k = loops - 1;
        frac = 1;
        return;
    }
    k = int64_t(std::floor(t / length));
    frac = (t - double(k) * length) / length;
}

bool Goto(int slot, double position);

void Rewind(int slot) {
    TweenCore& c = At(slot);
    if (c.property == TweenProperty::Sequence) {
        // Last to first, so that where several steps move the same value, the earliest one writes
        // last and leaves its own start value.
        for (size_t i = c.steps.size(); i-- > 0;) {
            int child = At(slot).steps[i].slot;
            if (child >= 0 && !At(child).killed) Rewind(child);
        }
        TweenCore& s = At(slot);
        s.loop = 0;
        s.loopTime = -1;
    } else if (c.started && Alive(c)) {
        Apply(c, EvaluateEase(c.ease, 0.0f), 0);
    }
    TweenCore& r = At(slot);
    r.position = 0;
    // Lets the step report its completion again in the next loop. The started flag stays set, so
    // the values captured the first time are used again.
    r.completed = false;
}

void GotoStep(int child, double localTime) {
    if (At(child).killed) return;
    bool finished = Goto(child, localTime);
    TweenCore& c = At(child);
    if (c.killed) return;
    if (!finished) {
        // Moving back inside the step rearms onComplete for the next time its end is reached.
        c.completed = false;
        return;
    }
    if (!c.completed) {
        c.completed = true;
        if (c.onComplete) c.onComplete();
    }
}

// Plays the current loop of a sequence from where it stands to loop time b.
void PlayLoop(int slot, double b) {
    TweenCore& c = At(slot);
    double length = c.length;
    bool forward = !(c.loopType == LoopType::Yoyo && c.loop % 2 == 1);
    double a = c.loopTime;
    // Converts loop time to sequence time. In a backward loop of a 3 s sequence, going from loop
    // time 1 to 2 means going from 2 s down to 1 s.
    double ta = forward ? a : length - a;
    double tb = forward ? b : length - b;
    // Stored before the steps run, so a callback that completes this sequence continues from here
    // and does not play the same stretch twice.
    c.loopTime = b;
    if (ta == tb) return;
    auto visit = [&](size_t i) {
        TweenCore::Step step = At(slot).steps[i];
        double end = double(step.start) + step.length;
        if (step.callback >= 0) {
            // Each range leaves out the point it starts from, so a callback at a turning point
            // fires once: one at the very end fires on arrival, not again as the yoyo sets off
            // backwards.
            bool crossed = ta < tb ? (step.start > ta && step.start <= tb) : (step.start >= tb && step.start < ta);
            if (crossed) {
                auto& fn = At(slot).callbacks[size_t(step.callback)];
                if (fn) fn();
            }
            return;
        }
        // Takes in steps that a long frame jumps over completely. Going from 0.4 to 1, a step from
        // 0.5 to 0.7 is clamped to 0.2, its end. Steps already over at ta are left out, so they do
        // not overwrite later ones.
        bool touched = ta < tb ? (step.start <= tb && (end > ta || (step.length == 0 && step.start > ta)))
                               : (step.start < ta && end >= tb);
        if (touched) GotoStep(step.slot, std::clamp(tb - step.start, 0.0, double(step.length)));
    };
    // Steps run in the direction of play, so the one reached last has the final say on a value
    // they share.
    if (ta < tb) {
        for (size_t i = 0; i < At(slot).steps.size(); ++i) {
            visit(i);
            if (At(slot).killed) return;
        }
    } else {
        for (size_t i = At(slot).steps.size(); i-- > 0;) {
            visit(i);
            if (At(slot).killed) return;
        }
    }
}

bool GotoSequence(int slot, double position) {
    if (!At(slot).target.Alive()) {
        At(slot).killed = true;
        return false;
    }
    if (position < At(slot).position && At(slot).started) Rewind(slot);   // played backwards: replay from the start
    TweenCore& c = At(slot);
    c.position = position;
    if (position < c.delay) return false;
    c.started = true;
    double t = position - c.delay;
    int64_t k;
    double frac;
    bool finished;
    Locate(c.length, c.loops, t, k, frac, finished);
    // The ease bends the time within a loop, so the target may lie before the last one; PlayLoop
    // then plays that stretch in reverse.
    double target = double(EvaluateEase(c.ease, float(frac))) * c.length;
    if (c.ease == Ease::Linear) target = frac * c.length;
    // From loop 0 to k = 11 this skips to loop 8, and 8, 9 and 10 are still played. Callbacks of
    // skipped loops do not run.
    if (k - c.loop > 3) c.loop += ((k - c.loop - 2) / 2) * 2;   // far behind: skip whole loops, keep the direction
    while (At(slot).loop < k) {
        // Plays the rest of the loop before counting it, so its remaining steps and callbacks are
        // not lost.
        PlayLoop(slot, At(slot).length);
        TweenCore& s = At(slot);
        if (s.killed) return false;
        ++s.loop;
        if (s.loopType == LoopType::Yoyo) {
            s.loopTime = 0;   // turns around where it stands
        } else {
            for (size_t i = s.steps.size(); i-- > 0;) {
                int child = At(slot).steps[i].slot;
                if (child >= 0 && !At(child).killed) Rewind(child);
            }
            At(slot).loopTime = -1;
        }
    }
    PlayLoop(slot, target);
    return finished && !At(slot).killed;
}

bool GotoValue(int slot, double position) {
    TweenCore& c = At(slot);
    c.position = position;
    if (!Alive(c)) {
        c.killed = true;   // its target is gone: stop without touching anything
        return false;
    }
    if (position < c.delay) {
        // Stepping back into the delay, as a yoyo sequence does, has to restore the start value.
        if (c.started) Apply(c, EvaluateEase(c.ease, 0.0f), 0);
        return false;
    }
    if (!c.started) {
        Capture(c);
        c.started = true;
    }
    int64_t k;
    double frac;
    bool finished;
    Locate(c.duration, c.loops, position - c.delay, k, frac, finished);
    bool backward = c.loopType == LoopType::Yoyo && k % 2 == 1;
    // The mirrored progress goes through the same ease, so the way back retraces the way there:
    // with a duration of 1, position 1.25 is loop 1 at 0.25 and gives p = 0.75.
    float p = float(backward ? 1.0 - frac : frac);
    Apply(c, EvaluateEase(c.ease, p), c.loopType == LoopType::Incremental ? k : 0);
    return finished;
}

bool Goto(int slot, double position) {
    return At(slot).property == TweenProperty::Sequence ? GotoSequence(slot, position) : GotoValue(slot, position);
}

// Seconds at which the tween is at its end; an endless one ends with its current loop.
double EndPosition(TweenCore& c) {
    double length = c.property == TweenProperty::Sequence ? c.length : c.duration;
    if (c.loops < 0) {
        double played = std::max(0.0, c.position - c.delay);
        // Written to the record so that Locate can report the end. After 5 s of an endless 2 s
        // tween, loops becomes 3 and the end lies at 6 s.
        c.loops = length > 0 ? int(std::floor(played / length)) + 1 : 1;
    }
    return double(c.delay) + length * c.loops;
}

void FinishTopLevel(int slot) {
    TweenCore& c = At(slot);
    // Set before the callback, so the handle already reads as inactive there and a Kill from
    // inside returns early.
    c.completed = true;
    if (c.onComplete) c.onComplete();
}
}   // namespace

Tween TweenPool::Create(TweenProperty property) {
    PoolState& s = S();
    // The first tween registers the per-frame update and the reset, and the flag keeps them from
    // being added again.
    if (!s.hooked) {
        s.hooked = true;
        Engine::AddHook(Engine::Phase::AfterUpdate, &TweenPool::Update);
        Engine::AddResetHook(&TweenPool::Clear);
    }
    int slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = int(s.cores.size());
        s.cores.emplace_back();
    }
    TweenCore& c = At(slot);
    c.inUse = true;
    c.property = property;
    if (property == TweenProperty::Sequence) c.ease = Ease::Linear;
    s.running.push_back(slot);
    return Tween(slot, c.generation);
}

TweenCore* TweenPool::Find(const Tween& tween) {
    if (tween._slot < 0 || size_t(tween._slot) >= S().cores.size()) return nullptr;
    TweenCore& c = At(tween._slot);
    // Also finds killed and completed records that await the sweep; callers test those flags
    // themselves.
    return c.inUse && c.generation == tween._generation ? &c : nullptr;
}

void TweenPool::Kill(int slot, bool complete) {
    TweenCore& c = At(slot);
    if (!c.inUse || c.killed || c.completed) return;
    // The position of a nested tween belongs to its sequence, so here it is only marked and the
    // sequence skips it from then on.
    if (complete && !c.nested) {
        double end = EndPosition(c);
        bool finished = Goto(slot, end);
        if (finished && !At(slot).killed) FinishTopLevel(slot);
    }
    At(slot).killed = true;
}

int TweenPool::KillTarget(const void* key, bool complete) {
    if (!key) return 0;
    int count = 0;
    // Walks all records, so steps inside sequences are found too. The size is read anew on each
    // round because completion callbacks may create tweens.
    for (size_t i = 0; i < S().cores.size(); ++i) {
        TweenCore& c = At(int(i));
        if (c.inUse && !c.killed && !c.completed && c.target.key == key) {
            Kill(int(i), complete);
            ++count;
        }
    }
    return count;
}

void TweenPool::KillAll(bool complete) {
    for (size_t i = 0; i < S().running.size(); ++i) Kill(S().running[i], complete);
}

bool TweenPool::IsTweening(const void* key) {
    if (!key) return false;
    for (const TweenCore& c : S().cores)
        if (c.inUse && !c.killed && !c.completed && !c.paused && c.target.key == key) return true;
    return false;
}

int TweenPool::RunningCount() {
    int count = 0;
    for (int slot : S().running) {
        const TweenCore& c = At(slot);
        if (c.inUse && !c.nested && !c.killed && !c.completed) ++count;
    }
    return count;
}

void TweenPool::Clear() {
    PoolState& s = S();
    s.running.clear();
    s.freeSlots.clear();
    for (size_t i = 0; i < s.cores.size(); ++i) {
        // Raised for free slots as well. The records are kept and not erased, since fresh ones
        // would start their generations over and could match old handles.
        uint32_t generation = s.cores[i].generation + 1;
        ResetRecord(s.cores[i]);
        s.cores[i].generation = generation;
        s.freeSlots.push_back(int(i));
    }
}

float TweenPool::StepLength(const TweenCore& c) {
    float length = c.property == TweenProperty::Sequence ? c.length : c.duration;
    // A delay of 0.1 and two loops of 0.5 take up 1.1 s.
    return c.delay + length * float(c.loops < 0 ? 1 : c.loops);
}

void TweenPool::AddStep(int sequence, float start, const Tween& tween) {
    TweenCore* child = Find(tween);
    // A sequence inside itself would make Goto and Release recurse without end.
    if (!child || tween._slot == sequence) return;
    if (child->nested) {
        Log::Line("Tween: a tween can belong to one sequence only");
        return;
    }
    child->nested = true;
    TweenCore& seq = At(sequence);
    start = std::max(0.0f, start);
    TweenCore::Step step{tween._slot, -1, start, StepLength(*child)};
    // Keeps the steps sorted by start, as PlayLoop expects; equal starts stay in the order they
    // were added.
    auto at = std::upper_bound(seq.steps.begin(), seq.steps.end(), start,
                               [](float s, const TweenCore::Step& e) { return s < e.start; });
    seq.steps.insert(at, step);
    // An insert may fall inside the sequence: 1 s placed at 0.5 leaves a length of 2 unchanged.
    seq.length = std::max(seq.length, start + step.length);
    seq.lastStart = start;
}

void TweenPool::AddCallback(int sequence, float start, std::function<void()> callback) {
    TweenCore& seq = At(sequence);
    start = std::max(0.0f, start);
    seq.callbacks.push_back(std::move(callback));
    // Refers to the callback by its index, which stays right however the steps are shifted by
    // later inserts.
    TweenCore::Step step{-1, int(seq.callbacks.size()) - 1, start, 0};
    auto at = std::upper_bound(seq.steps.begin(), seq.steps.end(), start,
                               [](float s, const TweenCore::Step& e) { return s < e.start; });
    seq.steps.insert(at, step);
    seq.length = std::max(seq.length, start);
}

void TweenPool::PrependInterval(int sequence, float seconds) {
    if (seconds <= 0) return;
    TweenCore& seq = At(sequence);
    // An equal shift for all steps keeps them sorted, and moving lastStart along keeps Join lined
    // up.
    for (auto& step : seq.steps) step.start += seconds;
    seq.length += seconds;
    seq.lastStart += seconds;
}

void TweenPool::Update() {
    PoolState& s = S();
    // A callback that gets back here must not advance the tweens a second time.
    if (s.updating) return;
    s.updating = true;
    size_t count = s.running.size();   // tweens made during this pass start next frame
    for (size_t i = 0; i < count; ++i) {
        int slot = s.running[i];
        TweenCore& c = At(slot);
        if (!c.inUse || c.killed || c.completed || c.nested || c.paused) continue;
        float dt = c.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        bool finished = Goto(slot, c.position + double(dt));
        if (finished && !At(slot).killed) FinishTopLevel(slot);
    }
    s.updating = false;
    // Records are released only after all tweens have moved. Freed earlier, a slot could be handed
    // out again by a callback while the list still holds its old entry. Survivors move forward in
    // place and keep their creation order.
    size_t kept = 0;
    for (size_t i = 0; i < s.running.size(); ++i) {
        int slot = s.running[i];
        TweenCore& c = At(slot);
        if (!c.inUse || c.nested) continue;   // a sequence owns it now
        if (c.killed || c.completed) {
            Release(slot);
            continue;
        }
        s.running[kept++] = slot;
    }
    s.running.resize(kept);
}
