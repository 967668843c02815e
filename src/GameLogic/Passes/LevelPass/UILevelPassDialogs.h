#pragma once

// The small forms of the level pass: the pay-track offer, its rules, the reveal of the pay track, the choice between a
// free reward and the same with an ad's, and the level-up tip. The season pass opens the choice too.

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Task.h"

namespace Platform {
class Button;
class ParticleSystem;
class ScrollRect;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;

struct UILevelPassActiveData {
    /// Runs once the pay track has been unlocked and its reveal has closed.
    std::function<void()> OnPaySuccess;
    static UILevelPassActiveData Create(std::function<void()> onPaySuccess) { return {std::move(onPaySuccess)}; }
};

struct UILevelPassRewardData {
    std::function<void()> OnCloseAction;
    static UILevelPassRewardData Create(std::function<void()> onCloseAction) { return {std::move(onCloseAction)}; }
};

struct UILevelPassFreeSelectionData {
    std::function<void()> OnSelectFree;
    /// Runs after the ad has rewarded.
    std::function<void()> OnSelectAds;
    /// The free reward's items, then the ad reward's.
    std::vector<RewardItem> RewardItems;
    static UILevelPassFreeSelectionData Create(std::vector<RewardItem> rewardItems, std::function<void()> onSelectFree,
                                               std::function<void()> onSelectAds) {
        return {std::move(onSelectFree), std::move(onSelectAds), std::move(rewardItems)};
    }
};

/// Form 162: the pay rewards that the pay track would give at once, and all of them. There are no payments, so its
/// buy button only says so.
class UILevelPassActive : public BaseDialog {
public:
    void RefreshView();
    void OnClickActiveBtn();
    void OnClickCloseBtn();
    /// The offer's price, as its button shows it.
    static std::string PriceText();

    /// Fields: rewardFontSize, rewardFontColor, totalContent, curLvContent, totalScrollRect, curLvScrollRect,
    /// levelText, priceText.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void OnStatistics();

    int _rewardFontSize = 40;
    Color _rewardFontColor{0, 0, 0, 1};
    Ref<Node> _totalContent;
    Ref<Node> _curLvContent;
    Ref<ScrollRect> _totalScrollRect;
    Ref<ScrollRect> _curLvScrollRect;
    Ref<Text> _levelText;
    Ref<Text> _priceText;
    PerOpening<std::optional<UILevelPassActiveData>> _data{this, Forgotten::AtClose};
};

/// Form 163: the rules.
class UILevelPassTip : public BaseDialog {
public:
    void OnClickCloseBtn();
    /// Fields: closeBtn.
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;

private:
    Ref<Button> _closeBtn;
};

/// Form 164: the reveal of the pay track. Continue is refused while it plays, and its hint nods at a tap then.
class UILevelPassReward : public UGuiForm {
public:
    void RefreshView();
    void OnClickContinueBtn();
    bool IsBreakClick() const { return *_isBreakClick; }

    /// Fields: spineAnimation, particleObj, continueBtn, continueHint.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Task<> DoAnim();

    Ref<SkeletonAnimation> _spineAnimation;
    Ref<Node> _particleObj;
    Ref<Button> _continueBtn;
    Ref<Node> _continueHint;
    PerOpening<std::optional<UILevelPassRewardData>> _data{this, Forgotten::AtClose};
    PerOpening<bool> _isBreakClick{this, Forgotten::AtClose};
    /// Belongs to the opening, and ends with it.
    Coroutine _reveal;
};

/// Form 165: a free reward alone, or after an ad together with its ad reward.
class UILevelPassFreeSelection : public BaseDialog {
public:
    void RefreshView();
    void OnClickFreeBtn();
    void OnClickAdsBtn();

    /// Fields: FreeRewardIcon, AdsRewardIcon.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<UIRewardBase> _freeRewardIcon;
    Ref<UIRewardBase> _adsRewardIcon;
    PerOpening<std::optional<UILevelPassFreeSelectionData>> _data{this};
};

/// Form 168: a tip whose only behaviour is its close button.
class UILevelUpTip : public BaseDialog {
public:
    void OnClickCloseBtn();
    void Describe(Fields& fields) override;
};

} // namespace GameLogic
