#pragma once

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/Reward/HeldInFlight.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Animator;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class ProgressBar;

/// A task's marker: it follows its mount on the character or in the house, with the task's icon and coin cost. The
/// character's and the house's markers differ only in where they find the mount.
class UIMissionItem : public Component {
public:
    using ClickAction = std::function<void(UIMissionItem&)>;

    void SetDataProvider(const DRDressTask* task, ClickAction clickCallBack);
    /// Places the marker over its mount, as the dress camera sees it, but never under the panel's bands.
    void UpdateFollowPoint();
    /// The heights, in the parent's units, that the bands take at its top and bottom.
    void KeepClearOfBands(float top, float bottom) {
        _clearTop = top;
        _clearBottom = bottom;
    }
    void ShowFinger();
    void HideLightEffect();
    /// The glow draws with the form.
    void ResetLightOrderLayer(int orderLayer);
    void PlayEnterAnim();
    /// Runs `action` once the exit has played.
    void PlayExitAnim(std::function<void()> action);
    void PlayDingAnim();

    const DRDressTask* GetData() const { return _data; }
    Ref<Node> GetCostIconTrans() const { return _costTrans; }
    /// The player has the coins; goods are not asked.
    bool CanFinish() const { return _canFinish; }

    /// Fields: the layout objects, and the method OnClickBtn.
    void Describe(Fields& fields) override;

protected:
    /// Finds the task's mount and follows it; the base finds none.
    virtual void RefreshView() {}
    /// Follows `mount` with the task's icon, and its cost on the side that the mount names.
    void Follow(Ref<Node> mount, bool isLeft);
    void Update() override { UpdateFollowPoint(); }
    void OnDestroy() override { _follower.Reset(); }

private:
    Task<> ExitCo(std::function<void()> action);
    /// Shows the cost on the side that the mount names, or on the other when only that one stays within `area`, for
    /// a marker at `x` in its parent.
    void ShowCostInside(float x, const Rect& area);
    void OnClickBtn();

    Ref<Image> _iconImage;
    Ref<Node> _leftCost;
    Ref<Text> _leftText;
    Ref<Node> _rightCost;
    Ref<Text> _rightText;
    Ref<Node> _dir;
    Ref<Node> _costTrans;
    Ref<Node> _lightEffect;
    Ref<Node> _finger;
    Ref<Animator> _animator;

    bool _canFinish = false;
    bool _costOnLeft = false;
    float _clearTop = 0;
    float _clearBottom = 0;
    const DRDressTask* _data = nullptr;
    CameraHelper::SceneFollower _follower;
    ClickAction _clickEvent;
};

/// A character task's marker, on a mount of the character.
class HumanMissionItem : public UIMissionItem {
protected:
    void RefreshView() override;
};

/// A house task's marker, on a mount in the house.
class HouseMissionItem : public UIMissionItem {
protected:
    void RefreshView() override;
};

/// Form 404: the open tasks of the chapter as markers over the home scene, the player's coins and the chapter's
/// progress. A marker's tap pays and opens the dressing screen of its task.
class UIMissionPanel : public UGuiForm {
public:
    void OnClickGetCallBack(UIMissionItem& item);
    void PlayShowAnim();
    void KillTween() { _sequence.Kill(); }
    /// The dressing screen has played the task: it is sent.
    static void OnTaskEndAnimFinished(const DRDressTask& task, int selectAccId);

    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void RefreshView();
    void RefreshCoin();
    void ShowFinger();
    void ShowCoinNotEnough(int goodsId, int goodsCnt, int needCoin);
    void DoTask(UIMissionItem& item);
    void OnClickCloseBtn();
    void OnClickHumanDressBtn();
    void OnClickHouseDressBtn();

    Ref<Node> _top;
    Ref<Node> _bottom;
    Ref<Platform::CanvasGroup> _bottomCanvasGroup;
    Ref<Text> _coinText;
    Ref<Node> _coinImg;
    Ref<ProgressBar> _progressBar;
    Ref<Node> _humanDressBtn;
    Ref<Node> _houseDressBtn;
    Ref<Node> _missionRoot;
    Ref<Node> _animMask;
    Ref<UIMissionItem> _humanMission;
    Ref<UIMissionItem> _houseMission;

    std::vector<Ref<UIMissionItem>> _missionItems;
    /// The coins that a dialog above holds back until its flight lands, as the top bar does.
    HeldInFlight _heldCoins{RewardType::Coin};
    Platform::Sequence _sequence;
    Platform::Sequence _dingSequence;
};

} // namespace GameLogic
