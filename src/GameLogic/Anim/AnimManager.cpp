/*
 * Passes fly requests on to one animation driver and offers small helpers for skeletons,
 * animators, tweens and particle effects. The fly methods pack duration, scale, reverse and
 * callback into one options argument and hand it to the driver that AnimDriver picks on first use.
 * PlayItemFly sits on top of them and chooses a fly by reward type. OnLoad has to run before the
 * first fly, because AnimDriver reads both drivers without checking them.
 */
#include "GameLogic/Anim/AnimManager.h"

#include "GameLogic/Anim/FlyDrivers.h"
#include "GameLogic/Anim/ParticleController.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {

void AnimManager::OnLoad() {
    _particleDriver = GetNode().GetOrAddComponent<ParticleAnimDriver>();
    _skeletonDriver = GetNode().GetOrAddComponent<SkeletonAnimDriver>();
}

// The particle driver is chosen only if it is active and the skeleton driver is not; both active
// or both inactive gives the skeleton driver. The choice is kept, so changing IsActive later does
// not switch drivers while _animDriver is set.
BaseAnim& AnimManager::AnimDriver() {
    if (!_animDriver) {
        if (_particleDriver->IsActive && !_skeletonDriver->IsActive)
            _animDriver = _particleDriver;
        else
            _animDriver = _skeletonDriver;
        _animDriver->IsActive = true;
    }
    return *_animDriver;
}

