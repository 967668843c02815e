#pragma once

// One row of the level pass: its reward cells, its claim buttons and its animations. The season pass shows its rewards
// with the same cell.

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Reward/RewardFlights.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;

/// One reward of a pass: the kit's reward cell, with a glow that plays while the reward can be claimed.
class UILevelPassRewardItem : public Component {
public:
    void SetDataProvider(const RewardItem& itemData);
    void SetVisible(bool isVisible);
    bool IsVisible() const { return _isVisible; }
    const std::optional<RewardItem>& Data() const { return _data; }
    /// Only a visible cell glows.
    void PlayLightEffect();
    void StopEffect();
    /// Coins, diamonds and lives fly to the top bar, whose item is lifted to `uiOrder` meanwhile; other goods stay.
    void FlyReward(int uiOrder);
    void Dispose();

    /// Fields: lightAnim, reward (the cell, with the icon, rarity and count), levelObj, levelText.
    void Describe(Fields& fields) override;

protected:
    /// A pass closed while a reward flies lowers the top bar all the same.
    void OnDisable() override { _flights.Lower(); }

private:
    Ref<SkeletonAnimation> _lightAnim;
    Ref<UIRewardBase> _reward;
    Ref<Node> _levelObj;
    Ref<Text> _levelText;
    bool _isVisible = true;
    std::optional<RewardItem> _data;
    RewardFlights _flights{this};
};

/// The row's progress line, the glow of its level node and the lock of its pay side. Every tween is linear.
class UILevelPassItemAnimMgr : public Component {
public:
    void Init();
    /// Each gives the seconds that the animation takes, 0 without its object.
    float PlayLineStart();
    float PlayLineIdle();
    float PlayLineEnd();
    void HideLineEff();
    float PlayUnlockAnim();
    void PlayUnlockIdleAnim();
    bool IsShowLine() const { return _isShowingLine; }
    /// Fills the line up to the player's level, as far as this row's part of it goes.
    Task<> PlaySliderAnim(int itemLevel);
    /// The line into the row after the player's level: the second half of the progress within that level.
    Task<> PlaySliderAnimNextLevel();
    void Dispose() { _isShowingLine = false; }

    /// Fields: levelSlider, levelSliderNext, curLevelEffObj, levelNormal, levelFinish, levelSpine, lineSpine,
    /// lockSpine, lockImage.
    void Describe(Fields& fields) override;

private:
    Tween Fill(const Ref<Image>& image, float to) const;
    void ShowReached(bool reached) const;

    Ref<Image> _levelSlider;
    Ref<Image> _levelSliderNext;
    Ref<Node> _curLevelEffObj;
    Ref<Node> _levelNormal;
    Ref<Node> _levelFinish;
    Ref<SkeletonAnimation> _levelSpine;
    Ref<SkeletonAnimation> _lineSpine;
    Ref<SkeletonAnimation> _lockSpine;
    Ref<Node> _lockImage;
    bool _isShowingLine = false;
};

/// A row of the level pass list. The list hands a row out again and again, so its buttons are bound once, in the
/// template, and read the row's data when tapped.
class UILevelPassItem : public Component {
public:
    using ClickGetAction = std::function<void(Ref<UILevelPassItem> item, LevelPassGetRewardType passType)>;

    void SetDataProvider(int dataIndex, const LevelPassRow& data, ClickGetAction clickGetAction, int totalCnt = 0);
    void SetPaySucAction(std::function<void()> action) { _onPaySucAction = std::move(action); }
    void RefreshData(const LevelPassRow& data);
    /// 0 without a row.
    int GetLevel() const { return _data ? _data->level() : 0; }
    int GetDataIndex() const { return _dataIndex; }
    const std::optional<LevelPassRow>& Data() const { return _data; }

    void RefreshView();
    void CheckVipClaim();
    void PlayFreeRewardEffect(bool isShowEffect);
    void PlayPayRewardEffect(bool isShowEffect);
    /// Flies what a claim of that type took: the first free cell, every free cell, or every pay cell.
    void FlyReward(int uiOrder, LevelPassGetRewardType passType);

    void OnClickFreeBtn();
    void OnClickPayBtn();

    // The form's animations.
    float PlayUnlockAnim();
    Task<> PlaySliderAnim();
    Task<> PlaySliderAnimNextLevel();
    float PlayLineStart();
    float PlayLineIdle();
    float PlayLineEnd();
    bool IsShowLine() const;

    Ref<Node> FreeMaskObj() const { return _freeMaskObj; }
    Ref<Node> PayMaskObj() const { return _payMaskObj; }
    const std::vector<Ref<UILevelPassRewardItem>>& FreeItems() const { return _freeItems; }
    const std::vector<Ref<UILevelPassRewardItem>>& PayItems() const { return _payItems; }

    void Dispose();

    /// Fields: animMgr, freeItems, payItems, curLevelObj, payLockObj, freeMaskObj, payMaskObj, normalLevelObj,
    /// finishLevelObj, freeRedPointObj, payRedPointObj, btmLineObj, slider, sliderNext, levelText1, levelText2,
    /// leftClaimObj, leftAdsClaimObj, rightClaimObj, adsRewardCoverObj.
    void Describe(Fields& fields) override;

private:
    void RefreshInfo();
    void RefreshRewards();
    void RefreshUIEffect();
    /// The pay side stays locked until the pay track is bought and the box has begun to open.
    static bool IsPayLocked();

    Ref<UILevelPassItemAnimMgr> _animMgr;
    std::vector<Ref<UILevelPassRewardItem>> _freeItems;
    std::vector<Ref<UILevelPassRewardItem>> _payItems;
    Ref<Node> _curLevelObj;
    Ref<Node> _payLockObj;
    Ref<Node> _freeMaskObj;
    Ref<Node> _payMaskObj;
    Ref<Node> _normalLevelObj;
    Ref<Node> _finishLevelObj;
    Ref<Node> _freeRedPointObj;
    Ref<Node> _payRedPointObj;
    Ref<Node> _btmLineObj;
    Ref<Image> _slider;
    Ref<Image> _sliderNext;
    Ref<Text> _levelText1;
    Ref<Text> _levelText2;
    Ref<Node> _leftClaimObj;
    Ref<Node> _leftAdsClaimObj;
    Ref<Node> _rightClaimObj;
    Ref<Node> _adsRewardCoverObj;

    std::optional<LevelPassRow> _data;
    int _dataIndex = 0;
    ClickGetAction _clickGetAction;
    std::function<void()> _onPaySucAction;
};

} // namespace GameLogic
