#pragma once

// The season pass screen: the pass level and its bar, the time left, a row a level with its free, ad and VIP rewards,
// and the box of the endless levels after them.

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Passes/SeasonPass/PassBox.h"
#include "GameLogic/Passes/SeasonPass/PassRewardItem.h"
#include "GameLogic/Passes/SeasonPass/PassTimer.h"
#include "GameLogic/Passes/SeasonPass/PassTips.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class ScrollRect;
class Text;
} // namespace Platform

namespace GameLogic {

class PassActiveBubble;
class ProgressBar;

/// Form 840, opened by the season pass entry of the main screen while a season runs.
class UIPass : public UGuiForm, public IPassRewardListener, public IPassBottomListener {
public:
    /// The keys at which the last replay of level-ups ended; one value a device.
    static int KeyAnim();
    static void SetKeyAnim(int keys);
    static void ClearKeyAnim() { SetKeyAnim(0); }

    void FreeInfoClicked(PassRewardItem& row) override;
    void FreeRewardClicked(PassRewardItem& row) override;
    void VipInfoClicked(PassRewardItem& row) override;
    void VipRewardClicked(PassRewardItem& row) override;
    void OnLoopClaim() override;
    void OnLoopInfo(Vec2 position) override;

    void OnInfoClicked();
    void OnBackClicked();
    void OnActivateClicked();
    void OnClickVipTagBtn() {}

    void RefreshView();
    void UpdateTop();
    void UpdateProgress(float keys);
    void AutoSetHeight();
    void OnScrollViewChanged();
    void UpdateScrollItemsView();
    void ForceToCloseTips();
    void CheckLevelAnim();
    void ScrollToView(Ref<Node> target);

    const std::vector<Ref<PassRewardItem>>& Items() const { return _items; }
    Ref<PassBox> Box() const { return _box; }
    Vec2 ScrollViewRange() const { return _scrollViewRange; }
    /// The level-up replay is under way.
    bool IsReplaying() const { return _coroutine.IsRunning() || _lastTween.IsActive(); }

    /// Fields: LevelAnimContent, Content, PrefabCenterItem, PrefabBox, TopActivate, TxtTopPrice, HeaderItem,
    /// ActiveBubble, Tips, Timer, Progress, TxtLevel, TxtTitle, EffectProgressPrefab, Scroll.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void OnStart() override;
    void OnDestroy() override { _items.clear(); }
    void FixedUpdate() override;

    Task<> DoCreate();
    Task<> DoRefresh();
    void OnScrollListInited();
    void PlayLevelAnim(int last, int cur);
    void CheckHitEffect(int keys);
    void OnProgressLevelFinished();
    Task<> PlayRewardItemAnim();
    void OnTotalLevelAnimFinished();

    void ClaimReward(int vipLevel, int level, bool isAds);
    void DoClaimFree(int level);
    void OnFashionPassClaimRewardHandler(const S2C_FashionPassClaimReward& reply);
    void OnFashionPassInfo(const S2C_FashionPassInfo& info);
    void OnGotSeasonPassPoint() { CheckLevelAnim(); }
    void OnGotPoint();
    Task<> LatePlayUnlock();
    Ref<PassRewardItem> ItemOf(int level) const;

    /// The level's count-up; it belongs to the opening, as `_coroutine` does.
    Tween _lastTween;
    int _lastAnimLevel = 0;
    Ref<Node> _levelAnimContent;
    Coroutine _coroutine;
    Ref<Node> _content;
    TemplateRef _prefabCenterItem;
    TemplateRef _prefabBox;
    Ref<Node> _topActivate;
    Ref<Text> _txtTopPrice;
    Ref<Node> _headerItem;
    Ref<PassBox> _box;
    Ref<PassActiveBubble> _activeBubble;
    Ref<PassTips> _tips;
    Ref<PassTimer> _timer;
    Ref<ProgressBar> _progress;
    Ref<Text> _txtLevel;
    Ref<Text> _txtTitle;
    TemplateRef _effectProgressPrefab;
    Ref<ScrollRect> _scroll;
    Vec2 _scrollViewRange{0};
    std::vector<Ref<PassRewardItem>> _items;
    Coroutine _build;

    struct Shown {
        /// The VIP level last seen, to tell when the track opens.
        int64_t vipLevel = 0;
        /// The track has just opened: the rewards play their unlock once its chest has been shown.
        bool isUnlockVIP = false;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
