#pragma once

#include "GameBase/SceneSingleton.h"
#include "GameLogic/Anim/BaseAnim.h"
#include "GameLogic/Data/RewardItem.h"

namespace Platform {
class Animator;
class SkeletonAnimation;
} // namespace Platform

namespace GameLogic {

class ParticleAnimDriver;
class SkeletonAnimDriver;

/// Starts flies: the short animations that carry what was won to the counter or button that receives it. `Flight`
/// explains the common arguments, and docs/REWARDS.md the effects.
///
/// A request gives false when nothing flies, as when its target is not on screen; its callback then never runs. The
/// callback also goes unrun when the target is destroyed under the fly.
class AnimManager : public SceneSingleton<AnimManager> {
public:
    using Action = std::function<void()>;

    /// Chosen on first use: the skeletal one, unless only the particle driver has `IsActive` set.
    BaseAnim& AnimDriver();

    /// To the top bar.
    bool PlayCoinFly(const FlySource& from, float duration, float scale, bool reverse, Action callback);
    bool PlayCoinFly(const FlySource& from, Ref<Node> to, float duration, float scale, bool reverse, Action callback);
    /// `isColorful` is for unlimited lives, and counts only from an element.
    bool PlayLiveFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                     bool isColorful = false);
    /// To `diaObj`, or without one to the top bar.
    bool PlayDiamondFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                        Ref<Node> diaObj = {});
    bool PlayExpFly(const FlySource& from, float duration, float scale, bool reverse, Action callback);
    /// To the play button, or in a level to the button of that tool.
    bool PlayGoodsFly(const FlySource& from, float duration, float scale, bool reverse, Action callback, int goodsId);
    /// Carries the source's own picture to the play button.
    bool PlayRewardFly(const FlySource& from, float duration, float scale, bool reverse, int rewardType,
                       Action callback);
    /// To the entry of the goods' activity.
    bool PlayActivityItemFly(const FlySource& from, int goodsId, float duration, float scale, Action callback);
    bool PlayFriendShipItemFly(const FlySource& from, Ref<Node> tar, float duration, float scale, bool reverse,
                               Action callback, int goodsId);
    bool PlayUnLockFuncFly(const FlySource& from, Ref<Node> tar, float duration, float scale, bool reverse,
                           Action callback);
    /// The icon of what `level` unlocks, to the play button.
    bool PlayUnLockLevelFeatureFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                                   int level);
    bool PlaySeasonPassPointFly(const FlySource& from, float duration, float scale, bool reverse, Action callback);
    bool PlayStarryOrderSmileFaceFly(const FlySource& from, float duration, float scale, bool reverse, Action callback);
    bool PlaySlotFly(const FlySource& from, float duration, float scale, bool reverse, Action callback);
    bool PlaySlotFly2(const FlySource& from, float duration, float scale, bool reverse, Action callback);
    bool PlayBagFly(const FlySource& from, float duration, float scale, bool reverse, Action callback, int goodsId);
    bool PlayBagFlyUI(const FlySource& from, float duration, float scale, bool reverse, Action callback, int goodsId);
    bool PlayHeartFly(const FlySource& from, Action onFinished);
    bool PlayMagicDropFly(const FlySource& from, Action onFinished);
    /// `startPos` is a point of the world that `to` is in.
    bool PlayGeneralFly(GeneralFlyAnimType type, Ref<Node> to, Vec2 startPos, float duration, float scale, bool reverse,
                        Action callback);

    /// Whichever of the above suits the reward. Experience, and what has no place on screen, does not fly.
    bool PlayItemFly(RewardType type, int id, const FlySource& from, float duration, float scale, Action callback = {});

    /// The origin while no node is tagged "PetHomeFlyPoint".
    Vec2 GetPetFlyTargetPos();

    // These do nothing to an empty reference.

    static void PlaySkeleton(Ref<SkeletonAnimation> skeleton, std::string anim, bool loop);
    /// Without `show` the state stands still on its first frame.
    static void PlayAnimator(Ref<Animator> animator, bool show, std::string_view animName);
    static void PlayAnimator(Ref<Node> go, bool show, std::string_view animName);
    static void PlayAnimator(Ref<Animator> animator, std::string_view animName);
    /// A pulse that draws the eye and ends at `originScale`.
    static void PlayFocus(Ref<Node> trans, bool killCurrent = true, float originScale = 1);

    /// Makes a particle effect under `trans` and moves it between two points of the world.
    static Ref<Node> PlayParticle(Ref<Node> trans, std::string_view assetName, Vec2 from, Vec2 to, float dur);

protected:
    void OnLoad() override;

private:
    Ref<ParticleAnimDriver> _particleDriver;
    Ref<SkeletonAnimDriver> _skeletonDriver;
    Ref<BaseAnim> _animDriver;
    Ref<Node> _petRoomTransform;
};

} // namespace GameLogic
