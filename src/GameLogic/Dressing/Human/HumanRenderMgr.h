#pragma once

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Dressing/Human/HumanRender.h"

namespace GameLogic {

enum class HumanCameraType { Base = 0, MakeUp = 1, Hand = 2 };

/// What a task does to the character: one of the records of `HumanActionParam`, or nothing.
using IHumanActionParam = HumanActionParam;
/// `Default` for nothing.
EHumanActionType Type(const IHumanActionParam& param);

/// The close-up views of one character, on the root of the template named by its model row's `CameraName`. Each is a
/// node with a `VirtualCamera`; turning one on makes the dress camera's rig blend to it, turning both off back to the
/// whole room.
class HumanVcamGroup : public Component {
public:
    Ref<Node> makeUpCam;
    Ref<Node> handCam;

    /// Both off; gives the dress camera its rig if it has none.
    void Init();
    /// Destroys the group.
    void Release();
    /// The close-ups frame the character wherever the house has put it.
    void Follow(Ref<Node> target);

    const std::string& AssetName() const { return _assetName; }

    /// Fields: makeUpCam, handCam.
    void Describe(Fields& fields) override;

private:
    std::string _assetName;
};

/// Owns the character of the home scene: makes the model of the current chapter with its camera group, decides
/// whether it shows, keeps it on the house's role point, chooses the camera and plays a dress task's action on it.
class HumanRenderMgr : public Component {
public:
    using ActionCallback = std::function<void(bool)>;
    using TaskFinished = std::function<void(const DRDressTask&, bool)>;

    static constexpr float CoverEffectSeconds = 1.5f;
    /// Effects of the character itself play on this track plus their id.
    static constexpr int EffectTrackBase = 100;

    /// The manager of the loaded scene, or none.
    static Ref<HumanRenderMgr> Instance();

    /// Set in the scene: the parent of the model, whose activity is the character's visibility.
    Ref<Node> renderRoot;

    Ref<GameLogic::HumanRender> HumanRender() const { return _humanRender; }
    Ref<GameLogic::HumanVcamGroup> HumanVcamGroup() const { return _humanVcamGroup; }
    HumanCameraType CameraType() const { return _cameraType; }
    const DRDressTask* CurrentTask() const { return _currentTask; }

    /// `RefreshHumanRender`, then the base camera.
    void InitBeautyRender();
    /// The character of the current chapter (chapter 1 before the second).
    void RefreshHumanRender();
    void ShowHumanRender(int chapterId);
    /// Makes that character's render unless it is shown already.
    void Render(int humanId);
    void ReleaseHumanRender();
    /// Shows or hides the model itself, whatever `UpdateHumanModelVisible` decided.
    void SetRenderVisible(bool isVisible);

    void UpdateHumanModelVisible(bool doFade);
    /// When the last chapter's tasks are all done, or the save says that the model shows.
    bool GetHumanModelVisible() const;
    bool HumanModelStateIsShow() const;

    void UseBaseCam();
    void UseMakeUpCam();
    void UseHandCam();

    /// Follows the point at once, and whenever `FollowRolePoint` is called.
    void SetFollowPoint(Ref<Node> followPoint);
    /// Moves the character to the point's x when the point has moved.
    void FollowRolePoint();

    /// Only checks that there is a render: repacking skins is left off.
    void OptimizeRender();

    /// The effect's object, or none when it is an animation of the character or nothing could be made. `callback` runs
    /// when the effect has played, or at once when there is nothing to wait for.
    Ref<Node> CreateEffect(int effectId, std::function<void()> callback);

    /// Plays the task's action after `lazyDelta` seconds; `onFinished` gets the task and true when it has played.
    /// A task without an action never calls back.
    void DoTask(const DRDressTask& task, TaskFinished onFinished, float lazyDelta);

    // The steps of an action, in order.
    Task<> ExcuteTask(const DRDressTask* task, ActionCallback callack, float lazyDelta);
    void ExcuteAction(const IHumanActionParam& param, ActionCallback callack);
    void ExcuteActionClean(const HumanCleanParam& p);
    void ExcuteActionReplace(const HumanReplaceParam& p);
    /// Empty: the dressing screen plays a choice itself.
    void ExcuteActionSelect(const HumanSelectParam& p) {}
    void ExcuteActionAnimation(const HumanAnimationParam& p);
    void ExcuteActionCover(const HumanCoverParam& p);
    Task<> CoverHumanAccessory(std::vector<int> accIds);
    void StartEffectPlayFinished();
    void EndEffectPlayFinished();

    /// Fields: renderRoot.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    Ref<GameLogic::HumanRender> _humanRender;
    Ref<GameLogic::HumanVcamGroup> _humanVcamGroup;
    HumanCameraType _cameraType = HumanCameraType::Base;
    Ref<Node> _renderFollowPoint;
    Vec2 _renderLastPos;
    ActionCallback _excuteActionCallback;
    const DRDressTask* _currentTask = nullptr;
};

} // namespace GameLogic
