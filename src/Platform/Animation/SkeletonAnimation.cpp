/*
 * Plays a skeleton on its node and ties other nodes to its bones. The skeleton is made on first
 * use, or afresh by `Initialize`. `LateUpdate` moves the tracks on and writes them into the pose,
 * which `Paint` turns into sprites from back to front. Bone links look up the nearest skeleton at
 * or above them: a driver pins a bone to its node, a follower copies a bone's place to its node.
 */
#include "Platform/Animation/SkeletonAnimation.h"

#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"

namespace Platform {

REGISTER_COMPONENT(SkeletonAnimation);
REGISTER_COMPONENT(BoneDriver);
REGISTER_COMPONENT(BoneFollower);

void SkeletonAnimation::Describe(Fields& fields) {
    EffectRenderer::Describe(fields);
    fields("skeleton", _data)("skin", _initialSkin)("animation", _startingAnimation)("loop", _startingLoop);
    fields("timeScale", _timeScale)("color", _color)("idleLoops", _idleLoops);
}

void SkeletonAnimation::SetData(SkeletonDataPtr data) {
    _data = std::move(data);
    // The old names go first, since `Initialize` throws for a name that the new data lacks.
    _initialSkin.clear();
    _startingAnimation.clear();
    Initialize();
}

void SkeletonAnimation::Initialize() {
    _state.Reset(_data);
    _skeleton.reset();
    if (!_data)
        return;
    _skeleton.emplace(_data);
    if (!_initialSkin.empty())
        _skeleton->SetSkin(_initialSkin);
    if (!_startingAnimation.empty())
        _state.SetAnimation(0, _startingAnimation, _startingLoop);
    _state.Apply(*_skeleton);
}

void SkeletonAnimation::InitializeOnce() {
    if (!_skeleton)
        Initialize();
}

Skeleton& SkeletonAnimation::GetSkeleton() {
    InitializeOnce();
    if (!_skeleton)
        throw Error("{} has no skeleton data", DebugName());
    return *_skeleton;
}

AnimationState& SkeletonAnimation::State() {
    InitializeOnce();
    return _state;
}

float SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    if (!_data || !_data->FindAnimation(animation))
        return 0;
    State().SetAnimation(track, animation, loop);
    return Duration(animation);
}

float SkeletonAnimation::Duration(std::string_view animation) const {
    const SkeletonClip* clip = _data ? _data->FindAnimation(animation) : nullptr;
    if (!clip)
        return 0;
    // At a scale of 2 a clip of 3 seconds takes 1.5; a scale of 0 or less gives the unscaled
    // length instead of dividing.
    return _timeScale > 0 ? clip->duration / _timeScale : clip->duration;
}

void SkeletonAnimation::Advance(float seconds) {
    if (_frozen)
        return;
    // Listeners run inside `Update`, so tracks that they change already count in the pose applied
    // next.
    State().Update(seconds * _timeScale);
    if (_skeleton)
        _state.Apply(*_skeleton);
}

void SkeletonAnimation::OnEnable() {
    Advance(0);
}

void SkeletonAnimation::LateUpdate() {
    Advance(Time::Delta());
    if (!_frozen && _timeScale > 0 && _skeleton && !_state.OnlyIdleLoops(_idleLoops))
        Pace::KeepFullRate();
}

void SkeletonAnimation::Paint(SpritePainter& painter) {
    if (!_skeleton)
        return;
    const std::vector<Skeleton::Placement>& bones = _skeleton->PlaceBones();
    for (const size_t index : _data->drawOrder) {
        const Attachment* attachment = _skeleton->AttachmentOf(index);
        if (!attachment || !attachment->sprite)
            continue;
        const SlotData& slot = _data->slots[index];
        const Skeleton::Placement& bone = bones[slot.bone];
        // The bone's alpha, with its parents' counted in, is multiplied in last: a colour with
        // alpha 0.8 on a bone at 0.5 is drawn at 0.4.
        const Color color = _color * _skeleton->Pose().slots[index].color * attachment->color;
        painter.Add(*attachment->sprite,
                    bone.transform * Affine2::From(attachment->offset, attachment->rotation, attachment->scale),
                    attachment->size.value_or(attachment->sprite->size), color.WithAlpha(color.a * bone.alpha),
                    slot.additive);
    }
}

void BoneLink::Describe(Fields& fields) {
    fields("bone", _bone);
}

std::optional<BoneLink::Link> BoneLink::Resolve() {
    const Ref<SkeletonAnimation> owner = GetComponentInParent<SkeletonAnimation>();
    if (!owner || !owner->Data())
        return std::nullopt;
    const std::string& name = _bone.empty() ? GetNode().Name() : _bone;
    const int bone = owner->Data()->FindBone(name);
    if (bone >= 0)
        return Link{owner->GetSkeleton(), static_cast<size_t>(bone), owner->PixelsToWorld()};
    // An inactive link gives nothing instead of throwing, so `OnDisable` can still call this when
    // the bone is missing. Disabling before the throw keeps `LateUpdate` from raising the same
    // error every frame.
    if (!IsActiveAndEnabled())
        return std::nullopt;
    SetEnabled(false);
    throw Error("The skeleton {} has no bone {}", owner->Data()->name, name);
}

void BoneDriver::LateUpdate() {
    if (const auto link = Resolve())
        link->skeleton.PinBone(link->bone, link->skeletonToWorld.Inverse().Apply(GetNode().Position()));
}

void BoneDriver::OnDisable() {
    // Without this the bone would stay at the last point it was given.
    if (const auto link = Resolve())
        link->skeleton.PinBone(link->bone, std::nullopt);
}

void BoneFollower::LateUpdate() {
    if (const auto link = Resolve()) {
        const Affine2 toWorld = link->skeletonToWorld * link->skeleton.PlaceBones()[link->bone].transform;
        GetNode().SetPosition(toWorld.origin);
        // The angle comes from the x axis alone; the bone's scale does not reach the node.
        GetNode().SetRotation(AngleOf(toWorld.xAxis));
    }
}

} // namespace Platform