bool AnimManager::PlayCoinFly(const FlySource& from, float duration, float scale, bool reverse, Action callback) {
    return AnimDriver().PlayCoinFly(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayCoinFly(const FlySource& from, Ref<Node> to, float duration, float scale, bool reverse,
                              Action callback) {
    // A fly to a given node bypasses AnimDriver and uses the skeleton driver even when the
    // particle driver was chosen. Before OnLoad has set that driver, this returns false and does
    // not call the callback.
    return _skeletonDriver && _skeletonDriver->PlayCoinFly(from, to, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayLiveFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                              bool isColorful) {
    // The colourful look needs a source with an element; for a source without one the flag is
    // dropped and the plain fly is asked for.
    return AnimDriver().PlayLiveFly(from, {duration, scale, reverse, std::move(callback)},
                                    isColorful && from.Element());
}

bool AnimManager::PlayDiamondFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                                 Ref<Node> diaObj) {
    return AnimDriver().PlayDiamondFly(from, {duration, scale, reverse, std::move(callback)}, diaObj);
}

bool AnimManager::PlayExpFly(const FlySource& from, float duration, float scale, bool reverse, Action callback) {
    return AnimDriver().PlayExpFly(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayGoodsFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                               int goodsId) {
    return AnimDriver().PlayGoodsFly(from, {duration, scale, reverse, std::move(callback)}, goodsId);
}

bool AnimManager::PlayRewardFly(const FlySource& from, float duration, float scale, bool reverse, int rewardType,
                                Action callback) {
    return AnimDriver().PlayRewardFly(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayActivityItemFly(const FlySource& from, int goodsId, float duration, float scale,
                                      Action callback) {
    // This fly has no reverse parameter and always asks for the forward direction.
    return AnimDriver().PlayActivityItemFly(from, {duration, scale, false, std::move(callback)}, goodsId);
}

bool AnimManager::PlayFriendShipItemFly(const FlySource& from, Ref<Node> tar, float duration, float scale, bool reverse,
                                        Action callback, int goodsId) {
    return AnimDriver().PlayFriendShipItemFly(from, tar, {duration, scale, reverse, std::move(callback)}, goodsId);
}

bool AnimManager::PlayUnLockFuncFly(const FlySource& from, Ref<Node> tar, float duration, float scale, bool reverse,
                                    Action callback) {
    return AnimDriver().PlayUnLockFuncFly(from, tar, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayUnLockLevelFeatureFly(const FlySource& from, float duration, float scale, bool reverse,
                                            Action callback, int level) {
    return AnimDriver().PlayUnLockLevelFeatureFly(from, {duration, scale, reverse, std::move(callback)}, level);
}

bool AnimManager::PlaySeasonPassPointFly(const FlySource& from, float duration, float scale, bool reverse,
                                         Action callback) {
    return AnimDriver().PlaySeasonPassPointFly(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayStarryOrderSmileFaceFly(const FlySource& from, float duration, float scale, bool reverse,
                                              Action callback) {
    return AnimDriver().PlayStarryOrderSmileFaceFly(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlaySlotFly(const FlySource& from, float duration, float scale, bool reverse, Action callback) {
    return AnimDriver().PlaySlotFly(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlaySlotFly2(const FlySource& from, float duration, float scale, bool reverse, Action callback) {
    return AnimDriver().PlaySlotFly2(from, {duration, scale, reverse, std::move(callback)});
}

bool AnimManager::PlayBagFly(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                             int goodsId) {
    return AnimDriver().PlayBagFly(from, {duration, scale, reverse, std::move(callback)}, goodsId);
}

bool AnimManager::PlayBagFlyUI(const FlySource& from, float duration, float scale, bool reverse, Action callback,
                               int goodsId) {
    return AnimDriver().PlayBagFlyUI(from, {duration, scale, reverse, std::move(callback)}, goodsId);
}

bool AnimManager::PlayHeartFly(const FlySource& from, Action onFinished) {
    // Just the callback is set, so duration, scale and reverse keep the defaults of the options
    // type.
    return AnimDriver().PlayHeartFly(from, {.callback = std::move(onFinished)});
}

bool AnimManager::PlayMagicDropFly(const FlySource& from, Action onFinished) {
    return AnimDriver().PlayMagicDropFly(from, {.callback = std::move(onFinished)});
}

bool AnimManager::PlayGeneralFly(GeneralFlyAnimType type, Ref<Node> to, Vec2 startPos, float duration, float scale,
                                 bool reverse, Action callback) {
    return AnimDriver().PlayGeneralFly(type, to, startPos, {duration, scale, reverse, std::move(callback)});
}

// The id matters for Goods and Activity alone. Live and InfiniteLive share one fly and differ in
// the colourful flag.
bool AnimManager::PlayItemFly(RewardType type, int id, const FlySource& from, float duration, float scale,
                              Action callback) {
    switch (type) {
    case RewardType::Diamond:
        return PlayDiamondFly(from, duration, scale, false, std::move(callback));
    case RewardType::Coin:
        return PlayCoinFly(from, duration, scale, false, std::move(callback));
    case RewardType::Live:
    case RewardType::InfiniteLive:
        return PlayLiveFly(from, duration, scale, false, std::move(callback), type == RewardType::InfiniteLive);
    case RewardType::Goods:
        return PlayGoodsFly(from, duration, scale, false, std::move(callback), id);
    case RewardType::Activity:
        return PlayActivityItemFly(from, id, duration, scale, std::move(callback));
    default:
        // A type with no fly drops the callback uncalled, so a caller that waits for it has to
        // look at the result.
        return false;
    }
}

Vec2 AnimManager::GetPetFlyTargetPos() {
    // Looks the node up again as long as none is held, so a pet room that appears later is still
    // found. Until then the target is the origin.
    if (!_petRoomTransform)
        _petRoomTransform = Scene::FindWithTag("PetHomeFlyPoint");
    return _petRoomTransform ? _petRoomTransform->Position() : Vec2(0);
}

void AnimManager::PlaySkeleton(Ref<SkeletonAnimation> skeleton, std::string anim, bool loop) {
    if (!skeleton)
        return;
    // The animation and loop flag are set first so that they are in place when Initialize runs.
    skeleton->SetStartingAnimation(std::move(anim));
    skeleton->SetStartingLoop(loop);
    skeleton->Initialize();
}

void AnimManager::PlayAnimator(Ref<Animator> animator, bool show, std::string_view animName) {
    if (!animator)
        return;
    // With show false the animator enters the animation but is held at speed 0, and it stays held
    // until something sets the speed again.
    animator->SetSpeed(show ? 1 : 0);
    animator->Play(animName);
}

void AnimManager::PlayAnimator(Ref<Node> go, bool show, std::string_view animName) {
    // If no child has an animator, the overload called here returns on the empty reference.
    if (go)
        PlayAnimator(go->GetComponentInChildren<Animator>(), show, animName);
}

// Leaves the speed alone, so an animator held by a call with show false remains held.
void AnimManager::PlayAnimator(Ref<Animator> animator, std::string_view animName) {
    if (animator)
        animator->Play(animName);
}

void AnimManager::PlayFocus(Ref<Node> trans, bool killCurrent, float originScale) {
    if (!trans)
        return;
    // Without this, a pulse still running would go on changing the scale alongside the new one.
    if (killCurrent)
        Tweens::Kill(trans);
    const Sequence pulse = Tweens::Sequence(trans);
    // Swings around originScale, not around the scale the node has now, and ends exactly on it. An
    // originScale of 2 gives 1.8, 2.2, 1.9, 2.06 and 2. The five steps take 0.75 seconds, and the
    // pause after them brings the sequence to 0.85.
    for (const float swing : {0.9f, 1.1f, 0.95f, 1.03f, 1.0f})
        pulse.Append(Tweens::Scale(trans, originScale * swing, 0.15f));
    pulse.AppendInterval(0.1f);
}

// Returns the new effect node, or an empty reference if the prefab did not load.
Ref<Node> AnimManager::PlayParticle(Ref<Node> trans, std::string_view assetName, Vec2 from, Vec2 to, float dur) {
    const Ref<Node> effect = ResourceHelper::LoadPrefab(assetName, trans);
    if (!effect)
        return {};
    const auto controller = effect->GetOrAddComponent<ParticleController>();
    // The effect outlasts its move a little: a dur of 1 stops it after 1.2 seconds. With a dur of
    // 0 or less no stop is scheduled here.
    if (dur > 0)
        controller->StopAfter(dur + 0.2f);
    // Has to come before the move, which starts from where the node is.
    effect->SetPosition(from);
    Tweens::Move(effect, to, dur);
    return effect;
}

REGISTER_COMPONENT(AnimManager);

} // namespace GameLogic
