/*
 * Plays two timed key animations as coroutines. Each start shows the node, stops the sequence in
 * flight and begins a new one, so two never run on the same widget at once. StopFly cuts a
 * sequence short and also runs on destruction. The nodes hide themselves on waking, but the
 * sequences leave them active at their end.
 */
#include "GameLogic/Passes/SeasonPass/PassKeys.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"
#include "Platform/Animation/Animator.h"

namespace GameLogic {

using namespace PassParts;

void PassKey::Describe(Fields& fields) {
    fields("animator", _animator)("KeyFlyTarget", _keyFlyTarget);
}

void PassKey::OnAwake() {
    GetNode().SetActive(false);
}

void PassKey::PlayKeyChange(int) {
    GetNode().SetActive(true);
    if (_animator)
        _animator->SetEnabled(true);
    _sequence.Stop();
    _sequence = StartCoroutine(DoKeyChange());
}

Task<> PassKey::DoKeyChange() {
    // Lets the node that was just switched on finish its frame before its animator is told to
    // play.
    co_await EndOfFrame();
    if (_animator)
        _animator->Play("passkey_start");
    co_await Delay(0.5f);
    // The highlight comes on after 0.5 seconds and goes off 2.2 seconds later: 0.7 + 1 + 0.5.
    NodeExtension::HighLight(_keyFlyTarget, true, 200, true, false);
    co_await Delay(0.7f);
    co_await Delay(1);
    if (_animator)
        _animator->Play("passkey_end");
    co_await Delay(0.5f);
    NodeExtension::HighLight(_keyFlyTarget, false, 200, true, false);
}

void PassKey::StopFly() {
    _sequence.Stop();
}

REGISTER_COMPONENT(PassKey);

void PropKey::Describe(Fields& fields) {
    fields("animator", _animator)("fashionShowEntrance", _fashionShowEntrance)("favorEntrance", _favorEntrance);
    fields("settingEntrance", _settingEntrance);
}

// Hides the animator's node and the three entrances, but not the widget's own node. PlayKeyChange
// brings back the animator and only the first entrance.
void PropKey::RefreshView() {
    if (_animator)
        _animator->GetNode().SetActive(false);
    for (const Ref<Node>& entrance : {_fashionShowEntrance, _favorEntrance, _settingEntrance})
        SetShown(entrance, false);
}

void PropKey::PlayKeyChange(int, bool) {
    GetNode().SetActive(true);
    SetShown(_fashionShowEntrance, true);
    if (_animator) {
        _animator->GetNode().SetActive(true);
        _animator->SetEnabled(true);
    }
    _sequence.Stop();
    _sequence = StartCoroutine(DoKeyChange());
}

// After the first frame, OnFly runs at 0.3 seconds, the end animation starts at 1.8 and the
// sequence finishes at 2.1.
Task<> PropKey::DoKeyChange() {
    co_await EndOfFrame();
    if (_animator)
        _animator->Play("PropKey_start");
    co_await Delay(0.3f);
    OnFly();
    co_await Delay(1.5f);
    if (_animator)
        _animator->Play("PropKey_end");
    co_await Delay(0.3f);
}

void PropKey::StopFly() {
    _sequence.Stop();
}

REGISTER_COMPONENT(PropKey);

} // namespace GameLogic
