#pragma once

// The key counters of the season pass, for the pass and for a prop.

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Animator;
} // namespace Platform

namespace GameLogic {

/// The pass's key counter that lights up when keys arrive; nothing starts it yet.
class PassKey : public Component {
public:
    void PlayKeyChange(int from);
    void StopFly();
    void RefreshView() {}
    void PlayProgress() {}
    void OneProgressTweenComplete() {}
    void KeyChangedHandler() {}
    void AddEvents() {}
    void RemoveEvents() {}

    /// Fields: animator, KeyFlyTarget.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;
    void OnDestroy() override { StopFly(); }
    Task<> DoKeyChange();

    Ref<Animator> _animator;
    Ref<Node> _keyFlyTarget;
    Coroutine _sequence;
};

/// The same for a prop's keys, with the three entrances it stands among; nothing starts it yet.
class PropKey : public Component {
public:
    void OnEnter() { GetNode().SetActive(false); }
    void RefreshView();
    void PlayKeyChange(int from, bool isGold);
    void StopFly();
    void KeyChangedHandler() {}
    void AddEvents() {}
    void RemoveEvents() {}
    void OnFly() {}

    /// Fields: animator, fashionShowEntrance, favorEntrance, settingEntrance.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override { GetNode().SetActive(false); }
    void OnDestroy() override { StopFly(); }
    Task<> DoKeyChange();

    Ref<Animator> _animator;
    Ref<Node> _fashionShowEntrance;
    Ref<Node> _favorEntrance;
    Ref<Node> _settingEntrance;
    Coroutine _sequence;
};

} // namespace GameLogic
