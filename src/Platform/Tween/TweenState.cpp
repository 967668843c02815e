/*
 * Runs the tweens: once per tween phase the runner moves each tween that is in no sequence
 * forward, and `TweenState` turns the new time into delay, loops and handlers. A subclass then
 * plays or shows a single loop. Playing goes forward and runs handlers; showing sets values at any
 * time and runs none, which is how yoyo loops go back. A sequence drives its members through the
 * same calls, each in its own time counted from its start. Handlers can kill tweens, start new
 * ones or destroy targets, so the state is checked again after they run.
 */
#include "Platform/Tween/TweenState.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace Platform {
namespace {

constexpr double TicksPerSecond = 1e6;

class TweenRunner : public Object {
public:
    TweenRunner() {
        Engine::On(Phase::Tweens).Connect(this, [this] { Step(); });
    }

    std::vector<std::shared_ptr<TweenState>> tweens;

private:
    // Indexes and a copied pointer are used because a callback may grow the vector while it is
    // walked. On the rounding: a sixtieth of a second becomes 16667 ticks, and 30 of them make
    // 500010, past the 500000 of half a second; cut off, they would make 499980.
    void Step() {
        // Rounded up, or 30 frames of a sixtieth of a second could fall short of half a second.
        const auto scaled = static_cast<TweenTicks>(std::ceil(Time::Delta() * TicksPerSecond));
        const auto unscaled = static_cast<TweenTicks>(std::ceil(Time::RealDelta() * TicksPerSecond));

        // Tweens that callbacks make on the way start in the next frame.
        for (size_t i = 0, count = tweens.size(); i < count; ++i) {
            const std::shared_ptr<TweenState> tween = tweens[i];
            if (tween->nested)
                continue;
            tween->AdvanceBy(tween->unscaled ? unscaled : scaled);
            // A tween whose target or owner is gone is inactive but not yet ended; `End` lets its
            // kill handler run if the owner still lives.
            if (!tween->IsActive())
                tween->End();
            else if (tween->IsMoving())
                Pace::KeepFullRate();
        }
        // Removed only after the walk, so indexes stay valid. A nested tween lives on in its
        // sequence.
        std::erase_if(tweens, [](const auto& tween) { return tween->nested || tween->HasEnded(); });
    }
};

PerRun<TweenRunner> runner;

} // namespace

// 0.5 s gives 500000 ticks; negative numbers and NaN give 0. The cap, far below `TweenNever`,
// leaves room for adding delays and multiplying by loops.
TweenTicks ToTweenTicks(float seconds) {
    return seconds > 0 ? std::llround(std::min<double>(seconds * TicksPerSecond, TweenNever / 1024)) : 0;
}

float ToSeconds(TweenTicks ticks) {
    return ticks == TweenNever ? std::numeric_limits<float>::infinity()
                               : static_cast<float>(static_cast<double>(ticks) / TicksPerSecond);
}

std::weak_ptr<TweenState> StartTween(std::shared_ptr<TweenState> tween) {
    return runner->tweens.emplace_back(std::move(tween));
}

// Collects handles first, so callers can kill or complete them while handlers change the runner's
// list.
std::vector<Tween> TweensOf(const Owner& target) {
    std::vector<Tween> found;
    for (const auto& tween : runner->tweens) {
        if (!tween->nested && tween->target == target && tween->IsActive())
            found.emplace_back(tween);
    }
    return found;
}

TweenState::TweenState(Owner target) : target(target), owner(target) {}

bool TweenState::IsActive() const {
    return !_ended && target.IsAlive() && owner.IsAlive();
}

// A delay of 0.5 s and 3 loops of 1 s make 3.5 s. Loops without length add nothing, even when
// endless.
TweenTicks TweenState::TotalLength() const {
    if (LoopLength() == 0)
        return delay;
    return loops < 0 ? TweenNever : delay + LoopLength() * loops;
}

// True at once for a loop without length, or `AdvanceTo` would go round forever. An endless tween
// with length never gets here.
bool TweenState::IsLastLoop() const {
    return LoopLength() == 0 || _loop + 1 == loops;
}

void TweenState::AdvanceBy(TweenTicks ticks) {
    // The time begins at -1, which must not shorten the first step by a tick.
    AdvanceTo(std::max<TweenTicks>(_time, 0) + ticks);
}

// Time only moves forward, and a long step plays each loop it crosses to its end: with 3 loops of
// 1 s, a step to 2.5 s plays two whole loops and half of the third. The update handler still runs
// once per call.
void TweenState::AdvanceTo(TweenTicks time) {
    if (_completed || time <= _time || !IsActive())
        return;
    _time = time;
    if (time < delay)
        return;

    // Any handler may kill or complete this tween, or destroy its target.
    const auto interrupted = [this] { return _completed || !IsActive(); };
    if (!std::exchange(_started, true))
        Notify(onStart);
    while (!interrupted()) {
        const TweenTicks timeInLoop = time - delay - _loop * LoopLength();
        RunLoopTo(std::min(timeInLoop, LoopLength()));
        if (timeInLoop < LoopLength() || IsLastLoop() || interrupted())
            break;
        // A backward loop only shows values, so members need no rewind for it; a forward loop must
        // be able to run their callbacks again.
        if (!RunsBackwards(++_loop))
            RewindLoop();
    }
    if (!interrupted())
        Notify(onUpdate);
    if (interrupted() || time < TotalLength())
        return;

    // Set before the handler, so that completing the tween again from inside it does not run it
    // twice. A member is not ended here, as its sequence may rewind and replay it.
    _completed = true;
    Notify(onComplete);
    if (!nested)
        End();
}

