#pragma once

// The popups around the season pass: the VIP track's reward, the rules, the VIP offer and its privileges, the season
// notices, a reward holder, and the tray that receives pass points in a level.

#include "GameLogic/Anim/ActivityFlyOverlay.h"
#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Passes/SeasonPass/PassWidgets.h"

#include <queue>

namespace GameConfig {
struct DRStoreItem;
}

namespace Platform {
class Button;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;

struct UIPassRewardData {
    int VIPLevel = 0;
    std::vector<RewardItem> RewardList;
    /// Runs when the form closes.
    std::function<void()> OnCloseAction;
    static UIPassRewardData Create(std::vector<RewardItem> reward, int vipLevel, std::function<void()> onClose) {
        return {vipLevel, std::move(reward), std::move(onClose)};
    }
};

/// Form 847: the chest of the VIP track opens, its rewards show, and a tap flies them home.
class UIPassReward : public UGuiForm {
public:
    void OnClickContinueBtn();
    bool IsBreakClick() const { return _shown->isBreakClick; }
    bool IsCanClose() const { return _shown->canClose; }

    /// Fields: spineAnimation, particleObj, continueBtn, imgChestBg, txtTitle, txtContent, coinPrefab, goodsPrefab,
    /// rewardRootObj, childrenContent, continueTextObj, flyDuration, removeHighLightDelay, staticReward1.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void InitData();
    void RefreshView();
    void CreateCoinItem(RewardType type, int count);
    void CreateRewardItem(const std::vector<RewardItem>& list, const Ref<UIRewardBase>& prefab);
    Task<> DoAnim();
    void PlayItemFly();
    void OnPlayFlyEffect(RewardType type, int id, int count, Ref<Node> rect);
    void DelayRemoveHighLight();
    void DestroyItems();

    Ref<SkeletonAnimation> _spineAnimation;
    Ref<Node> _particleObj;
    Ref<Button> _continueBtn;
    Ref<Image> _imgChestBg;
    Ref<Text> _txtTitle, _txtContent;
    Ref<UIRewardBase> _coinPrefab, _goodsPrefab;
    Ref<Node> _rewardRootObj;
    Ref<Node> _childrenContent;
    Ref<Node> _continueTextObj;
    float _flyDuration = 1;
    float _removeHighLightDelay = 0.5f;
    Ref<Node> _staticReward1;

    struct Shown {
        std::optional<UIPassRewardData> data;
        bool isBreakClick = false;
        bool canClose = true;
        bool flown = false;
        std::vector<Ref<UIRewardBase>> items;
        int expCount = 0, diaCount = 0, coinCount = 0, liveCount = 0;
        std::vector<RewardItem> goodsList;
        std::vector<std::function<void()>> removeHL;
    };
    PerOpening<Shown> _shown{this};
    Coroutine _reveal;
};

/// Forms 845 and 846: the VIP track's offer, opened from the pass ("pass") or from its endless box ("endless"). There
/// are no payments, so its button shows the price and says so.
class UIPassportPromotion : public BaseDialog {
public:
    /// The pass's offer in the store, or null.
    static const GameConfig::DRStoreItem* PassPack();
    /// Its price as the buttons show it, "4.99"; empty without one.
    static std::string PriceText();

    const std::string& EnterParam() const { return _shown->enterParam; }

    virtual void RefreshView() {}
    virtual void OnClickBuyBtn();
    virtual void OnClickCloseBtn();
    void OnClickPrivacyBtn();
    void OnClickTermsBtn() {}
    void OnClickTerms2Btn() {}

    /// Fields: T_Title, T_SubTitle, T_Content, T_Desc, T_BtnText, T_liveCount, T_diamondCount.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _title, _subTitle, _content, _desc, _btnText, _liveCount, _diamondCount;
    struct Shown {
        /// Where the offer was opened from, as its purchase records it.
        std::string enterParam = "pass";
    };
    PerOpening<Shown> _shown{this};
};

/// Form 843: what the VIP track adds, three lines of the template.
class UIPassVipPrevilge : public BaseDialog {
public:
    virtual void RefreshView() {}
    virtual void OnClickCloseBtn() { CloseWithSound(); }

    /// Fields: T_PrivilegeOne, T_PrivilegeTwo, T_PrivilegeThree.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _privilegeOne, _privilegeTwo, _privilegeThree;
};

/// The notice of a new season, with the time to the next month's start.
class UIPassportStart : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickContinueBtn() { CloseWithSound(); }
    Ref<TimeDown> Countdown() const { return _timeDown; }

    /// Fields: timeDown.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClosed() override;

private:
    Ref<TimeDown> _timeDown;
};

/// Form 841: points count twice for a while.
class UIPassDoublePoints : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickContinueBtn() { CloseWithSound(); }
    void Describe(Fields& fields) override;
};

struct UIPassVipExpiredData {
    std::function<void()> onClose;
    static UIPassVipExpiredData Get(std::function<void()> action) { return {std::move(action)}; }
};

/// The VIP track of the last season has ended; the action of its data runs when it closes.
class UIPassVipExpired : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickContinueBtn() { CloseWithSound(); }
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClosed() override;

private:
    std::optional<UIPassVipExpiredData> _data;
};

/// Holds a reward until it is shown; only `OnRewardClose` closes it.
class UIPassRedeem : public BaseDialog {
public:
    const std::optional<Reward>& RewardBody() const { return _reward; }
    void ShowReward() { _reward.reset(); }
    void OnRewardClose() { Close(); }
    void OnClickCloseBtn();
    void OnClickContinueBtn();
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    std::optional<Reward> _reward;
};

/// Form 844: the rules of the pass, all in its template.
class UIPassHowToPlay : public BaseDialog {
public:
    void Describe(Fields& fields) override;
};

/// The tray of a level that receives the season's points.
class UISeasonPassFly : public ActivityFlyOverlayOf<UISeasonPassFly> {
public:
    std::size_t QueuedTasks() const { return _showingTaskQueue.size(); }
    void QueueTask(int task) { _showingTaskQueue.push(task); }

    void OnInit();
    void OnDispose();

    /// Fields: those of the tray, and ImgTask.
    void Describe(Fields& fields) override;

private:
    void OnDestroy() override;
    void Clear();

    Ref<Image> _imgTask;
    std::queue<int> _showingTaskQueue;
};

} // namespace GameLogic
