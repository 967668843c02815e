#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameProto/Network/Messages.h"

namespace Platform {
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;
struct RandomRewardBarData;
struct RandomRewardBarSegmentData;

struct UIChapterFinishRewardData {
    /// Runs once, however the popup is closed, with the diamonds that were won on top.
    std::function<void(int)> CloseAction;
    pb::Reward Reward;
    int ChapterId = 0;

    static UIChapterFinishRewardData Create(int chapterId, pb::Reward reward, std::function<void(int)> closeAction) {
        return {std::move(closeAction), std::move(reward), chapterId};
    }
};

/// A chapter's reward in a gift box: one tap opens it, and the next flies what was in it. Each waits a moment for its
/// tap; one that comes sooner makes the prompt nod.
class UIChapterFinishReward : public UGuiForm {
public:
    /// For the `RewardFinishEvent` of a `RandomRewardBar`: adds the segment's diamonds.
    void RewardFinishAction(bool rewarded, const RandomRewardBarData& barData,
                            const RandomRewardBarSegmentData* segment);

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    enum class StatusPart { GiftBox, Reward, Close };

    struct CounterView {
        RewardType type;
        Ref<Node> imgTrans;
        Ref<Text> countText;
        int count = 0;

        void Show(int amount, char sign);
    };

    std::array<CounterView*, 4> Counters() { return {&_exp, &_coin, &_live, &_diamond}; }
    void RefreshView(const pb::Reward& reward);
    void Enter(StatusPart part);
    void OnTapToContinue();
    void OpenBox();
    void FlyRewards();
    void Fly(RewardType type, int id, Ref<Node> from) const;

    Ref<UIRewardBase> _rewardItemPrefab;
    Ref<Node> _titleObj;
    Ref<Node> _tapToOpenObj;
    Ref<Node> _tapToContinueObj;
    Ref<Node> _giftBoxObj;
    Ref<SkeletonAnimation> _giftBoxBeauty;
    Ref<Node> _giftBoxOpenEffectObj;
    Ref<Node> _rewardRoot;
    CounterView _exp{RewardType::Exp};
    CounterView _coin{RewardType::Coin};
    CounterView _live{RewardType::Live};
    CounterView _diamond{RewardType::Diamond};

    struct Shown {
        StatusPart statusPart = StatusPart::GiftBox;
        bool breakClick = false;
        int bonusDiamondCnt = 0;
        std::function<void(int)> closeAction;
        /// The goods' cells that this opening made.
        std::vector<Ref<UIRewardBase>> propItems;
    };

    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
