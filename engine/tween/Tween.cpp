/*
 * Gives callers a handle whose methods look their record up in the pool and act only if it is
 * found. On a stale handle the setters do nothing and the queries give false or zero, so a chain
 * of calls needs no checks in between. The sequence builders also require an unstarted sequence
 * and leave the placing of steps to the pool.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenPool.h"

bool Tween::IsActive() const {
    const TweenCore* c = TweenPool::Find(*this);
    // A killed or completed record can still be found until the pool's next sweep, so the flags
    // are tested too.
    return c && !c->killed && !c->completed;
}

bool Tween::IsPlaying() const {
    const TweenCore* c = TweenPool::Find(*this);
    return c && !c->killed && !c->completed && !c->paused;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenCore* c = TweenPool::Find(*this)) c->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenCore* c = TweenPool::Find(*this)) {
        // Any negative count becomes -1, and 0 becomes a single loop.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenCore* c = TweenPool::Find(*this)) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (TweenCore* c = TweenPool::Find(*this)) c->unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    // Takes effect when the start value is captured, so changing it on a started tween has no
    // effect on its motion.
    if (TweenCore* c = TweenPool::Find(*this)) c->relative = relative;
    return *this;
}

Tween Tween::SetTarget(TweenTarget target) const {
    if (TweenCore* c = TweenPool::Find(*this)) c->target = std::move(target);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenCore* c = TweenPool::Find(*this)) c->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() const {
    if (TweenCore* c = TweenPool::Find(*this)) c->paused = true;
}

void Tween::Play() const {
    if (TweenCore* c = TweenPool::Find(*this)) c->paused = false;
}

void Tween::Kill(bool complete) const {
    // The pool kills by slot alone. Without the lookup an old handle would kill the tween that now
    // uses the slot.
    if (TweenPool::Find(*this)) TweenPool::Kill(_slot, complete);
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = TweenPool::Find(*this);
    if (!c) return 0;
    float length = c->property == TweenProperty::Sequence ? c->length : c->duration;
    if (!includeLoops) return length;
    // A 0.5 s tween with 3 loops reports 1.5.
    return c->loops < 0 ? -1.0f : length * float(c->loops);
}

float Tween::Elapsed() const {
    const TweenCore* c = TweenPool::Find(*this);
    return c ? float(c->position) : 0.0f;
}

namespace {
TweenCore* SequenceOf(const Tween& t) {
    TweenCore* c = TweenPool::Find(t);
    // Once started, a sequence has a fixed layout and the builders leave it alone.
    return c && c->property == TweenProperty::Sequence && !c->started ? c : nullptr;
}
}   // namespace

Tween Tween::Append(Tween tween) const {
    // The current length is the start of the new step: appending 0.5 s and then 0.2 s places them
    // at 0 and 0.5 and makes the length 0.7.
    if (TweenCore* c = SequenceOf(*this)) TweenPool::AddStep(_slot, c->length, tween);
    return *this;
}

Tween Tween::Join(Tween tween) const {
    // Callbacks and appended intervals do not move lastStart, so this joins the last added tween
    // even when they came after it.
    if (TweenCore* c = SequenceOf(*this)) TweenPool::AddStep(_slot, c->lastStart, tween);
    return *this;
}

Tween Tween::Insert(float atSeconds, Tween tween) const {
    if (SequenceOf(*this)) TweenPool::AddStep(_slot, atSeconds, tween);
    return *this;
}

Tween Tween::AppendCallback(std::function<void()> callback) const {
    if (TweenCore* c = SequenceOf(*this)) TweenPool::AddCallback(_slot, c->length, std::move(callback));
    return *this;
}

Tween Tween::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (SequenceOf(*this)) TweenPool::AddCallback(_slot, atSeconds, std::move(callback));
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    // The pause is just length with no step in it; the next Append starts behind it.
    if (TweenCore* c = SequenceOf(*this)) c->length += std::max(0.0f, seconds);
    return *this;
}

Tween Tween::PrependInterval(float seconds) const {
    if (SequenceOf(*this)) TweenPool::PrependInterval(_slot, seconds);
    return *this;
}
