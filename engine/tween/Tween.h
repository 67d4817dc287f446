#pragma once
// A handle to a running tween or sequence. Copies are cheap; a handle reads as inactive once its
// tween has completed or been killed (the tween's slot is reused, the handle never is).
//
//   Tweens::Scale(frame, 1.1f, 0.1f).SetEase(Ease::OutBack).OnComplete([this] { Done(); });
//
//   Tween seq = Tweens::Sequence(banner);
//   seq.Append(Tweens::Scale(banner, {1, 0.5f, 1}, 0.5f).SetEase(Ease::InOutBack))
//      .Append(Tweens::Scale(banner, {1, 1, 1}, 0.2f))
//      .InsertCallback(0.5f, [this] { Recolour(); })
//      .OnComplete([this] { Hide(); });
//
// Settings (ease, loops, delay) belong before the first frame of the tween; a tween given to a
// sequence is owned by it and placed by the length it has at that moment (delay and loops
// included; endless loops count once). Plain tweens ease OutQuad unless told otherwise,
// sequences run linearly.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

enum class LoopType {
    Restart,       // every loop from the start value to the end value
    Yoyo,          // forth, back, forth, ...
    Incremental,   // every loop continues from where the last one ended
};

class Tween {
public:
    Tween() = default;

    bool IsActive() const;    // neither completed nor killed
    bool IsPlaying() const;   // active and not paused
    explicit operator bool() const { return IsActive(); }

    Tween SetEase(Ease ease) const;
    // loops = -1 repeats forever.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    // true: driven by real time, unaffected by Time::timeScale.
    Tween SetUpdate(bool unscaledTime) const;
    // The end value is taken as an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    // Key for Tweens::Kill; a scene object or component target also stops the tween when it dies.
    Tween SetTarget(TweenTarget target) const;
    // Runs once when the tween reaches its end (not when it is killed, nor when its target died).
    Tween OnComplete(std::function<void()> callback) const;

    void Pause() const;
    void Play() const;
    // complete: jump to the end value and run OnComplete first.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    float Duration(bool includeLoops = true) const;   // without the delay; -1 when endless
    float Elapsed() const;                            // seconds played, the delay included

    // Sequences.
    Tween Append(Tween tween) const;   // after everything so far
    Tween Join(Tween tween) const;     // together with the last one added
    Tween Insert(float atSeconds, Tween tween) const;
    Tween AppendCallback(std::function<void()> callback) const;
    Tween InsertCallback(float atSeconds, std::function<void()> callback) const;
    Tween AppendInterval(float seconds) const;
    Tween PrependInterval(float seconds) const;

    bool operator==(const Tween& other) const { return _slot == other._slot && _generation == other._generation; }

private:
    friend class Tweens;
    friend class TweenPool;
    Tween(int slot, uint32_t generation) : _slot(slot), _generation(generation) {}
    int _slot = -1;
    uint32_t _generation = 0;
};
