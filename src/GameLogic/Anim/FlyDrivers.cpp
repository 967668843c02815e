/*
 * Carries out fly requests in two ways. `SkeletonAnimDriver` sends an animated skeleton to a point
 * in screen pixels, and many of its requests only describe a `Route` that `PlayPath` carries out;
 * `ParticleAnimDriver` moves a particle effect with a tween in `Carry`. In both, the effect is
 * made under its target, so the target's origin is one end of the way and the source, converted
 * into that space, the other. The caller's callback is handed to a controller on the effect, and a
 * request without a target returns false before anything is made.
 */
#include "GameLogic/Anim/FlyDrivers.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/ParticleController.h"
#include "GameLogic/Anim/SkeletonController.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

constexpr int CoinFlyOrder = 30000;

// Lets the target's animator play at the moment the effect reports its hit; a pair lacking either
// component flies without it.
void ReactOnHit(const Node& effect, const Node& target) {
    const auto handler = effect.GetComponent<SkeletonEventHandler>();
    const auto reaction = target.GetComponent<Animator>();
    if (!handler || !reaction)
        return;
    handler->SetHitTargetAction([reaction] {
        if (reaction)
            reaction->Play();
    });
}

/// Puts the effect at one end of its way, in the target's space, and gives the other.
Vec2 PlaceAtStart(Node& effect, const FlySource& from, bool reverse) {
    // With a source at (300, -200) in the target's space, a forward fly starts there and returns
    // (0, 0); a reversed one starts at (0, 0) and returns (300, -200).
    const Vec2 source = CameraHelper::ScreenToLocal_2D(*effect.Parent(), from.ScreenPosition());
    effect.SetLocalPosition(reverse ? Vec2(0) : source);
    return reverse ? source : Vec2(0);
}

} // namespace

bool SkeletonAnimDriver::PlayPath(const Route& route, const FlySource& from, Flight flight) {
    if (!route.target)
        return false;
    Node& target = *route.target;
    if (route.locksButton)
        DisableAndLazyActiveButton(target, flight.duration);
    const Ref<Node> effect = CreateEffect(route.effect, target, flight);
    // True although nothing flies: `CreateEffect` has already run the callback, and false would
    // promise that it never runs.
    if (!effect)
        return true;
    if (route.onTop)
        NodeExtension::HighLightUI(effect, true, CoinFlyOrder);
    if (route.numbered)
        effect->SetName(fmt::format("coin_fly_{}", _coinIndex++));
    SyncLayer(effect, target.Layer());

    // Goods take precedence over a feature level; with neither above 0 the item keeps the look of
    // its template.
    if (const auto item = effect->GetComponent<UIMainBagFlyItem>()) {
        if (route.goodsId > 0)
            item->SetDataProvider(route.goodsId);
        else if (route.featureLevel > 0)
            item->SetFeatureUnlock(route.featureLevel);
    }
    // A reversed fly ends at the source, so nothing arrives that the target could react to.
    if (route.targetReacts && !flight.reverse)
        ReactOnHit(*effect, target);

    // The returned end is dropped, because the controller aims at a screen position, not in the
    // target's space.
    PlaceAtStart(*effect, from, flight.reverse);
    const Vec2 aim = flight.reverse ? from.ScreenPosition() : CameraHelper::GetScreenPosition_2D(target);
    const Ref<SkeletonController> controller = AddSkeletonController(*effect, std::move(flight));
    if (route.swingsBack)
        controller->PlayRetreatAnim(aim);
    else
        controller->Play(aim, false);
    return true;
}

Ref<SkeletonController> SkeletonAnimDriver::AddSkeletonController(Node& effect, Flight flight) {
    const auto controller = effect.GetOrAddComponent<SkeletonController>();
    // Duration and direction stop here: callers place the effect and aim it themselves, and set a
    // time limit, where one is needed, through `StopAfter`.
    controller->SetCallback(std::move(flight.callback));
    controller->SetScale(flight.scale);
    return controller;
}

bool SkeletonAnimDriver::PlayCoinFly(const FlySource& from, Flight flight) {
    const Ref<Node> icon = FindTarget(GetCoinIcon());
    // Locked here because the overload that this calls leaves the button of its target alone.
    if (icon)
        DisableAndLazyActiveButton(*icon, flight.duration);
    return PlayCoinFly(from, icon, std::move(flight));
}

bool SkeletonAnimDriver::PlayCoinFly(const FlySource& from, Ref<Node> to, Flight flight) {
    return PlayPath({.target = to,
                     .effect = GetCoinFlyPrefab,
                     .locksButton = false,
                     .targetReacts = true,
                     .numbered = true,
                     .onTop = true},
                    from, std::move(flight));
}

bool SkeletonAnimDriver::PlayLiveFly(const FlySource& from, Flight flight, bool isColorful) {
    return PlayPath({.target = FindTarget(GetLiveIcon()), .effect = GetLiveFlyPrefab(isColorful), .targetReacts = true},
                    from, std::move(flight));
}

