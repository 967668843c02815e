#pragma once

#include "Platform/Animation/Keyframes.h"
#include "Platform/Render/Sprite.h"

#include <map>
#include <memory>
#include <optional>

namespace Platform {

/// A picture that a slot can show, placed in its bone's space. To show another picture in the same place, copy the
/// attachment and change `sprite`.
struct Attachment {
    SpritePtr sprite;
    Vec2 offset; ///< of the sprite's pivot
    float rotation = 0;
    Vec2 scale{1, 1};
    std::optional<Vec2> size; ///< the sprite's own unless set
    Color color{1, 1, 1, 1};
};

/// Attachments by slot and name. A slot asks the skeleton's skin first, then the default skin.
class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    const Attachment* GetAttachment(int slotIndex, const std::string& name) const;
    void SetAttachment(int slotIndex, const std::string& name, Attachment attachment);
    void RemoveAttachment(int slotIndex, const std::string& name);
    /// Takes in all of `other`; where both have an attachment, that of `other` wins.
    void AddSkin(const Skin& other);
    void Clear() { _attachments.clear(); }

    using AttachmentMap = std::map<std::pair<int, std::string>, Attachment>;
    const AttachmentMap& Attachments() const { return _attachments; }

private:
    std::string _name;
    AttachmentMap _attachments;
};

using SkinPtr = std::shared_ptr<Skin>;

/// A bone's place in its parent, in design pixels and degrees.
struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float alpha = 1; ///< multiplies everything on and below the bone
    float along = 0; ///< how far along its path the bone is, if it has one
};

struct SlotPose {
    Color color{1, 1, 1, 1};
    std::string attachment; ///< the name to look up in the skins
};

struct SkeletonPose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
};

struct BoneData {
    std::string name;
    int parent = -1; ///< always an earlier bone
    /// Start, control and end bone of a curve that takes the place of the parent's origin; all earlier bones.
    std::optional<std::array<int, 3>> path;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int order = 0; ///< higher is in front; equals are drawn as they were declared
    bool additive = false;
};

/// One named movement of a skeleton.
struct SkeletonClip {
    struct BoneKeys {
        size_t bone = 0;
        Curve move, rotation, scale, alpha, along;
        float moveTurn = 0; ///< degrees by which `move` is turned
    };

    struct SlotKeys {
        size_t slot = 0;
        Curve color, alpha;
        NameKeys attachment;
    };

    std::string name;
    float duration = 0;
    std::vector<BoneKeys> bones;
    std::vector<SlotKeys> slots;
    NameKeys events;

    /// Both touch only what this clip has keys for.
    void Apply(float time, const SkeletonPose& setup, SkeletonPose& pose) const;
    void Revert(const SkeletonPose& setup, SkeletonPose& pose) const;
};

/// A skeleton as its file describes it (docs/ANIMATION.md), shared by all who show it. A change to its skins or its
/// setup pose is seen by them all.
struct SkeletonData {
    /// The skeleton of `Animations/<name>.xml`, read once. Throws, with file and line, when it is missing or faulty.
    static std::shared_ptr<SkeletonData> Load(std::string_view name);

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<size_t> drawOrder; ///< slot indices, back to front
    SkeletonPose setup;
    std::vector<SkinPtr> skins; ///< the first is "default"
    std::vector<SkeletonClip> animations;
    float defaultMix = 0; ///< seconds over which an animation takes over from the one before it on its track

    /// -1 when there is none.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    /// Null when there is none.
    SkinPtr FindSkin(std::string_view skinName) const;
    const SkeletonClip* FindAnimation(std::string_view animationName) const;
    /// The sprites that its skins hold, by name and once each, for decoding them before it is shown.
    std::vector<std::string> SpriteNames() const;
};

using SkeletonDataPtr = std::shared_ptr<SkeletonData>;

template <>
struct FieldCodec<SkeletonDataPtr> {
    static void Read(SkeletonDataPtr& value, std::string_view text, const FieldContext&);
};

} // namespace Platform
