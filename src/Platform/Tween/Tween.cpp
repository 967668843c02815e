/*
 * Turns calls on a handle into changes of the shared state behind it. A handle holds only a weak
 * pointer, so a call first locks it and checks that the tween still runs. The setters write one
 * field and return a copy of the handle to chain on. The sequence calls place members on the time
 * line, guided by two fields of the sequence, `length` and `lastAppend`.
 */
#include "Platform/Tween/Tween.h"

#include "Platform/Core/Error.h"
#include "Platform/Tween/TweenState.h"

namespace Platform {
namespace {

// Null when the tween is gone, has ended, has lost its target or owner, or is not a `State`, so
// callers need a single check.
template <class State = TweenState>
std::shared_ptr<State> LockActive(const std::weak_ptr<TweenState>& handle) {
    auto state = std::dynamic_pointer_cast<State>(handle.lock());
    return state && state->IsActive() ? state : nullptr;
}

template <class Value>
void Set(const std::weak_ptr<TweenState>& handle, Value TweenState::*field, Value value) {
    if (const auto state = LockActive(handle))
        (*state).*field = std::move(value);
}

void AddMember(const std::weak_ptr<TweenState>& handle, TweenTicks start, const std::weak_ptr<TweenState>& added) {
    const auto member = LockActive(added);
    if (!member)
        return;
    const auto sequence = LockActive<SequenceTween>(handle);
    if (!sequence)
        return member->End(); // It must not run on its own instead.
    // Checked before `Add` marks the member as nested, so a refused tween stays as it was.
    if (member->nested || member == sequence || member->TotalLength() == TweenNever)
        throw Error("A sequence cannot take itself, an endless tween or a tween of another sequence");
    sequence->Add(start, member);
}

} // namespace

Tween::Tween(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}

Tween Tween::SetEase(Ease ease) const {
    Set(_state, &TweenState::ease, ease);
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    Set(_state, &TweenState::delay, ToTweenTicks(seconds));
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    // With 0 loops `IsLastLoop` would never hold and the total length would be just the delay, so
    // 0 counts as one loop. A negative count is endless.
    Set(_state, &TweenState::loops, count == 0 ? 1 : count);
    Set(_state, &TweenState::loopType, type);
    return *this;
}

Tween Tween::SetUnscaled() const {
    Set(_state, &TweenState::unscaled, true);
    return *this;
}

Tween Tween::SetOwner(Owner owner) const {
    Set(_state, &TweenState::owner, owner);
    return *this;
}

Tween Tween::OnStart(Callback handler) const {
    Set(_state, &TweenState::onStart, std::move(handler));
    return *this;
}

Tween Tween::OnUpdate(Callback handler) const {
    Set(_state, &TweenState::onUpdate, std::move(handler));
    return *this;
}

Tween Tween::OnComplete(Callback handler) const {
    Set(_state, &TweenState::onComplete, std::move(handler));
    return *this;
}

Tween Tween::OnKill(Callback handler) const {
    Set(_state, &TweenState::onKill, std::move(handler));
    return *this;
}

void Tween::Kill() const {
    if (const auto state = LockActive(_state))
        state->End();
}

// `AdvanceTo` already ends a tween that runs on its own. The `Kill` after it is for an endless
// tween and for a member of a sequence, which `AdvanceTo` completes but does not end.
void Tween::Complete() const {
    const auto state = LockActive(_state);
    if (state && state->TotalLength() != TweenNever)
        state->AdvanceTo(state->TotalLength());
    Kill();
}

bool Tween::IsActive() const {
    return LockActive(_state) != nullptr;
}

float Tween::Duration() const {
    const auto state = LockActive(_state);
    return state ? ToSeconds(state->TotalLength()) : 0;
}

// The lambda copies the handle, which is weak, so waiting does not keep the tween alive.
Wait Tween::operator co_await() const {
    return WaitUntil([tween = *this] { return !tween.IsActive(); });
}

// Moving `lastAppend` to the end makes `Join` append. With 2 s filled, a tween of 1 s starts at 2
// s and `length` grows to 3 s; a `Join` after that starts at 2 s too.
Sequence Sequence::Append(const Tween& tween) const {
    if (const auto sequence = LockActive<SequenceTween>(_state))
        sequence->lastAppend = sequence->length;
    return Join(tween);
}

// The gap counts as an entry: from a length of 1 s, an interval of 0.5 s leaves `lastAppend` at 1
// s and `length` at 1.5 s, so a `Join` starts with the gap, not after it.
Sequence Sequence::AppendInterval(float seconds) const {
    if (const auto sequence = LockActive<SequenceTween>(_state))
        sequence->lastAppend = std::exchange(sequence->length, sequence->length + ToTweenTicks(seconds));
    return *this;
}

Sequence Sequence::AppendCallback(Callback callback) const {
    if (const auto sequence = LockActive<SequenceTween>(_state)) {
        sequence->lastAppend = sequence->length;
        sequence->Add(sequence->length, sequence->MakeCall(std::move(callback)));
    }
    return *this;
}

// When the sequence is gone the 0 has no effect, as `AddMember` then ends the added tween.
Sequence Sequence::Join(const Tween& tween) const {
    const auto sequence = LockActive<SequenceTween>(_state);
    AddMember(_state, sequence ? sequence->lastAppend : 0, tween._state);
    return *this;
}

// Leaves `lastAppend` alone, so a later `Join` still lines up with the last appended entry. A
// negative time counts as 0.
Sequence Sequence::Insert(float time, const Tween& tween) const {
    AddMember(_state, ToTweenTicks(time), tween._state);
    return *this;
}

Sequence Sequence::InsertCallback(float time, Callback callback) const {
    if (const auto sequence = LockActive<SequenceTween>(_state))
        sequence->Add(ToTweenTicks(time), sequence->MakeCall(std::move(callback)));
    return *this;
}

} // namespace Platform