bool SkeletonAnimDriver::PlayDiamondFly(const FlySource& from, Flight flight, Ref<Node> diaObj) {
    const Ref<Node> target = diaObj ? diaObj : FindTarget(GetDiamondIcon());
    return PlayPath({.target = target, .effect = GetDiamondFlyPrefab, .targetReacts = true}, from, std::move(flight));
}

bool SkeletonAnimDriver::PlayExpFly(const FlySource& from, Flight flight) {
    return PlayPath({.target = FindTarget(GetExpIcon()), .effect = GetExpFlyPrefab, .targetReacts = true}, from,
                    std::move(flight));
}

bool SkeletonAnimDriver::PlayGoodsFly(const FlySource& from, Flight flight, int goodsId) {
    const Ref<Node> target = FindTarget(GetPlayIcon(goodsId));
    return PlayPath({.target = target, .effect = GetGoodsFlyPrefab, .swingsBack = true, .goodsId = goodsId}, from,
                    std::move(flight));
}

bool SkeletonAnimDriver::PlayActivityItemFly(const FlySource& from, Flight flight, int goodsId) {
    const Ref<Node> target = FindTarget(GetActivityIcon(goodsId));
    // Checked before the overlay slides in: a request that returns false never runs the callback,
    // which is what slides the overlay out again.
    if (!target)
        return false;
    PlayActivityIconShowAnim(goodsId, true);
    flight.reverse = false;
    // Hides the overlay before the caller's callback runs. `CreateEffect` runs this closure too
    // when the effect fails to load, so the overlay does not stay open.
    flight.callback = [goodsId, callback = std::move(flight.callback)] {
        PlayActivityIconShowAnim(goodsId, false);
        if (callback)
            callback();
    };
    return PlayPath({.target = target, .effect = GetGoodsFlyPrefab, .swingsBack = true, .goodsId = goodsId}, from,
                    std::move(flight));
}

bool SkeletonAnimDriver::PlayFriendShipItemFly(const FlySource& from, Ref<Node> tar, Flight flight, int goodsId) {
    return PlayPath({.target = tar, .effect = GetFriendShipPrefab, .goodsId = goodsId}, from, std::move(flight));
}

bool SkeletonAnimDriver::PlayUnLockFuncFly(const FlySource& from, Ref<Node> tar, Flight flight) {
    return PlayPath({.target = tar, .effect = GetFuncFlyPrefab}, from, std::move(flight));
}

bool SkeletonAnimDriver::PlayUnLockLevelFeatureFly(const FlySource& from, Flight flight, int level) {
    const Ref<Node> target = FindTarget(GetPlayButton());
    return PlayPath({.target = target, .effect = GetGoodsFlyPrefab, .swingsBack = true, .featureLevel = level}, from,
                    std::move(flight));
}

bool SkeletonAnimDriver::PlaySeasonPassPointFly(const FlySource& from, Flight flight) {
    // Whatever the caller asks, points fly to the pass and never back from it.
    flight.reverse = false;
    return PlayPath({.target = FindTarget(GetSeasonPassPoint()), .effect = GetSeasonPassPointFlyPrefab}, from,
                    std::move(flight));
}

bool SkeletonAnimDriver::PlaySlotFly(const FlySource& from, Flight flight) {
    return PlayPath({.target = FindTarget(GetSlotIcon()), .effect = GetSlotFlyPrefab}, from, std::move(flight));
}

bool SkeletonAnimDriver::PlaySlotFly1(const FlySource& from, Flight flight) {
    return PlayPath({.target = FindTarget(GetSlotIcon()), .effect = GetSlotFlyPrefab, .numbered = true}, from,
                    std::move(flight));
}

bool SkeletonAnimDriver::PlaySlotFly2(const FlySource& from, Flight flight) {
    return PlayPath({.target = FindTarget(GetSlotIcon2()), .effect = GetSlotFlyPrefab}, from, std::move(flight));
}

bool SkeletonAnimDriver::PlayGeneralFly(GeneralFlyAnimType type, Ref<Node> to, Vec2 startPos, Flight flight) {
    if (!to)
        return false;
    std::optional<FlyEffect> effect;
    switch (type) {
    case GeneralFlyAnimType::PiggyBank:
        effect = GetDiamondFlyPrefab;
        break;
    case GeneralFlyAnimType::OrderStar:
    case GeneralFlyAnimType::LevelChestStar:
        effect = GetStarFlyePrefab;
        break;
    }
    if (!effect) {
        // A kind that this game does not know still locks the button, as one that it does would have.
        DisableAndLazyActiveButton(*to, flight.duration);
        // Not taken, so the callback does not run, though the lock above stays until its timer
        // ends.
        return false;
    }
    return PlayPath({.target = to, .effect = *effect, .targetReacts = true},
                    CameraHelper::LocalToScreen_2D(*to, startPos), std::move(flight));
}