void TweenState::RunLoopTo(TweenTicks time) {
    // A setter that throws would throw again in every frame.
    if (!Guarded(owner, [&] { RunsBackwards(_loop) ? ShowLoopAt(LoopLength() - time) : PlayLoopTo(time); }))
        End();
}

// In this tween's own time. A backward loop runs nothing on the way, so its next cut is its end.
TweenTicks TweenState::NextCut() const {
    if (_completed || !IsActive())
        return TweenNever;
    if (!_started)
        return delay;
    return delay + _loop * LoopLength() + (RunsBackwards(_loop) ? LoopLength() : NextCutInLoop());
}

void TweenState::ShowAt(TweenTicks time) {
    if (!IsActive())
        return;
    const TweenTicks length = LoopLength();
    const TweenTicks played = std::clamp(time, delay, TotalLength()) - delay;
    // The limit keeps the very end in the last loop: after 2 of 2 loops of 1 s this is loop 1 at 1
    // s, which a yoyo shows as 0, back at the start.
    const TweenTicks loop = length == 0 ? 0 : std::min<TweenTicks>(played / length, loops - 1);
    const TweenTicks timeInLoop = played - loop * length;
    ShowLoopAt(time < delay ? BeforeStart : RunsBackwards(loop) ? length - timeInLoop : timeInLoop);
}

// `_ended` stays set, so a killed member does not come back.
void TweenState::Rewind() {
    _time = BeforeStart;
    _loop = 0;
    _started = false;
    _completed = false;
    RewindLoop();
    ShowAt(BeforeStart);
}

// Marked first, so a second call, even from a handler, does nothing. Members end before this
// tween's own kill handler runs.
void TweenState::End() {
    if (std::exchange(_ended, true))
        return;
    OnEnd();
    Notify(onKill);
}

void TweenState::Notify(const Tween::Callback& handler) const {
    if (handler && owner.IsAlive())
        Guarded(owner, Tween::Callback(handler)); // A copy, as the handler may replace itself.
}

ProgressTween::ProgressTween(Owner target, float seconds, std::function<Applier()> begin)
    : TweenState(target), _length(ToTweenTicks(seconds)), _begin(std::move(begin)) {}

void ProgressTween::PlayLoopTo(TweenTicks time) {
    // Taken out on the first play, so later loops reuse the start values captured in `_apply`.
    if (_begin)
        _apply = std::exchange(_begin, nullptr)();
    ShowLoopAt(time);
}

void ProgressTween::ShowLoopAt(TweenTicks time) {
    // The end is tested first: a tween without length is at 1 from time 0 on, and only
    // `BeforeStart` puts it back to 0. The division is then never by zero.
    if (_apply)
        _apply(time >= _length ? 1 : time <= 0 ? 0 : ApplyEase(ease, ToSeconds(time) / ToSeconds(_length)));
}

// The upper bound places a new entry behind those with the same start. The member's total length
// is read now, so its delay and loops must be set before.
void SequenceTween::Add(TweenTicks start, std::shared_ptr<TweenState> member) {
    member->nested = true;
    length = std::max(length, start + member->TotalLength());
    _entries.insert(std::ranges::upper_bound(_entries, start, {}, &Entry::start), {start, std::move(member)});
}

// With no length and nothing to begin, it completes as soon as its start is reached, and that runs
// the callback. A rewind arms it again.
std::shared_ptr<TweenState> SequenceTween::MakeCall(Tween::Callback callback) const {
    auto call = std::make_shared<ProgressTween>(target, 0.0f, nullptr);
    call->onComplete = std::move(callback);
    return call;
}

// With one member from 0 to 1 s and another from 1 to 3 s, a first step to 1.5 s stops at 0, 1 and
// 1.5 s. At least one tick is gained each time, so the walk ends.
void SequenceTween::PlayLoopTo(TweenTicks time) {
    // All members move together from one cut to the next, so each callback sees the others as they are at its time.
    for (TweenTicks cut = BeforeStart; cut < time;) {
        cut = std::clamp(NextCutInLoop(), cut + 1, time);
        for (size_t i = 0; i < _entries.size() && _entries[i].start <= cut; ++i) {
            // Copied, as a callback may add entries and move the vector's storage.
            const Entry entry = _entries[i];
            entry.member->AdvanceTo(cut - entry.start);
            if (!IsActive())
                return;
        }
    }
}

// Members may change the same value. Those still to come are reset from last to first, then the
// begun ones are shown in order, so the latest begun has the final word. For moves 0 to 5 and 5 to
// 10 of 1 s each, 0.5 s sets 5 first and then, if linear, 2.5.
void SequenceTween::ShowLoopAt(TweenTicks time) {
    for (const Entry& entry : _entries | std::views::reverse) {
        if (entry.start > time)
            entry.member->ShowAt(BeforeStart);
    }
    for (const Entry& entry : _entries) {
        if (entry.start <= time)
            entry.member->ShowAt(time - entry.start);
    }
}

// Entries are sorted by start, so the search can stop at the first that starts no earlier than the
// cut found. `TweenNever` is half the range of the type, which leaves room for adding a start.
TweenTicks SequenceTween::NextCutInLoop() const {
    TweenTicks next = length;
    for (const Entry& entry : _entries) {
        if (entry.start >= next)
            break;
        next = std::min(next, entry.start + entry.member->NextCut());
    }
    return next;
}

// Backwards, so that the earliest member sets its start value last.
void SequenceTween::RewindLoop() {
    for (const Entry& entry : _entries | std::views::reverse)
        entry.member->Rewind();
}

void SequenceTween::OnEnd() {
    for (const Entry& entry : _entries)
        entry.member->End();
}

} // namespace Platform
