#pragma once

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameProto/GenConfig/TbDressHouse.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Task.h"

#include <functional>
#include <map>

// The house of a chapter: one skeleton whose look is the union of one skin per furniture type. A furniture's clips are
// named after its skin ("sofa_old/update", "sofa_old/idle", "sofa_old/fadein") and play on the track whose number is
// its type; the sparkle of a type ("bling/sofa") plays on that number plus 100.

namespace GameLogic {

/// A node of the house that carries one furniture type's picture: the bone of the same name, unless `bone` says
/// otherwise, is scaled with the node, so that hiding the node hides what the skeleton draws there.
class FurnitureSlot final : public BoneLink {
public:
    EFurnitureType furnitureType = EFurnitureType::Default;

    /// To a thousandth of the scale the node had when it was created; the furniture stays enabled.
    void HideFurniture();
    void ShowFurniture();
    bool IsHidden() const;

    /// Fields: furnitureType, and those of BoneLink.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void LateUpdate() override;

    Vec2 _scale{1, 1};
};

/// Where a house task's bubble stands; the node's name is the task's mount name. Hidden: only its place is used.
class HouseTaskMount final : public Component {
public:
    /// The bubble's cost label goes on its left.
    bool isLeft = false;
    /// For whoever draws the house.
    std::string m_Comment;

    /// Fields: isLeft, comment.
    void Describe(Fields& fields) override;
};

/// While a furniture of `replaceType` is swapped in with its animation, the slots of `hideList` are hidden; they fade
/// back in afterwards.
struct FurnitureHideConfig {
    EFurnitureType replaceType = EFurnitureType::Default;
    std::vector<EFurnitureType> hideList;

    void Describe(Fields& fields) { fields("replaceType", replaceType)("hideList", hideList); }
};

/// One step of the chapter's reveal: after `waitTime` seconds these types change from the house's first look to the
/// present one.
struct HouseRevealConfig {
    float waitTime = 0;
    std::vector<EFurnitureType> furniture;

    void Describe(Fields& fields) { fields("waitTime", waitTime)("furniture", furniture); }
};

/// The animated swap in progress.
struct EditFurniture {
    bool Add = false; ///< false: a furniture goes out
    bool NeedBling = false;
    const DRDressFurniture* Furniture = nullptr;
    std::function<void()> OnFinished;
    std::vector<EFurnitureType> HideList;
};

/// The component on a house model. The house manager creates the model and calls `Init` at once; `Release` destroys it.
class HouseRender final : public Component {
public:
    static constexpr std::string_view IdleSuffix = "/idle";
    static constexpr std::string_view UpdateSuffix = "/update";
    static constexpr std::string_view FadeSuffix = "/fadein";
    static constexpr std::string_view BlingSuffix = "bling/";
    /// The track of a type's sparkle is the type's value plus this.
    static constexpr int BlingTrackOffset = 100;

    // Set in the model.
    Ref<Node> LeftPoint;  ///< the house's left edge, for fitting it to the screen and bounding the drag
    Ref<Node> RightPoint; ///< its right edge
    Ref<Node> RolePoint;  ///< where the character stands
    Ref<Node> EffectRoot; ///< parent of the furnitures' effects
    int houseId = 0;      ///< the `DRDressHouse` row shown; never changed by code
    Ref<SkeletonAnimation> skeletonAnimation;
    std::vector<EFurnitureType> idleAnimConfigs; ///< the types whose furniture loops an idle
    std::vector<FurnitureHideConfig> hideConfigs;
    std::vector<HouseRevealConfig> revealConfigs;

    // Read in `Init`.
    const DRDressHouse* DRHouseData = nullptr;
    std::map<int, const DRDressFurniture*> DRFurnitureData; ///< this house's rows by id

    /// Builds the furniture set, from the save when asked and when it holds this house, else from the defaults.
    void Init(bool readSaveData);
    /// Rebuilds the combined skin from the placed furnitures and restarts their idles.
    void Render();

