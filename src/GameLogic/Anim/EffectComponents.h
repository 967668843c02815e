#pragma once

// Small behaviours that effect templates offer to whoever shows them.

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Ease.h"

namespace Platform {
class SkeletonAnimation;
class SpriteRenderer;
} // namespace Platform

namespace GameLogic {

/// The end of a fly effect: `Remove` destroys its node and then runs the callback, once.
class RemovableEffect : public Component {
public:
    /// Runs in `Remove`, and not when the effect is destroyed otherwise.
    void SetCallback(std::function<void()> callback) { _callback = std::move(callback); }
    void Remove();

private:
    std::function<void()> _callback;
};

/// An effect that takes its looks from a goods row.
class GoodsEffectBase : public Component {
public:
    virtual void SetDataProvider(int goodsId) {}
};

/// Beams and glows in the sprites "guangzhu" and "glow001" of the goods' atlas, as far as it has them.
class ManJiWuPin : public GoodsEffectBase {
public:
    void SetDataProvider(int goodsId) override;

    /// Fields: Lights, Stars.
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<SpriteRenderer>> _lights;
    std::vector<Ref<SpriteRenderer>> _stars;
};

/// A picture that waits, flies from one point of the world to another and bursts; then its node is destroyed.
/// Destroying it earlier ends the flight without the callback.
class HeartFly : public Component {
public:
    void SetPosition(Vec2 startWorldPos, Vec2 endWorldPos);
    void PlayFlyAnimation(std::function<void()> onFinish);

    /// Fields: spriteObj, effectSkeleton, startPoint, endPoint, moveTrans, delayFlyTime, flyTime, flyEase.
    void Describe(Fields& fields) override;

private:
    Task<> Fly(std::function<void()> onFinish);

    Ref<Node> _spriteObj;
    Ref<SkeletonAnimation> _effectSkeleton;
    Ref<Node> _startPoint;
    Ref<Node> _endPoint;
    Ref<Node> _moveTrans;
    float _delayFlyTime = 0.7f;
    float _flyTime = 2;
    Ease _flyEase = Ease::Linear;
};

class MagicDropFly : public HeartFly {};

/// Marks the light of a deposit.
class DepositLight : public Component {};

/// Scales its node by the UI root's size over the size that it was authored for. With only one axis fitted, that
/// axis's ratio holds for both.
class UISkeletonScaler : public Component {
public:
    /// Fields: fitX, fitY, resolutionX, resolutionY.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    bool _fitX = true;
    bool _fitY = true;
    Vec2 _resolution{1080, 1920};
};

/// Tells when the particle system of its node has stopped.
class ParticleAnimationHandle : public Component {
public:
    std::function<void()> ParticlePlayCompletion;

protected:
    void OnStart() override;
};

/// Scrolls the texture of its node's renderer, by a fixed step each frame.
class Kelmar_Uv_Aniamtion : public Component {
public:
    /// Fields: x1speed, y1speed.
    void Describe(Fields& fields) override;

private:
    void Update() override;

    Vec2 _speed{0};
    Vec2 _offset{0};
};

/// Keeps the particle system of its node from starting by itself.
class NewBehaviourScript : public Component {
protected:
    void OnAwake() override;
};

} // namespace GameLogic
