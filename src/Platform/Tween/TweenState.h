#pragma once

#include "Platform/Tween/Tween.h"

#include <cstdint>
#include <limits>
#include <vector>

// The machinery behind the tween handles; only this folder includes it.

namespace Platform {

/// Tweens count whole microseconds, so that "the end of one entry" and "the start of the next" are the same moment
/// however deeply sequences nest.
using TweenTicks = std::int64_t;
constexpr TweenTicks TweenNever = std::numeric_limits<TweenTicks>::max() / 2;

TweenTicks ToTweenTicks(float seconds);
float ToSeconds(TweenTicks ticks);

/// What all tweens share: delay, loops, handlers and the end. Subclasses play a single loop.
class TweenState {
public:
    explicit TweenState(Owner target);
    virtual ~TweenState() = default;

    Owner target;
    Owner owner;
    Ease ease = Ease::OutQuad;
    TweenTicks delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool nested = false; ///< Driven by a sequence, not by the frame.
    Tween::Callback onStart, onUpdate, onComplete, onKill;

    bool IsActive() const;
    bool HasEnded() const { return _ended; }
    /// Past its delay and bound to end: what a player follows. An endless tween is an idle loop.
    bool IsMoving() const { return loops >= 0 && _started && !_completed && IsActive(); }
    /// With delay and loops; `TweenNever` when endless.
    TweenTicks TotalLength() const;

    /// Time since the tween was made (or since its place in a sequence) moves forward, with all handlers.
    void AdvanceBy(TweenTicks ticks);
    void AdvanceTo(TweenTicks time);
    /// The next moment after the present at which something starts or ends.
    TweenTicks NextCut() const;
    /// Shows how things stand at `time` without running anything; only for a tween that has played before.
    void ShowAt(TweenTicks time);
    /// Makes ready to play again from the start values that were read the first time.
    void Rewind();
    void End();

protected:
    static constexpr TweenTicks BeforeStart = -1;

    virtual TweenTicks LoopLength() const = 0;
    virtual void PlayLoopTo(TweenTicks time) = 0;
    virtual void ShowLoopAt(TweenTicks time) = 0;
    virtual TweenTicks NextCutInLoop() const { return LoopLength(); }
    virtual void RewindLoop() {}
    virtual void OnEnd() {}

private:
    bool RunsBackwards(TweenTicks loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    bool IsLastLoop() const;
    void RunLoopTo(TweenTicks time);
    void Notify(const Tween::Callback& handler) const;

    TweenTicks _time = BeforeStart;
    TweenTicks _loop = 0;
    bool _started = false;
    bool _completed = false;
    bool _ended = false;
};

/// Changes one thing over time.
class ProgressTween final : public TweenState {
public:
    using Applier = std::function<void(float)>;

    ProgressTween(Owner target, float seconds, std::function<Applier()> begin);

private:
    TweenTicks LoopLength() const override { return _length; }
    void PlayLoopTo(TweenTicks time) override;
    void ShowLoopAt(TweenTicks time) override;

    TweenTicks _length;
    std::function<Applier()> _begin;
    Applier _apply;
};

class SequenceTween final : public TweenState {
public:
    using TweenState::TweenState;

    TweenTicks length = 0;
    TweenTicks lastAppend = 0;

    void Add(TweenTicks start, std::shared_ptr<TweenState> member);
    /// A member that does nothing but run `callback` on behalf of this sequence.
    std::shared_ptr<TweenState> MakeCall(Tween::Callback callback) const;

private:
    struct Entry {
        TweenTicks start;
        std::shared_ptr<TweenState> member;
    };

    TweenTicks LoopLength() const override { return length; }
    void PlayLoopTo(TweenTicks time) override;
    void ShowLoopAt(TweenTicks time) override;
    TweenTicks NextCutInLoop() const override;
    void RewindLoop() override;
    void OnEnd() override;

    std::vector<Entry> _entries; // By start, then in the order of adding.
};

/// Hands a new tween to the frame loop.
std::weak_ptr<TweenState> StartTween(std::shared_ptr<TweenState> tween);
/// The active tweens of `target` that are in no sequence.
std::vector<Tween> TweensOf(const Owner& target);

} // namespace Platform
