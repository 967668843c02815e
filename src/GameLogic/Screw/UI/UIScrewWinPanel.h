#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Reward/UISimpleReward.h"
#include "GameLogic/Screw/UI/UIScrewTopBar.h"

namespace Platform {
class Animator;
class Button;
class GridLayoutGroup;
class Image;
class RawImage;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRScrewLevel;
}

namespace pb {
class S2C_ScrewWinAdRewards;
class S2C_ScrewWinRewards;
} // namespace pb

namespace GameLogic {

class UIRewardBase;

/// Ends a won level: shows the finished picture, the way to the next chest and the rewards, offers to multiply
/// the diamonds for an ad, and leads home.
class UIScrewWinPanel : public BaseDialog {
public:
    static constexpr int DiamondRate = 20;
    /// The setting that says that a win panel has been shown: only the very first may multiply without an ad.
    static constexpr const char* ScrewLevelWinFreeAd = "ScrewLevelWinFreeAd";

    struct Data {
        int curLevel = 0;
        /// The highest level won.
        int realLevel = 0;
        /// Where the HUD's star was on the screen.
        Vec2 starSceenPos{0};
        /// What the win has paid already. With none, the panel asks for them.
        std::vector<RewardItem> rewards;
        /// Holds the rewards back on the counters until the panel shows them, as they are paid with the win.
        Owner rewardsHeldBy;
    };

    /// The local server pays once for each saved win, and refuses otherwise.
    static void RequestRewards(int level);
    /// Holds a reward of coins or diamonds back on every counter until the panel flies it: the win has paid it.
    static void HoldForItsFlight(Owner holder, const RewardItem& reward);

    /// After an interstitial, unless the diamonds were multiplied.
    void Close(bool ignoreFade = true) override;
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void PlayPaintAnim();
    void Reveal();
    void PlayChestAnim();
    void FlyStarToChest();
    void OpenChest();
    void ShowRewardsAndButtons(bool isShow) { _offerObj->SetActive(isShow); }
    void ShowRewardsAndButtonsAfterChest();
    /// Lets Get 20 take taps once it stands whole and no press has come for a moment.
    Task<> OfferAdOnceSeen(float popInSeconds);

    void ScrewWinRewardsFunc(const pb::S2C_ScrewWinRewards& reply);
    void ScrewWinAdRewardsFunc(const pb::S2C_ScrewWinAdRewards& reply);
    void ShowRewards(const std::vector<RewardItem>& rewards);
    void ShowReward(const RewardItem& reward);
    void OnClickAdBtn();
    void RequestMultiplied();
    void OnClickCloseBtn();
    void FlyRewards();
    void FlyReward(RewardType type, int count, Ref<Node> from);

    Ref<GridLayoutGroup> _layoutGroup;
    UISimpleRewardConfig _layoutConfig;
    Ref<UIRewardBase> _coinReward;
    Ref<UIRewardBase> _diamondReward;
    Ref<UIRewardBase> _liveReward;
    /// The season pass's rosettes, while a season runs.
    Ref<UIRewardBase> _passReward;
    /// The rewards and the two buttons.
    Ref<Node> _offerObj;
    Ref<Node> _adBtnImgObj;
    Ref<Platform::Button> _adBtn;
    Ref<Platform::Button> _closeBtn;
    Ref<Text> _diamondRrewardTxt;
    Ref<Node> _fingerObj;
    Ref<Node> _maskObj;
    Ref<Node> _panelRect;
    Ref<Text> _levelTxt;
    Ref<Node> _paintNode;
    Ref<Node> _paingRect;
    Ref<RawImage> _paintImg;
    Ref<Animator> _paintPD;
    Ref<Node> _starRect;
    Ref<Platform::CanvasGroup> _chestNodeCG;
    Ref<Image> _chestProgress;
    Ref<Text> _chestProgressTxt;
    Ref<Node> _chestBoxObj;
    Ref<Node> _sliderTrans;

    struct Shown {
        Data data;
        bool canClick = true;
        bool isFirstFree = false;
        bool isPlayRewardAd = false;
        bool isLeaving = false;
        bool isAnythingFlying = false;
        const DRScrewLevel* levelConfig = nullptr;
    };

    PerOpening<Shown> _shown{this};
    TopBarLoan _counters;
};

} // namespace GameLogic
