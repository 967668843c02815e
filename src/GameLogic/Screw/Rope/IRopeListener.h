#pragma once

#include "GameLogic/Screw/Rope/RopeCommon.h"

namespace GameLogic {

/// All that the goal layer knows of the level's screens. Every action handed over is safe to call late: once its
/// attempt has ended it does nothing.
class IRopeListener {
public:
    using Action = std::function<void()>;

    /// The painted share of the picture changed. `startPos` is the last stitch, in the world; zero at the start.
    virtual void UpdateExp(float rate, Vec2 startPos) = 0;
    /// An order at this world position is complete and starts to paint.
    virtual void FinishOrderAddDiamond(Vec2 orderPos) = 0;
    /// An order was given a colour.
    virtual void RefreshToolList() = 0;
    /// While true, full orders wait: the tutorial is explaining them.
    virtual bool IsPaintHeldBack() = 0;

    /// The picture is finished.
    virtual void SuccessFunc() = 0;
    /// The holding row is full and nothing can move, with so many percent painted.
    virtual void OnLevelLost(int progress) = 0;
    /// Half a second later: let the player choose one of the two.
    virtual void OfferRevive(int level, Action reviveAction, Action failAction) = 0;
    /// The player gave up.
    virtual void FailFunc() = 0;
    /// Play the revive's animation, then count the revive and call `action`.
    virtual void ReviveFunc(Action action) = 0;
    /// Play a tool's effect, between two calls of `RopeManager::UseToolFunc`, and call `action` at its moment.
    virtual void UseGoodFunc(RopeCommon::LevelToolType type, Action action) = 0;

    virtual void ShowToast(const std::string& text) = 0;
    /// Call `onReward` only if the ad was watched.
    virtual void ShowRewardedAd(const std::string& placement, Action onReward) = 0;

protected:
    ~IRopeListener() = default;
};

} // namespace GameLogic
