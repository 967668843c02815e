#pragma once

#include "Platform/Core/Object.h"
#include "Platform/Core/Task.h"
#include "Platform/Tween/Ease.h"

#include <functional>
#include <memory>

namespace Platform {

class TweenState;

enum class LoopType {
    Restart,
    Yoyo, ///< Every second loop runs backwards.
};

/// The loop count of a tween that never ends by itself.
constexpr int LoopForever = -1;

/// A handle to a running tween; the functions of `Tweens` make them.
///
/// A tween starts by itself in the next tween phase and reads its start value then (after its delay, or when its turn
/// comes in a sequence). It ends, silently, with its target or its owner. Dropping the handle does not stop it, and
/// every call on an empty handle, or after the end, does nothing.
class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state);

    /// `Ease::OutQuad` unless set.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    /// `count` counts each direction of a yoyo: there and back is 2.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Runs on real time, whatever the time scale.
    Tween SetUnscaled() const;
    /// The owner is the target unless set. Set it when a handler captures an object that the target can outlive.
    Tween SetOwner(Owner owner) const;

    /// One handler of each kind; a later call replaces it. None runs once the owner is gone.
    Tween OnStart(Callback handler) const;
    Tween OnUpdate(Callback handler) const;
    Tween OnComplete(Callback handler) const;
    /// Runs however the tween ends; on completion, after the completion handler.
    Tween OnKill(Callback handler) const;

    /// Stops where it is.
    void Kill() const;
    /// Jumps to the end now, running every callback on the way. An endless tween is just killed.
    void Complete() const;

    bool IsActive() const;
    /// Seconds from start to end, with delay and loops; infinite for an endless tween, 0 after the end.
    float Duration() const;

    /// `co_await tween` goes on when the tween has ended, whether completed or killed.
    Wait operator co_await() const;

private:
    friend class Sequence;

    std::weak_ptr<TweenState> _state;
};

/// Tweens and callbacks on one time line; `Tweens::Sequence` makes one.
///
/// Everything happens in time order, and in the order of adding at equal times, even when one frame passes several
/// entries. A tween that is added belongs to the sequence from then on: give it its ease, delay and loops first;
/// killing by target no longer finds it; and when its target is destroyed the sequence goes on without it.
/// Callbacks do not run on the backward loops of a yoyo.
class Sequence : public Tween {
public:
    using Tween::Tween;

    /// Starts at the end of all that was added so far.
    Sequence Append(const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(Callback callback) const;
    /// Starts together with the entry appended last.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float time, const Tween& tween) const;
    Sequence InsertCallback(float time, Callback callback) const;

    // As in Tween, but the chain stays a sequence.
    Sequence SetDelay(float seconds) const { return Sequence(Tween::SetDelay(seconds)._state); }
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const {
        return Sequence(Tween::SetLoops(count, type)._state);
    }
    Sequence SetUnscaled() const { return Sequence(Tween::SetUnscaled()._state); }
    Sequence OnComplete(Callback handler) const { return Sequence(Tween::OnComplete(std::move(handler))._state); }
    Sequence OnKill(Callback handler) const { return Sequence(Tween::OnKill(std::move(handler))._state); }
};

} // namespace Platform
