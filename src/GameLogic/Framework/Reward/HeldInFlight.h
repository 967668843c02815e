#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "Platform/Core/Object.h"
#include "Platform/Tween/Tween.h"

#include <functional>
#include <optional>

namespace GameLogic {

/// The part of a coin or diamond counter that a dialog holds back while its reward is in the air, for a counter that
/// shows the purse beside the top bar: it drops by what `UiMgr::AddTopViewDelayAddReward` holds and runs up again with
/// `UiMgr::PlayTopViewDelayAddAni`, as the top bar does, so that the two never tell the player different stories.
class HeldInFlight {
public:
    explicit HeldInFlight(RewardType type) : _type(type) {}

    /// Follows the holds from now until `owner` ends, with nothing held at first. `changed` runs whenever the amount
    /// changes.
    void Follow(Owner owner, std::function<void()> changed);
    int Amount() const { return _amount; }
    /// Call once a frame. An amount that waits `UnclaimedLimit` seconds with nothing in front of the counter that
    /// could still fly it in was dropped by its dialog, and is counted in.
    void Update(float deltaSeconds);

    /// Longer than any flight that outlasts its dialog.
    static constexpr float UnclaimedLimit = 3;
    static constexpr float UnclaimedCountUp = 0.5f;

private:
    void Hold(int amount);
    void CountUp(float seconds);

    RewardType _type;
    Owner _owner;
    /// The listeners' own, ending with `_owner`: two counters of one screen follow their holds apart.
    std::optional<Lifetime> _following;
    std::function<void()> _changed;
    int _amount = 0;
    Platform::Tween _countUp;
    float _unclaimedSeconds = 0;
};

/// Runs `held` down from `amount` to nothing in `seconds`, evenly. What is still held back is cut towards zero, so a
/// counter shows each whole coin once its share of the time has run.
Platform::Tween CountHeldIn(Owner owner, int amount, float seconds, std::function<void(int)> held);

} // namespace GameLogic