bool SkeletonAnimDriver::PlayRewardFly(const FlySource& from, Flight flight) {
    // No tool has the id 0, so in a level this gives the storage icon, and elsewhere the play
    // button.
    const Ref<Node> target = FindTarget(GetPlayIcon(0));
    if (!target)
        return false;
    const float duration = flight.duration;
    DisableAndLazyActiveButton(*target, duration);
    const Ref<Node> effect = CreateEffect(GetGoodsFlyPrefab, target, flight);
    if (!effect)
        return true;
    // A source that is a bare point, or an element without an `Image`, leaves the effect's own
    // picture.
    const Ref<Image> sourceImage = from.Element() ? from.Element()->GetComponent<Image>() : nullptr;
    if (const auto image = effect->GetComponentInChildren<Image>(); image && sourceImage)
        image->SetSprite(sourceImage->Sprite());

    const Vec2 end = PlaceAtStart(*effect, from, flight.reverse);
    // For a duration of 1 the pop takes 0.6, the pause 0.1 and the move 0.6, so the effect arrives
    // at 1.3. In general the three add up to the duration plus 0.3.
    const float pop = 0.6f * duration, pause = 0.1f * duration, move = duration - pop - pause + 0.3f;
    // The inserted scaling starts at the duration, inside the move: for 1 second it would run from
    // 1 to 1.8, but `StopAfter` ends the fly at 1.35.
    Tweens::Sequence(effect)
        .Append(Tweens::Scale(effect, 1.5f, pop).SetEase(Ease::Linear))
        .AppendInterval(pause)
        .Append(Tweens::LocalMove(effect, end, move).SetEase(Ease::InCubic))
        .Insert(duration, Tweens::Scale(effect, 1.2f, move + 0.2f).SetEase(Ease::Linear));
    const Ref<SkeletonController> controller = AddSkeletonController(*effect, std::move(flight));
    // Left at its own pace, the effect's animation would end the fly in mid-air.
    controller->StretchTo(duration + 0.35f);
    // Leaves 0.05 seconds after the arrival at duration plus 0.3; a limit below that arrival would
    // stop the effect on its way.
    controller->StopAfter(duration + 0.35f);
    return true;
}

bool SkeletonAnimDriver::PlayStarryOrderSmileFaceFly(const FlySource& from, Flight flight) {
    const Ref<Node> target = FindTarget(GetStarryOrderEntry());
    if (!target)
        return false;
    const float duration = flight.duration;
    DisableAndLazyActiveButton(*target, duration);
    const Ref<Node> effect = CreateEffect(GetStarryOrderFaceFlyPrefab, target, flight);
    if (!effect)
        return true;
    SyncLayer(effect, target->Layer());
    AddSkeletonController(*effect, std::move(flight))->StopAfter(duration);
    // `reverse` is ignored: the effect goes from the source to the target's origin, over the same
    // time after which the controller stops it.
    Tweens::LocalMove(effect, PlaceAtStart(*effect, from, false), duration);
    return true;
}

bool ParticleAnimDriver::Carry(FlyEffect asset, const FlySource& from, Ref<Node> target, Flight flight) {
    // Unlike the skeletal driver, this one needs an element: a request from a bare point is
    // refused.
    if (!target || !from.Element())
        return false;
    const Ref<Node> effect = CreateEffect(asset, target, flight);
    if (!effect)
        return true;
    Tweens::LocalMove(effect, PlaceAtStart(*effect, from, flight.reverse), flight.duration);
    const auto controller = effect->AddComponent<ParticleController>();
    controller->SetCallback(std::move(flight.callback));
    controller->StopAfter(flight.duration);
    if (flight.scale != 0)
        controller->SetScale(flight.scale);
    return true;
}

bool ParticleAnimDriver::PlayCoinFly(const FlySource& from, Flight flight) {
    return Carry(GetCoinFlyPrefab, from, FindTarget(GetCoinIcon()), std::move(flight));
}

bool ParticleAnimDriver::PlayLiveFly(const FlySource& from, Flight flight, bool isColorful) {
    return Carry(GetLiveFlyPrefab(isColorful), from, FindTarget(GetLiveIcon()), std::move(flight));
}

bool ParticleAnimDriver::PlayDiamondFly(const FlySource& from, Flight flight, Ref<Node> diaObj) {
    return Carry(GetDiamondFlyPrefab, from, diaObj ? diaObj : FindTarget(GetDiamondIcon()), std::move(flight));
}

bool ParticleAnimDriver::PlayExpFly(const FlySource& from, Flight flight) {
    return Carry(GetExpFlyPrefab, from, FindTarget(GetExpIcon()), std::move(flight));
}

REGISTER_COMPONENT(SkeletonAnimDriver);
REGISTER_COMPONENT(ParticleAnimDriver);

} // namespace GameLogic