    /// Places a furniture in its type, replacing the one there. False, and nothing happens, when the id is no
    /// furniture of this house. With `needAnim`, `onFinished` runs when the swap has played.
    bool AddFurniture(int furnitureId, bool needAnim, bool needBling, std::function<void()> onFinished = {});
    /// False when nothing of that type is placed.
    bool RemoveFurniture(EFurnitureType furnitureType, bool needAnim, std::function<void()> onFinished = {});

    /// From the house's first look to its present one, step by step; ends showing the present look.
    Task<> PlayRevealAnimation();

    /// Null when there is none.
    Ref<FurnitureSlot> GetFurnitureSlots(EFurnitureType furnitureType) const;
    Ref<HouseTaskMount> GetTaskMount(const std::string& mountName) const;
    bool NeedPlayIdleAnimation(EFurnitureType furnitureType) const;

    /// The placed furniture of the type, 0 for none.
    int GetFurniture(EFurnitureType furnitureType) const;
    const std::map<EFurnitureType, int>& Furnitures() const { return _furnitures; }
    bool IsEditing() const { return _inEditFurniture.has_value(); }

    /// Plays a clip of the house's skeleton and gives its seconds; a blank or unknown name plays nothing and gives 0.
    float PlayAnimation(std::string_view animationName, int trackIndex, bool loop);
    float PlayIdleAnimation(std::string_view skinName, int trackIndex);
    float PlayUpdateAnimation(std::string_view skinName, int trackIndex);
    float PlayFadeInAnimation(std::string_view skinName, int trackIndex);
    float PlayBlingAnimation(EFurnitureType furnitureType);

    /// Ends an animated swap: the sparkle, then the hidden slots fading back, then `OnFinished`.
    void TryPlayFadeAndBlingInAnimation();
    /// Kept for the callers that ask; the house's skins need no repacking.
    void TryOptimizeSkin() {}

    /// Stops what plays, frees effects and sounds and destroys the model.
    void Release();

    /// The sound keys playing for the placed furnitures, with their serial ids and how many furnitures share each.
    const std::map<std::string, std::pair<int, int>>& Sounds() const { return _sounds; }
    /// The effect instances by furniture id.
    Ref<Node> GetEffect(int furnitureId) const;

    /// Fields: LeftPoint, RightPoint, RolePoint, EffectRoot, houseId, skeletonAnimation, idleAnimConfigs,
    /// hideConfigs, revealConfigs.
    void Describe(Fields& fields) override;

    static std::string BlingName(EFurnitureType furnitureType);

protected:
    void OnDestroy() override;

private:
    const DRDressFurniture* Row(int furnitureId) const;
    SkinPtr FindSkin(std::string_view name) const;
    void OnAnimationComplete(const TrackEntry& entry);
    /// `clipMissing`: the swap's clip is not in the skeleton, and the swap ends now.
    void OnAnimationComplete(const TrackEntry& entry, bool clipMissing);
    Task<> FadeAndBling();
    void StopFadeAndBling();
    void AddEffect(int furnitureId);
    void RemoveEffect(int furnitureId);
    void AddSound(int furnitureId);
    void RemoveSound(int furnitureId);
    void ShowSkins(const std::string& name, const std::vector<SkinPtr>& skins);
    void ShowRevealSkins();

    std::map<EFurnitureType, int> _furnitures;
    std::map<EFurnitureType, Ref<FurnitureSlot>> _furnitureSlots;
    std::map<std::string, Ref<HouseTaskMount>, std::less<>> _taskMounts;
    std::map<int, std::pair<Ref<Node>, std::string>> _effects;
    std::map<std::string, std::pair<int, int>> _sounds;
    std::optional<EditFurniture> _inEditFurniture;
    Coroutine _fadeAndBling;
    /// The reveal's look, one skin per type, and the types that leave it when their clip ends: those that had
    /// a first look and have nothing placed now, such as rubbish that was cleaned away.
    std::map<EFurnitureType, SkinPtr> _revealSkins;
    std::map<EFurnitureType, std::string> _revealLeaving;
    bool _released = false;
};

} // namespace GameLogic
