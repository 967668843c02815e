#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class SkeletonAnimation;
}

namespace GameLogic {

/// A simple face on the skeleton of its node: one animation at a time, on track 0. Whatever plays gives the seconds
/// that it takes. Without a skeleton, or for a name that it lacks, nothing changes and the result is 0.
class SkeletonWrapper : public Component {
public:
    Ref<SkeletonAnimation> Animation() const;

    /// The animation that plays when none is named. An empty name is ignored.
    void SetInitAnimName(const std::string& animName);

    void Init() { ResetAnim(); }
    /// Stands still on the first frame.
    void ResetAnim();
    /// Stands still in the setup pose.
    void ClearAnim();

    /// A speed of 0 or less counts as 0.1.
    float PlayWithSpeed(float animSpeed);
    void CrossFade(std::string_view animName, bool isLoop, float blendDuration);
    void SetTimeScale(float scale);
    void SetSkin(std::string_view skinName);

    /// Field: animationName.
    void Describe(Fields& fields) override;

protected:
    enum class Start { Blend, Cut, FromSetupPose };

    float PlayFrom(Start start, std::string_view name, bool loop, float timeScale);

    std::string _animationName = "animation";

private:
    /// The skeleton, if it has this animation.
    Ref<SkeletonAnimation> Having(std::string_view animation) const;
};

/// For a skeleton under a canvas.
class UISkeletonAnimation : public SkeletonWrapper {
public:
    Ref<SkeletonAnimation> Graphic() const { return Animation(); }

    /// A template, so that a string literal is never taken for the flag.
    float Play(std::same_as<bool> auto isLoop) { return Play(_animationName, isLoop); }
    float Play(std::string_view nameText, bool isLooping = false, float timeScale = 1, bool setToSetupPose = false) {
        return PlayFrom(setToSetupPose ? Start::FromSetupPose : Start::Cut, nameText, isLooping, timeScale);
    }
};

/// For a skeleton in the scene; an animation blends out of the one before.
class TDSkeletonAnimation : public SkeletonWrapper {
public:
    float Play(std::same_as<bool> auto isLoop) { return Play(_animationName, isLoop); }
    float Play(std::string_view nameText, bool isLooping = false, float timeScale = 1) {
        return PlayFrom(Start::Blend, nameText, isLooping, timeScale);
    }
};

/// For a skeleton in the scene that always plays at its own pace.
class RendererSkeletonAnimation : public SkeletonWrapper {
public:
    float Play() { return Play(_animationName); }
    float Play(std::string_view nameText, bool isLooping = false, bool setToSetupPose = false) {
        return PlayFrom(setToSetupPose ? Start::FromSetupPose : Start::Cut, nameText, isLooping, 1);
    }
};

/// Shows any sprite in one slot of a skeleton, placed like the attachment that is named after the slot.
class ChangeSkinTool : public Component {
public:
    /// A failure is logged, and the skeleton stays as it was.
    void ChangeImage(SpritePtr sprite);

    /// Fields: skeletonAnimation, slotName, skinName (the skin that holds the attachment to go by).
    void Describe(Fields& fields) override;

private:
    Ref<SkeletonAnimation> _skeletonAnimation;
    std::string _slotName = "wool";
    std::string _skinName = "default";
    SkinPtr _equipsSkin;
};

/// A copy of a skin's attachment that shows `sprite` at its own size; nothing when there is no such attachment.
std::optional<Attachment> GenerateAttachmentFromEquipAsset(const SkeletonData& data, SpritePtr sprite, int slotIndex,
                                                           std::string_view templateSkinName,
                                                           const std::string& templateAttachmentName);

} // namespace GameLogic
