/*
 * Implements small, largely independent behaviours for effect templates: they end an effect, dress
 * it in the sprites of some goods, fly a picture, fit a node to the screen, report a stopped
 * particle system or scroll a texture. The longest sequence is that of `HeartFly`: a caller sets
 * the ends with `SetPosition` before `PlayFlyAnimation`, as the coroutine reads the start point
 * before it waits.
 */
#include "GameLogic/Anim/EffectComponents.h"

#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {
namespace {

void ShowOnAll(const std::vector<Ref<SpriteRenderer>>& renderers, const SpritePtr& sprite) {
    // A sprite that did not load leaves the template's own in place.
    if (!sprite)
        return;
    for (const Ref<SpriteRenderer>& renderer : renderers)
        renderer->SetSprite(sprite);
}

} // namespace

void RemovableEffect::Remove() {
    GetNode().Destroy();
    // The exchange empties the field before the call, so a second `Remove` finds nothing to run,
    // even one made from within the callback.
    if (const auto callback = std::exchange(_callback, {}))
        callback();
}

void ManJiWuPin::Describe(Fields& fields) {
    fields("Lights", _lights)("Stars", _stars);
}

void ManJiWuPin::SetDataProvider(int goodsId) {
    if (const DRGoods* goods = TableMgr::Table().TbGoods().GetOrDefault(goodsId)) {
        ShowOnAll(_lights, ResourceHelper::LoadSprite(goods->Atlas, "guangzhu"));
        ShowOnAll(_stars, ResourceHelper::LoadSprite(goods->Atlas, "glow001"));
    }
}

void HeartFly::Describe(Fields& fields) {
    fields("spriteObj", _spriteObj)("effectSkeleton", _effectSkeleton)("moveTrans", _moveTrans);
    fields("startPoint", _startPoint)("endPoint", _endPoint);
    fields("delayFlyTime", _delayFlyTime)("flyTime", _flyTime)("flyEase", _flyEase);
}

void HeartFly::SetPosition(Vec2 startWorldPos, Vec2 endWorldPos) {
    _startPoint->SetPosition(startWorldPos);
    _endPoint->SetPosition(endWorldPos);
}

void HeartFly::PlayFlyAnimation(std::function<void()> onFinish) {
    Coroutine::Start(this, Fly(std::move(onFinish)));
}

Task<> HeartFly::Fly(std::function<void()> onFinish) {
    // A tween left from an earlier flight would go on moving the node against the new one.
    Tweens::Kill(_moveTrans);
    _moveTrans->SetPosition(_startPoint->Position());
    if (_delayFlyTime > 0)
        co_await Delay(_delayFlyTime);
    // The end point is read only now, so moving it during the delay still redirects the flight.
    co_await Tweens::Move(_moveTrans, _endPoint->Position(), _flyTime).SetEase(_flyEase);

    SoundHelper::PlayAudioCoinsGain();
    _spriteObj->SetActive(false);
    _effectSkeleton->GetNode().SetActive(true);
    co_await Delay(_effectSkeleton->Play("animation"));
    GetNode().Destroy();
    if (onFinish)
        onFinish();
}

void UISkeletonScaler::Describe(Fields& fields) {
    fields("fitX", _fitX)("fitY", _fitY)("resolutionX", _resolution.x)("resolutionY", _resolution.y);
}

void UISkeletonScaler::OnEnable() {
    const Vec2 ratio = GameModule::UI().InstanceRoot().Size() / _resolution;
    // Over the default 1080 by 1920, a root of 1080 by 2400 gives (1, 1.25): that with both axes
    // fitted, 1 for both axes with only X, 1.25 with only Y.
    GetNode().SetLocalScale(_fitX == _fitY ? ratio : Vec2(_fitX ? ratio.x : ratio.y));
}

void ParticleAnimationHandle::OnStart() {
    GetComponent<ParticleSystem>()->Stopped.Connect(this, [this] {
        // Read at the moment of stopping, so it can be set after the start; the local copy stays
        // whole if the callback replaces the field.
        if (const auto completion = ParticlePlayCompletion)
            completion();
    });
}

void Kelmar_Uv_Aniamtion::Describe(Fields& fields) {
    fields("x1speed", _speed.x)("y1speed", _speed.y);
}

void Kelmar_Uv_Aniamtion::Update() {
    _offset += _speed * Time::FixedDelta;
    GetComponent<Renderer>()->OwnMaterial().textureOffset = _offset;
}

void NewBehaviourScript::OnAwake() {
    GetComponent<ParticleSystem>()->Stop();
}

REGISTER_COMPONENT(GoodsEffectBase);
REGISTER_COMPONENT(ManJiWuPin);
REGISTER_COMPONENT(HeartFly);
REGISTER_COMPONENT(MagicDropFly);
REGISTER_COMPONENT(DepositLight);
REGISTER_COMPONENT(UISkeletonScaler);
REGISTER_COMPONENT(ParticleAnimationHandle);
REGISTER_COMPONENT(Kelmar_Uv_Aniamtion);
REGISTER_COMPONENT(NewBehaviourScript);

} // namespace GameLogic
