#pragma once

// The components of a skeletal fly effect.

#include "GameLogic/Anim/EffectComponents.h"

namespace Platform {
class Image;
}

namespace GameLogic {

/// Bends the path of the effect on its node, and removes the effect when its skeleton, unless that loops, has played.
/// The path is three descendants that drive the bones of their names.
class SkeletonController : public RemovableEffect {
public:
    static constexpr std::string_view PathStart = "lujing_kaitou";
    static constexpr std::string_view PathMiddle = "lujing_zhongjian";
    static constexpr std::string_view PathEnd = "lujing_jiewei";

    /// Ends the path at a screen point. `isUseCurve` moves its middle a little aside, at random.
    void Play(Vec2 endScreenPos, bool isUseCurve);
    /// The same with the middle just behind the start, so that the items wind up before they leave.
    void PlayRetreatAnim(Vec2 endScreenPos);
    /// The middle of the way, moved by `offset` along its upward perpendicular. A vertical way has none.
    static Vec2 CalcControlPos(Vec2 startPos, Vec2 endPos, float offset);

    /// Each of these two ignores a value of 0 or less.
    void StopAfter(float duration);
    void SetScale(float s);
    /// Paces the effect's animations to take this long.
    void StretchTo(float seconds);

    /// An empty name leaves that part as it is.
    void PlayAnim(const std::string& skin, std::string_view anim, bool loop);
    /// Listens for the end of the animation, as waking does.
    void Init();

protected:
    void OnAwake() override { Init(); }

private:
    /// Places the end, and the middle halfway or where `bend` says, given the start and the end.
    void Aim(Vec2 endScreenPos, Vec2 (*bend)(Vec2, Vec2));

    Timer _stop;
};

/// Answers the event "HitTarget" of the skeleton at or below its node.
class SkeletonEventHandler : public Component {
public:
    void SetHitTargetAction(std::function<void()> onHitTarget) { _onHitTarget = std::move(onHitTarget); }
    void HitTarget();

    /// Field: Sound (a sound key, or empty).
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    std::string _sound;
    std::function<void()> _onHitTarget;
};

/// The picture that an effect carries. It hides when there is no such icon.
class UIMainBagFlyItem : public Component {
public:
    void SetDataProvider(int goodsId);
    void SetFeatureUnlock(int level);

    /// Field: iconImage.
    void Describe(Fields& fields) override;

private:
    Ref<Image> _iconImage;
};

} // namespace GameLogic
