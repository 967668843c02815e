#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/TbHumanAcc.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "GameProto/GenConfig/TbHumanSkin.h"
#include "Platform/Core/OrderedMap.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

#include <map>

namespace Platform {
class SkeletonAnimation;
struct TrackEntry;
class Skin;
} // namespace Platform

namespace GameLogic {

/// Where the mission panel shows a task of the character. Only its place is used; the mount itself is hidden.
class HumanTaskMount : public Component {
public:
    /// The task's cost goes on the left of the point.
    bool isLeft = false;
    std::string m_Comment;

    /// Fields: isLeft, comment.
    void Describe(Fields& fields) override;
};

/// Where the dressing screen shows the button of an accessory type.
class HumanAccMount : public Component {
public:
    std::string m_Comment;

    /// Field: comment.
    void Describe(Fields& fields) override;
};

/// A skin of a put-on that is kept off the character until its animation starts.
struct WaitAttachSkin {
    float WaitTime = 0; ///< seconds that the put-on animation takes
    const DRHumanSkin* HumanSkin = nullptr;
    int AnimationTrack = 0; ///< the accessory type's value
};

/// The character on its model template: what it wears, as skins of one skeleton, and how it moves. Rows come from
/// `TbHumanModel`, `TbHumanAcc` and `TbHumanSkin`; the save is read only in `Init`. Track 0 holds the idle, each
/// accessory type puts on on the track of its value, and effects of the character itself play from track 100.
class HumanRender : public Component {
public:
    static constexpr std::string_view DefaultIdleAnimName = "idle";
    static constexpr std::string_view ChangeSuffix = "_change";

    // Set on the model template.
    int humanId = 0;
    Ref<Node> Face, Hair, Trunk, Eye, Ear, Neck, Foot;
    Ref<SkeletonAnimation> skeletonAnimation;

    /// Builds the character from its rows and, with `readSaveData`, from what the player's save holds. Once, right
    /// after the model is made.
    void Init(bool readSaveData);

    /// Shows the skins of what is worn, later skins over earlier ones; `needIdleAnim` also makes the idle loop.
    void Render(bool needIdleAnim);
    void ShowCurrentRender() { Render(true); }
    /// The model's default look, without changing what is worn: the next `Render` shows that again.
    void ShowDefaultRender();

    /// False, changing nothing, for an accessory that is not this character's.
    bool AddAccessory(int accessoryId, bool needRender);
    /// False when nothing of the type is worn.
    bool RemoveAccessory(EHumanAccessoryType accType, bool needRender);
    /// Wears exactly these, the later of one type winning. False, changing nothing, when one is not this character's.
    bool CoverAccessory(const std::vector<int>& accessories, bool needRender);
    /// Puts the accessory on with its put-on animations, one skin after another; `onFinished` runs when the last has
    /// played, or at once when there is nothing to play.
    void SelectAccessory(int accessoryId, std::function<void()> onFinished);

    /// Null for a blank name (nothing is called) or one that the skeleton lacks (`onFinished` is called at once).
    /// Otherwise `onFinished` runs at the first completion of that animation on any track, replacing a callback
    /// waiting for the same name.
    TrackEntry* PlayAnimation(std::string_view animationName, int trackIndex, bool loop, bool needClear,
                              std::function<void()> onFinished);
    /// Plays `animName` + "_change" on track 0 once.
    TrackEntry* PlayChangeAnimation(std::string_view animName, std::function<void()> onFinished);
    /// Starts the idle loop; goes on from where it is when it was only stopped.
    void TryPlayIdleAnimation();
    /// Lets the idle play to the end of its cycle and hold.
    void StopIdleAnimation();
    /// The saved special idle (with `readSaveData`, and only for the player's current character), else that of a worn
    /// accessory of type None, else unchanged.
    void CheckIdleAnimName(bool readSaveData);
    /// That of the first accessory of type None among them, else the current one.
    std::string GetIdleAnimName(const std::vector<int>& accIds) const;
    /// The seconds that the skeleton's animation takes; 0 for one that it lacks.
    float GetAnimationDuration(std::string_view animationName) const;

    /// Null without one of the name.
    Ref<HumanTaskMount> GetTaskMount(const std::string& mountName) const;
    Ref<HumanAccMount> GetAccMount(const std::string& mountName) const;
    /// "face", "hair", "trunk", "eye", "ear", "neck", "foot" in any case; otherwise the skeleton's own node.
    Ref<Node> GetPositionTransform(std::string_view position) const;

    /// Frees what it made and destroys the model.
    void Release();

    /// Packs the current skin's pictures onto one texture of its own.
    void OptimizeSkin();
    /// Repacking is left off: the skins' sprites share atlases already.
    void TryOptimizeSkin() {}
    /// Fills unset references from the model's nodes by their names.
    void RefreshInspector();

    const std::string& IdleAnimName() const { return _idleAnimName; }
    const GameConfig::DRHumanModel* DRHumanModel() const { return _drHumanModel; }
    const std::map<int, const DRHumanAcc*>& DRHumanAccData() const { return _drHumanAccData; }
    const std::map<int, std::vector<const DRHumanSkin*>>& DRHumanSkinData() const { return _drHumanSkinData; }
    /// What is worn, by type, in the order the types came in.
    const OrderedMap<EHumanAccessoryType, int>& Accessories() const { return _accessories; }
    const std::vector<WaitAttachSkin>& WaitAttachSkins() const { return _waitAttachSkins; }
    /// The factor by which the task mounts are scaled on a screen this wide for its height.
    static float TaskMountScale(float aspect);

    /// Fields: humanId, Face, Hair, Trunk, Eye, Ear, Neck, Foot, skeletonAnimation.
    void Describe(Fields& fields) override;

protected:
    void OnDestroy() override;

private:
    void OnAnimationComplete(const TrackEntry& entry);
    /// The combined skin of these accessories' skin rows, in order; `skipHeld` leaves out those waiting to be put on.
    std::shared_ptr<Skin> BuildSkin(std::string name, const std::vector<int>& accIds, bool skipHeld) const;
    void ShowSkin(std::shared_ptr<Skin> skin);
    std::vector<int> WornIds() const;
    Task<> UseWaitAttachSkin();

    std::string _idleAnimName{DefaultIdleAnimName};
    const GameConfig::DRHumanModel* _drHumanModel = nullptr;
    std::map<int, const DRHumanAcc*> _drHumanAccData;
    std::map<int, std::vector<const DRHumanSkin*>> _drHumanSkinData;
    OrderedMap<EHumanAccessoryType, int> _accessories;
    std::map<std::string, std::function<void()>, std::less<>> _onAnimationFinished;
    std::map<std::string, Ref<HumanTaskMount>> _taskMounts;
    std::map<std::string, Ref<HumanAccMount>> _accMounts;
    std::vector<WaitAttachSkin> _waitAttachSkins;
    Coroutine _putOn;
    std::shared_ptr<Skin> _runtimeSkin;
    TexturePtr _runtimeAtlas;
    bool _listening = false;
    bool _released = false;
};

} // namespace GameLogic
