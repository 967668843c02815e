/*
 * Wraps a skeletal animation in calls that do nothing when the skeleton, its data or the named
 * clip is absent. Most ways to start a clip meet in PlayFrom, which differs by how much of the
 * previous animation it clears; CrossFade goes to the animation state directly. The second half
 * swaps single pictures: an attachment is copied from a template skin, given a new sprite and worn
 * through a separate skin.
 */
#include "GameLogic/Anim/SkeletonWrappers.h"

#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"

namespace GameLogic {

void SkeletonWrapper::Describe(Fields& fields) {
    fields("animationName", _animationName);
}

// A skeleton without data counts as none, so callers need only one null test before they use its
// state.
Ref<SkeletonAnimation> SkeletonWrapper::Animation() const {
    const auto skeleton = GetComponent<SkeletonAnimation>();
    return skeleton && skeleton->Data() ? skeleton : nullptr;
}

// An unknown clip name gives null here, which leaves the current animation running undisturbed.
Ref<SkeletonAnimation> SkeletonWrapper::Having(std::string_view animation) const {
    const auto skeleton = Animation();
    return skeleton && skeleton->Data()->FindAnimation(animation) ? skeleton : nullptr;
}

void SkeletonWrapper::SetInitAnimName(const std::string& animName) {
    if (!animName.empty())
        _animationName = animName;
}

float SkeletonWrapper::PlayFrom(Start start, std::string_view name, bool loop, float timeScale) {
    const auto skeleton = Having(name);
    if (!skeleton)
        return 0;
    // Clearing the track leaves the new clip nothing to mix from, so it cuts in at once.
    if (start != Start::Blend)
        skeleton->State().ClearTrack(0);
    if (start == Start::FromSetupPose)
        skeleton->GetSkeleton().SetToSetupPose();
    skeleton->SetFrozen(false);
    skeleton->SetStartingLoop(loop);
    skeleton->SetTimeScale(timeScale);
    const float seconds = skeleton->Play(name, loop);
    // Poses the skeleton now instead of at its next update, which matters most for ResetAnim: its
    // time scale is 0, yet the first frame must show.
    skeleton->State().Apply(skeleton->GetSkeleton());
    return seconds;
}

// Starts the clip and holds it at time 0. A later SetTimeScale lets it run on from there.
void SkeletonWrapper::ResetAnim() {
    PlayFrom(Start::Cut, _animationName, false, 0);
}

void SkeletonWrapper::ClearAnim() {
    const auto skeleton = Animation();
    if (!skeleton)
        return;
    skeleton->State().ClearTracks();
    skeleton->GetSkeleton().SetToSetupPose();
    skeleton->SetFrozen(false);
    skeleton->SetStartingLoop(false);
    skeleton->SetTimeScale(0);
}

// A speed of 0 or less becomes 0.1, so the clip still moves forward and reaches its end.
float SkeletonWrapper::PlayWithSpeed(float animSpeed) {
    return PlayFrom(Start::Cut, _animationName, false, animSpeed > 0 ? animSpeed : 0.1f);
}

// Leaves the time scale alone. After ResetAnim or ClearAnim that is 0, and the new clip stands
// still until SetTimeScale raises it.
void SkeletonWrapper::CrossFade(std::string_view animName, bool isLoop, float blendDuration) {
    if (const auto skeleton = Having(animName))
        skeleton->State().SetAnimation(0, animName, isLoop).mixDuration = blendDuration;
}

void SkeletonWrapper::SetTimeScale(float scale) {
    if (const auto skeleton = Animation())
        skeleton->SetTimeScale(scale);
}

void SkeletonWrapper::SetSkin(std::string_view skinName) {
    const auto skeleton = Animation();
    if (!skeleton || skinName.empty())
        return;
    skeleton->GetSkeleton().SetSkin(skinName);
    // Makes the slots take their attachments from the new skin, while the bones keep their pose.
    skeleton->GetSkeleton().SetSlotsToSetupPose();
}

// Returns a changed copy, so the template skin keeps its own picture. The result is empty when the
// skin or the attachment is not found.
std::optional<Attachment> GenerateAttachmentFromEquipAsset(const SkeletonData& data, SpritePtr sprite, int slotIndex,
                                                           std::string_view templateSkinName,
                                                           const std::string& templateAttachmentName) {
    const SkinPtr skin = data.FindSkin(templateSkinName);
    const Attachment* model = skin ? skin->GetAttachment(slotIndex, templateAttachmentName) : nullptr;
    if (!model)
        return std::nullopt;
    Attachment copy = *model;
    copy.sprite = std::move(sprite);
    // The size belonged to the template's picture and would otherwise be imposed on the new
    // sprite.
    copy.size.reset();
    return copy;
}

void ChangeSkinTool::Describe(Fields& fields) {
    fields("skeletonAnimation", _skeletonAnimation)("slotName", _slotName)("skinName", _skinName);
}

// `_slotName` serves both as the slot and as the attachment's name in the template skin, so the
// two must match in the skeleton data. On failure the picture shown before stays.
void ChangeSkinTool::ChangeImage(SpritePtr sprite) {
    if (!_skeletonAnimation || !_skeletonAnimation->Data())
        return;
    Skeleton& skeleton = _skeletonAnimation->GetSkeleton();
    const int slot = skeleton.Data().FindSlot(_slotName);
    const auto attachment = GenerateAttachmentFromEquipAsset(skeleton.Data(), sprite, slot, _skinName, _slotName);
    if (!sprite || !attachment)
        return Log::Error("{} cannot show the sprite in slot {} of skin {}", DebugName(), _slotName, _skinName);
    // Made once and reused, so a later sprite replaces the earlier one under the same slot and
    // name.
    if (!_equipsSkin)
        _equipsSkin = std::make_shared<Skin>(_skinName);
    _equipsSkin->SetAttachment(slot, _slotName, *attachment);
    skeleton.SetSkin(_equipsSkin);
    skeleton.SetSlotsToSetupPose();
    _skeletonAnimation->State().Apply(skeleton);
}

REGISTER_COMPONENT(UISkeletonAnimation);
REGISTER_COMPONENT(TDSkeletonAnimation);
REGISTER_COMPONENT(RendererSkeletonAnimation);
REGISTER_COMPONENT(ChangeSkinTool);

} // namespace GameLogic
