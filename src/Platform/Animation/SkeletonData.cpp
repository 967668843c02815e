/*
 * Looks up parts of a skeleton by name, keeps the attachments of skins and writes clips into
 * poses. `Apply` and `Revert` share one function, which takes the time as optional. Values are
 * worked out from the setup pose and not from the current one, so applying a clip repeatedly does
 * not add up.
 */
#include "Platform/Animation/SkeletonData.h"

#include <algorithm>

namespace Platform {
namespace {

template <class Item>
int IndexByName(const std::vector<Item>& items, std::string_view name) {
    const auto found = std::ranges::find(items, name, &Item::name);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

/// Without a time, keyed properties get their setup values.
void Pose(const SkeletonClip& clip, std::optional<float> time, const SkeletonPose& setup, SkeletonPose& pose) {
    // Keys combine with the setup pose in different ways: movement and rotation are added, scale
    // is multiplied, alpha and `along` replace. With a setup rotation of 30, scale of 2 and alpha
    // of 0.5, keys of 45, 1.5 and 0.8 give 75, 3 and 0.8. Properties without keys are not touched,
    // so what others wrote there stays.
    for (const SkeletonClip::BoneKeys& keys : clip.bones) {
        const BonePose& rest = setup.bones[keys.bone];
        BonePose& bone = pose.bones[keys.bone];
        // `moveTurn` turns only the keyed offset, not the setup position.
        if (!keys.move.IsEmpty())
            bone.position = rest.position + (time ? Rotated(keys.move.PairAt(*time), keys.moveTurn) : Vec2());
        if (!keys.rotation.IsEmpty())
            bone.rotation = rest.rotation + (time ? keys.rotation.NumberAt(*time) : 0);
        if (!keys.scale.IsEmpty())
            bone.scale = time ? rest.scale * keys.scale.PairAt(*time) : rest.scale;
        if (!keys.alpha.IsEmpty())
            bone.alpha = time ? keys.alpha.NumberAt(*time) : rest.alpha;
        if (!keys.along.IsEmpty())
            bone.along = time ? keys.along.NumberAt(*time) : rest.along;
    }
    for (const SkeletonClip::SlotKeys& keys : clip.slots) {
        const SlotPose& rest = setup.slots[keys.slot];
        SlotPose& slot = pose.slots[keys.slot];
        if (!keys.color.IsEmpty())
            slot.color = time ? keys.color.ColorAt(*time) : rest.color;
        // Has to follow the colour, which writes its own alpha and would otherwise overwrite this
        // one.
        if (!keys.alpha.IsEmpty())
            slot.color.a = time ? keys.alpha.NumberAt(*time) : rest.color.a;
        if (!keys.attachment.IsEmpty()) {
            // When the keys give no name for this time, the setup attachment is used.
            const std::string* keyed = time ? keys.attachment.At(*time) : nullptr;
            slot.attachment = keyed ? *keyed : rest.attachment;
        }
    }
}

} // namespace

const Attachment* Skin::GetAttachment(int slotIndex, const std::string& name) const {
    // The pointer leads into the map: adding other attachments leaves it valid, removing this one
    // does not.
    const auto found = _attachments.find({slotIndex, name});
    return found == _attachments.end() ? nullptr : &found->second;
}

void Skin::SetAttachment(int slotIndex, const std::string& name, Attachment attachment) {
    _attachments.insert_or_assign({slotIndex, name}, std::move(attachment));
}

void Skin::RemoveAttachment(int slotIndex, const std::string& name) {
    _attachments.erase({slotIndex, name});
}

void Skin::AddSkin(const Skin& other) {
    // The attachments are copied, so later changes to `other` do not carry over.
    for (const auto& [key, attachment] : other._attachments)
        _attachments.insert_or_assign(key, attachment);
}

void SkeletonClip::Apply(float time, const SkeletonPose& setup, SkeletonPose& pose) const {
    Pose(*this, time, setup, pose);
}

void SkeletonClip::Revert(const SkeletonPose& setup, SkeletonPose& pose) const {
    Pose(*this, std::nullopt, setup, pose);
}

int SkeletonData::FindBone(std::string_view boneName) const {
    return IndexByName(bones, boneName);
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    return IndexByName(slots, slotName);
}

SkinPtr SkeletonData::FindSkin(std::string_view skinName) const {
    const auto found = std::ranges::find(skins, skinName, &Skin::Name);
    return found == skins.end() ? nullptr : *found;
}

const SkeletonClip* SkeletonData::FindAnimation(std::string_view animationName) const {
    const int index = IndexByName(animations, animationName);
    // Points into the vector, so it holds only while `animations` does not change.
    return index < 0 ? nullptr : &animations[static_cast<size_t>(index)];
}

std::vector<std::string> SkeletonData::SpriteNames() const {
    std::vector<std::string> names;
    for (const SkinPtr& skin : skins) {
        for (const auto& [key, attachment] : skin->Attachments()) {
            if (attachment.sprite && !attachment.sprite->name.empty())
                names.push_back(attachment.sprite->name);
        }
    }
    // `unique` removes only neighbours that are equal, so the names are sorted first: b, a, b
    // becomes a, b, b and then a, b.
    std::ranges::sort(names);
    names.erase(std::ranges::unique(names).begin(), names.end());
    return names;
}

} // namespace Platform
