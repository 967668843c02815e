/*
 * Drives the finger or arrow of a guide and two helpers that are attached to nodes. Positions,
 * drags and sizes act on the pointer's own node, while offsets and the jabs of `Beckoning` act on
 * the claw or arrow beneath it, so a jab can play during a drag. `RestPointer` clears what one use
 * left behind before the next. The click sender reports taps as an event, and the particle helper
 * changes sorting orders and gives them back when it is destroyed.
 */
#include "GameLogic/Guide/GuidePointer.h"

#include "GameMain/Constant.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Tween/Tweens.h"

#include <cmath>
#include <numbers>

namespace GameLogic {
namespace {

// The node waits at the start of the drag for this long while the claw presses down.
constexpr float PressSeconds = 0.667f;
constexpr float DragSeconds = 0.8f;
constexpr float ReleaseSeconds = 0.467f;
/// The arrow's picture hangs below its node's origin, where its tip is.
const Vec2 ArrowReach{0, -1};
/// A jab and a smaller one.
constexpr float Jabs = 2;

} // namespace

void Beckoning::Stop() {
    // Only running jabs have moved the pointer. Once they have ended, `_rest` may be out of date,
    // and writing it would undo a later move.
    if (_jabs.IsActive() && _pointer)
        _pointer->SetLocalPosition(_rest);
    _jabs.Kill();
}

void Beckoning::Play(Ref<Node> pointer, Vec2 reach, Owner owner) {
    // Stopping first brings the pointer back, so the rest read below is never a point in the
    // middle of a jab.
    Stop();
    if (!pointer)
        return;
    // A local position is measured in the parent's space, so the direction goes through world
    // space into that of the parent. This keeps the pointer's own turn and mirroring.
    Vec2 way = pointer->WorldMatrix().ApplyToVector(reach);
    if (const Ref<Node> parent = pointer->Parent())
        way = parent->WorldMatrix().Inverse().ApplyToVector(way);
    // A pointer scaled to nothing has no direction, and normalizing a zero vector would give no
    // usable numbers.
    if (glm::length(way) == 0)
        return;
    // Only the direction of `reach` counts. For an unturned, unscaled hand, (-34, 46) is about
    // 57.2 long and becomes about (-33.3, 45).
    way = glm::normalize(way) * JabLength;
    _pointer = pointer;
    _rest = pointer->LocalPosition();
    // The share is 0 at progress 0, 0.5 and 1, so the pointer ends at its rest. At 0.25 it is
    // about 0.87, or 48 units, and at 0.75 it is 0.5, or 28 units.
    _jabs = Tweens::Value(owner, 0.0f, 1.0f, Seconds, [pointer, rest = _rest, way](float progress) {
                // It dies away slowly at first, so that the second jab still shows.
                const float share =
                    std::sqrt(1 - progress) * std::abs(std::sin(std::numbers::pi_v<float> * Jabs * progress));
                if (pointer)
                    pointer->SetLocalPosition(rest + way * share);
            }).SetEase(Ease::Linear);
}

REGISTER_COMPONENT(GuidePointer);
REGISTER_COMPONENT(UIClickSender);
REGISTER_COMPONENT(ParticleUIOrderLayer);

void GuidePointer::Describe(Fields& fields) {
    fields("claw", _claw)("clawSpine", _clawSpine)("arrow", _arrow)("anim", _anim);
    fields("arrowClickAnimation", _arrowClickAnimation)("clawClickAnimation", _clawClickAnimation);
    fields("clawDownAnimation", _clawDownAnimation)("clawUpAnimation", _clawUpAnimation);
}

void GuidePointer::RestPointer() {
    // The jabs must end before `SetOffset` below, since ending them writes the old rest position
    // back.
    _beckoning.Stop();
    if (_anim)
        _anim->Stop();
    _fingerSeq.Kill();
    _clickObject = {};
    for (const Ref<Node>& graphic : {_claw, _arrow}) {
        if (graphic) {
            graphic->SetActive(false);
            graphic->SetLocalScale(1);
        }
    }
    SetOffset(0, 0);
    SetSize(1);
    GetNode().SetLocalRotation(0);
}

// Call `RestPointer` before changing from one type to the other, or both graphics stay visible.
void GuidePointer::SetPointerType(GuidePointerType type) {
    _pointerType = type;
    if (const Ref<Node> graphic = type == GuidePointerType::Arrow ? _arrow : _claw)
        graphic->SetActive(true);
}

void GuidePointer::SetOffset(float offsetX, float offsetY) {
    for (const Ref<Node>& graphic : {_claw, _arrow}) {
        if (graphic)
            graphic->SetAnchoredPosition({offsetX, offsetY});
    }
}

void GuidePointer::Click() {
    if (_anim)
        _anim->Stop();
    // This overrides an earlier `SetSize`, so a size of one's own has to be set after the click
    // has started.
    SetSize(1);
    if (_pointerType == GuidePointerType::Finger)
        PlayClaw(_clawClickAnimation, true);
    else if (_anim)
        _anim->Play(_arrowClickAnimation);
}

void GuidePointer::ClickWorldPosition(Vec2 worldPosition, GuidePointerType type) {
    SetPointerType(type);
    GetNode().SetPosition(worldPosition);
    Click();
}

void GuidePointer::ClickLocalPosition(Vec2 localPosition, GuidePointerType type) {
    SetPointerType(type);
    GetNode().SetAnchoredPosition(localPosition);
    Click();
}

void GuidePointer::ClickObject(Ref<Node> clickObject, GuidePointerType type) {
    SetPointerType(type);
    _clickObject = clickObject;
}

void GuidePointer::LocalMoveBetween(Vec2 from, Vec2 to, GuidePointerType type) {
    SetPointerType(type);
    GetNode().SetAnchoredPosition(from);
    // The sequence presses down only at the end of a round, for the round that follows, so the
    // first press is played here. One round takes 0.667 + 0.8 + 0.467 + 0.8 = 2.734 seconds.
    PlayClaw(_clawDownAnimation, false);
    _fingerSeq.Kill();
    _fingerSeq = Tweens::Sequence(this)
                     .AppendInterval(PressSeconds)
                     .Append(Tweens::AnchorPos(GetNode(), to, DragSeconds))
                     .AppendCallback([this] { PlayClaw(_clawUpAnimation, false, false); })
                     .AppendInterval(ReleaseSeconds)
                     .Append(Tweens::AnchorPos(GetNode(), from, DragSeconds))
                     .AppendCallback([this] { PlayClaw(_clawDownAnimation, false); })
                     .SetLoops(LoopForever);
}

bool GuidePointer::Beckon(Owner owner) {
    const bool isFinger = _pointerType == GuidePointerType::Finger;
    const Ref<Node> shown = isFinger ? _claw : _arrow;
    // A graphic that is active itself but lies under a hidden parent counts as not shown.
    if (!shown || !shown->ActiveInHierarchy())
        return false;
    _beckoning.Play(shown, isFinger ? HandReach() : ArrowReach, owner);
    return true;
}

// The release of a drag passes false for `fromSetupPose` to go on from the pressed pose; the other
// calls start from a reset skeleton.
void GuidePointer::PlayClaw(const std::string& animation, bool loop, bool fromSetupPose) {
    if (!_clawSpine)
        return;
    if (fromSetupPose)
        _clawSpine->GetSkeleton().SetToSetupPose();
    _clawSpine->SetTimeScale(1);
    _clawSpine->Play(animation, loop);
}

Ref<UIClickSender> UIClickSender::CreatSender(Node& uiObject, std::string message, std::function<void()> onClick) {
    // A node keeps a single sender, so a second call replaces message and action and a tap doesn't
    // send two events.
    const Ref<UIClickSender> sender = uiObject.GetOrAddComponent<UIClickSender>();
    sender->_message = std::move(message);
    sender->SetOnClick(std::move(onClick));
    return sender;
}

void UIClickSender::OnPointerClick(const PointerEvent&) {
    GameEvent::Send(Events::UGUIClick, _message);
    if (_onClick)
        _onClick();
}

void ParticleUIOrderLayer::ResetLightOrderLayer(int sortingOrder) {
    // The orders are recorded only while the list is empty. A renderer at 3 that is moved to 100
    // and then to 200 still has 3 on record, and `OnDestroy` puts that back.
    if (_renderers.empty()) {
        for (const Ref<Renderer> particles : GetComponentsInChildren<ParticleSystem>(Inactive::Include))
            _renderers.emplace_back(particles, particles->SortingOrder());
    }
    for (const auto& [renderer, before] : _renderers) {
        if (renderer)
            renderer->SetSortingOrder(sortingOrder);
    }
}

void ParticleUIOrderLayer::OnDestroy() {
    for (const auto& [renderer, before] : _renderers) {
        if (renderer)
            renderer->SetSortingOrder(before);
    }
}

} // namespace GameLogic
