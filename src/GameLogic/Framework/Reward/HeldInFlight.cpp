/*
 * Tracks an amount that a counter leaves out of its display and runs it down to zero. After
 * `Follow`, one event sets the amount and another starts the run-down. `Update` starts it too when
 * nothing else has for too long.
 */
#include "GameLogic/Framework/Reward/HeldInFlight.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameMain/Constant.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {

void HeldInFlight::Follow(Owner owner, std::function<void()> changed) {
    _owner = owner;
    _changed = std::move(changed);
    _countUp.Kill();
    _amount = 0;
    _unclaimedSeconds = 0;
    // A second `Follow` replaces the lifetime that the earlier listeners were tied to.
    _following.emplace(owner);
    GameEvent::AddEventListener(Events::AddDelayAddTopViewRes, *_following, [this](const TopViewResDelayAddData& held) {
        if (held.Type == _type)
            Hold(held.Value);
    });
    GameEvent::AddEventListener(Events::PlayDelayAddTopViewResAni, *_following,
                                [this](const TopViewResDelayAddAniData& countIn) {
                                    if (countIn.Type == _type)
                                        CountUp(countIn.time);
                                });
}

void HeldInFlight::Update(float deltaSeconds) {
    const bool unclaimed = _amount > 0 && !_countUp.IsActive() && UiMgr::IsFocusOnMainUI();
    // The wait must be unbroken: one frame without focus on the main screen starts it again from
    // 0.
    _unclaimedSeconds = unclaimed ? _unclaimedSeconds + deltaSeconds : 0;
    if (_unclaimedSeconds >= UnclaimedLimit)
        CountUp(UnclaimedCountUp);
}

void HeldInFlight::Hold(int amount) {
    _countUp.Kill();
    _unclaimedSeconds = 0;
    // A new hold replaces the old one: 50 and then 30 hold 30, not 80.
    _amount = std::max(amount, 0);
    if (_changed)
        _changed();
}

void HeldInFlight::CountUp(float seconds) {
    // With no time or nothing held, the count ends at once, and `_changed` still runs.
    if (seconds <= 0 || _amount == 0)
        return Hold(0);
    _countUp.Kill();
    _unclaimedSeconds = 0;
    _countUp = CountHeldIn(_owner, _amount, seconds, [this](int held) {
        _amount = held;
        if (_changed)
            _changed();
    });
}

Platform::Tween CountHeldIn(Owner owner, int amount, float seconds, std::function<void(int)> held) {
    const auto show = [held = std::move(held)](float heldBack) { held(static_cast<int>(heldBack)); };
    return Tweens::Value(owner, static_cast<float>(amount), 0, seconds, show).SetEase(Ease::Linear);
}

} // namespace GameLogic
