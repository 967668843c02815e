#pragma once

// The parts of the season pass screen: a level's row, the endless box, the time left, the two bubbles, the month
// countdown of the season notice, and two indicators and a dialog that belong to the same set.

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Task.h"
#include "Platform/Core/Timer.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
class Animator;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class PassRewardItem;
class RewardTemplate;
class UILevelPassRewardItem;
class UIRewardBase;

/// What a row's taps ask of the screen.
class IPassRewardListener {
public:
    virtual ~IPassRewardListener() = default;
    virtual void FreeInfoClicked(PassRewardItem& row) = 0;
    virtual void FreeRewardClicked(PassRewardItem& row) = 0;
    virtual void VipInfoClicked(PassRewardItem& row) = 0;
    virtual void VipRewardClicked(PassRewardItem& row) = 0;
};

/// What the endless box's taps ask of the screen.
class IPassBottomListener {
public:
    virtual ~IPassBottomListener() = default;
    virtual void OnLoopClaim() = 0;
    /// `position` is the box's, in the world.
    virtual void OnLoopInfo(Vec2 position) = 0;
};

/// Runs its callback and destroys its node once the skeleton on it, or under it, has played its animation through. An
/// effect without a skeleton goes at once.
class SpineController : public Component {
public:
    void SetCallback(std::function<void()> callback) { _callback = std::move(callback); }

private:
    void OnStart() override;
    void Finish();

    std::function<void()> _callback;
    bool _done = false;
};

/// One level of the season pass: the free and ad rewards on the left, the level on the line in the middle, the VIP
/// reward on the right. It reads the pass state each time it refreshes.
class PassRewardItem : public Component {
public:
    IPassRewardListener* Listener = nullptr;

    int Data() const { return _data; }
    /// Names the row's node after the level.
    void SetDataProvider(int level, bool doRefresh);
    /// The arguments are the caller's, and the row reads the state instead.
    void RefreshView(int currentLevel = 0, float scaleVerticleDur = 0);
    void SetRewards();
    void RefreshFree();
    void RefreshVip();
    /// Whether the first VIP goods of the level is a box; `boxId` is that goods, or 0 without VIP goods.
    bool IsVipBoxLevel(int& boxId) const;
    /// Moves the cells' rewards and buttons into the cells, so that a highlighted cell carries them.
    void SetGuideStruct();

    void OnFreeClaimClicked();
    void OnVipClaimClicked();
    void OnFreeInfoClicked();
    void OnVipInfoClicked();

    // The line of the level being worked towards.
    void PlayLine(std::string_view name, bool loop);
    void PlayIdleLine();
    void PlayShowLine();
    void PlayHideLine();
    void HideLine();

    void PlayLevelOn(float dur);
    /// Opens the VIP lock, then refreshes.
    void PlayUnlock();

    Ref<Node> LeftBack() const { return _leftBack; }
    Ref<Node> RightBack() const { return _rightBack; }
    Ref<Node> LineHolder() const { return _lineSelBottom; }

    /// Fields: LinePrefab, LockPrefab, Star, TxtLevelGreen, LeftBack, RightBack, LeftGoodsIcon, LineSelBottom,
    /// freeItems, RightReward, GreenImg, LeftGray, RightGray, LeftGou, RightGou, RightLock, LeftClaim, LeftAdsClaim,
    /// RightClaim, AdsRewardLock, progressBg1, progressBg2.
    void Describe(Fields& fields) override;

private:
    void OnDestroy() override;
    static void SetReward(const std::vector<RewardItem>& list, const std::vector<Ref<UILevelPassRewardItem>>& cells);

    TemplateRef _linePrefab;
    TemplateRef _lockPrefab;
    Ref<Node> _star;
    Ref<Text> _txtLevelGreen;
    Ref<Node> _leftBack;
    Ref<Node> _rightBack;
    Ref<Image> _leftGoodsIcon;
    Ref<Node> _lineSelBottom;
    std::vector<Ref<UILevelPassRewardItem>> _freeItems;
    Ref<RewardTemplate> _rightReward;
    Ref<Image> _greenImg;
    Ref<Node> _leftGray, _rightGray;
    Ref<Node> _leftGou, _rightGou;
    Ref<Node> _rightLock;
    Ref<Node> _leftClaim;
    Ref<Node> _leftAdsClaim;
    Ref<Node> _rightClaim;
    Ref<Node> _adsRewardLock;
    Ref<Node> _progressBg1, _progressBg2;

    int _data = 0;
    Timer _lineTimer;
};

