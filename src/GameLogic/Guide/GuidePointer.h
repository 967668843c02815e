#pragma once

#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"
#include "Platform/Ui/EventSystem.h"

namespace Platform {
class Animator;
class Renderer;
class SkeletonAnimation;
} // namespace Platform

// What a guide attaches to the node that it teaches.
namespace GameLogic {

/// The sign of a tap that a guide's cover kept from what lies beneath: the pointer jabs twice the way it points,
/// quicker and further than its own tapping, so that the tap reads "not here: there". A tap during the jabs starts
/// them again from the same rest.
class Beckoning {
public:
    /// How far a jab reaches at most, in the pointer's parent's units.
    static constexpr float JabLength = 56;
    /// Long enough to be seen at a glance, as a control's nod.
    static constexpr float Seconds = 0.5f;

    /// Moves `pointer` along `reach`, the way it points in its own space; a mirrored or turned pointer jabs its own
    /// way. The jabs end with `owner`.
    void Play(Ref<Node> pointer, Vec2 reach, Owner owner);
    /// Puts the pointer back at its rest at once.
    void Stop();
    bool IsPlaying() const { return _jabs.IsActive(); }

private:
    Tween _jabs;
    Ref<Node> _pointer;
    Vec2 _rest{0};
};

/// A finger or an arrow. One whose template lacks either shows nothing for that type.
class GuidePointer : public Component {
public:
    /// Stops and hides both, and undoes offset, size and rotation.
    void RestPointer();
    /// Shows that one; the other stays as it was.
    void SetPointerType(GuidePointerType type);
    void SetOffset(float offsetX, float offsetY);
    void SetSize(float size) { GetNode().SetLocalScale(size); }

    /// Taps again and again, at unit size.
    void Click();
    void ClickWorldPosition(Vec2 worldPosition, GuidePointerType type);
    void ClickLocalPosition(Vec2 localPosition, GuidePointerType type);
    /// Only remembers the node.
    void ClickObject(Ref<Node> clickObject, GuidePointerType type);
    /// Drags between two anchored positions, again and again.
    void LocalMoveBetween(Vec2 from, Vec2 to, GuidePointerType type);
    /// The finger or arrow that shows jabs towards what it points at (`Beckoning`); returns whether one showed.
    bool Beckon(Owner owner);

    /// The way the guide's hand points, in its own space: from its wrist, where its tapping starts, to the fingertip
    /// at its origin.
    static Vec2 HandReach() { return {-34, 46}; }

    void Describe(Fields& fields) override;

private:
    void PlayClaw(const std::string& animation, bool loop, bool fromSetupPose = true);

    Ref<Node> _claw;
    Ref<SkeletonAnimation> _clawSpine;
    Ref<Node> _arrow;
    Ref<Animator> _anim;
    std::string _arrowClickAnimation;
    std::string _clawClickAnimation;
    std::string _clawDownAnimation;
    std::string _clawUpAnimation;

    Ref<Node> _clickObject;
    GuidePointerType _pointerType = GuidePointerType::Finger;
    Sequence _fingerSeq;
    Beckoning _beckoning;
};

/// Sends `Events::UGUIClick` when its node is tapped, after the node's own handlers.
class UIClickSender : public Component, public IPointerClickHandler {
public:
    /// Takes over a sender that the node has already. `onClick` runs after the event, and may be empty.
    static Ref<UIClickSender> CreatSender(Node& uiObject, std::string message, std::function<void()> onClick);
    void SetOnClick(std::function<void()> onClick) { _onClick = std::move(onClick); }

    void OnPointerClick(const PointerEvent& event) override;

private:
    std::string _message;
    std::function<void()> _onClick;
};

/// Sorts the particles of its subtree elsewhere for as long as it exists.
class ParticleUIOrderLayer : public Component {
public:
    void ResetLightOrderLayer(int sortingOrder);

protected:
    void OnDestroy() override;

private:
    /// With their orders from before.
    std::vector<std::pair<Ref<Renderer>, int>> _renderers;
};

} // namespace GameLogic