/// The endless levels' box at the end of the list: how many rewards wait, and the button that claims them all.
class PassBox : public Component {
public:
    IPassBottomListener* Listener = nullptr;

    void RefreshView();
    void OnClaimClicked();
    void OnInfoClicked();

    /// Fields: NumRoot, TxtNum, BtnClaim, BoxRoot, BoxLight, boxTitleRect.
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<Node> _numRoot;
    Ref<Text> _txtNum;
    Ref<Node> _btnClaim;
    Ref<Node> _boxRoot;
    Ref<Image> _boxLight;
    Ref<Node> _boxTitleRect;
};

/// The season's time left, once a second while shown; the callback runs once when it has run out.
class PassTimer : public Component {
public:
    void SetFinishedCallback(std::function<void()> callback) { _callback = std::move(callback); }
    void DoTimer();

    /// Fields: m_TxtTimer.
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { _repeat.Cancel(); }
    void OnDestroy() override;
    void OnFinished();

    std::function<void()> _callback;
    Ref<Text> _txtTimer;
    Timer _repeat;
};

/// The text bubble of the list: why a reward cannot be claimed yet. It points left or right of its target.
class PassTips : public Component {
public:
    void Show();
    void Hide();
    void HideImmediate();
    /// Replaces a coming hide by one after `delay` seconds.
    void LazyHide(float delay);

    void ShowTextAt(std::string_view text, bool left, Ref<Node> target, float showTime);
    void ShowBubbleAt(std::string_view text, bool left, Ref<Node> target, float showTime);
    /// The reward is not shown.
    void ShowBubbleAt(std::string_view text, bool left, Ref<Node> target, float showTime, const Reward* reward);
    /// At a point of the screen, 100 above it.
    void ShowTextAt(std::string_view text, bool left, Vec2 screenPosition, float showTime);
    void RefreshReward(const Reward* reward);

    bool IsShown() const;

    /// Fields: Back, tipObj, rewardObj, Txt, rewardUIs.
    void Describe(Fields& fields) override;

private:
    void OnDestroy() override { _hide.Cancel(); }
    void Mirror(bool left);

    Ref<Node> _back;
    Ref<Node> _tipObj;
    Ref<Node> _rewardObj;
    Ref<Text> _txt;
    std::vector<Ref<UIRewardBase>> _rewardUIs;
    Timer _hide;
};

/// Counts down to the start of the next month, and runs its end action each time it gets there.
class TimeDown : public Component {
public:
    std::function<void()> OnTimeDownEnd;

    int64_t Time() const { return _time; }
    void StartTimer(int64_t seconds, std::function<void()> onEnd = {});
    virtual void StopTimer();
    virtual void RefreshCountDownText();

    /// Fields: timeDownText.
    void Describe(Fields& fields) override;

private:
    Ref<Text> _timeDownText;
    int64_t _time = 0;
    Timer _timer;
};

/// The pass's key counter that lights up when keys arrive; nothing starts it yet.
class PassKey : public Component {
public:
    void PlayKeyChange(int from);
    void StopFly();
    void RefreshView() {}
    void PlayProgress() {}
    void OneProgressTweenComplete() {}
    void KeyChangedHandler() {}
    void AddEvents() {}
    void RemoveEvents() {}

    /// Fields: animator, KeyFlyTarget.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;
    void OnDestroy() override { StopFly(); }
    Task<> DoKeyChange();

    Ref<Animator> _animator;
    Ref<Node> _keyFlyTarget;
    Coroutine _sequence;
};

/// The same for a prop's keys, with the three entrances it stands among; nothing starts it yet.
class PropKey : public Component {
public:
    void OnEnter() { GetNode().SetActive(false); }
    void RefreshView();
    void PlayKeyChange(int from, bool isGold);
    void StopFly();
    void KeyChangedHandler() {}
    void AddEvents() {}
    void RemoveEvents() {}
    void OnFly() {}

    /// Fields: animator, fashionShowEntrance, favorEntrance, settingEntrance.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override { GetNode().SetActive(false); }
    void OnDestroy() override { StopFly(); }
    Task<> DoKeyChange();

    Ref<Animator> _animator;
    Ref<Node> _fashionShowEntrance;
    Ref<Node> _favorEntrance;
    Ref<Node> _settingEntrance;
    Coroutine _sequence;
};

/// Form 842: a notice of a new frame, which both its buttons close.
class PassNewFrame : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickOkBtn() { CloseWithSound(); }
    void Describe(Fields& fields) override;
};

} // namespace GameLogic
