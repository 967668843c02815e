#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"

namespace Platform {
class Animator;
class GridLayoutGroup;
class Text;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;
class UISkeletonAnimation;

struct UISimpleRewardData {
    std::string TxtInfo;
    /// Runs once, after the popup has closed.
    std::function<void()> OnCloseAction;
    std::vector<RewardItem> RewardList;

    static UISimpleRewardData Create(std::vector<RewardItem> reward, std::function<void()> closeAction,
                                     std::string txtInfo = {}) {
        return {std::move(txtInfo), std::move(closeAction), std::move(reward)};
    }
};

/// The shape of a grid for up to `valueN` rewards.
struct UISimpleRewardConfigItem {
    int valueN = 0;
    /// Columns.
    int constraint = 1;
    Vec2 cellSize{0};
    Vec2 spacing{0};

    void Describe(Fields& fields);
};

/// Written `<layoutConfig><configs valueN constraint cellSize spacing/>...</layoutConfig>`, by rising `valueN`.
struct UISimpleRewardConfig {
    std::vector<UISimpleRewardConfigItem> configs;

    /// The first step that is large enough, else the last; null without any.
    const UISimpleRewardConfigItem* GetItem(int totalRewardCnt) const;
    void Apply(GridLayoutGroup& grid, int totalRewardCnt) const;

    void Describe(Fields& fields);
};

/// Presents granted rewards and, on a tap, flies each to its place. The top bar holds the counters' amounts back until
/// they land. Open it with `UiMgr::OpenUISimpleReward`.
class UISimpleReward : public UGuiForm {
public:
    /// What the popup shows of each counter (experience, lives, coins, diamonds): one summed item a counter that the
    /// rewards pay.
    static std::vector<RewardItem> CounterSums(const std::vector<RewardItem>& rewards);
    /// Holds back on the top bar what the popup will fly in, from the moment it is asked for: the rewards are in the
    /// counters already, and the popup opens a frame later or after others.
    static void HoldCountersBack(const std::vector<RewardItem>& rewards);

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnClosed() override;

private:
    void RefreshView(const UISimpleRewardData& data);
    void CreateItem(const UIRewardBase& prefab, const RewardItem& reward);
    void PlayNormalAnimation();
    void OnClickContinueBtn();
    void OnPlayFlyEffect(RewardType rewardType, int id, Ref<Node> rect);
    void RemoveHighLight();

    Ref<GridLayoutGroup> _layoutGroup;
    UISimpleRewardConfig _layoutConfig;
    float _flyDuration = 1;
    float _removeHighLightDelay = 0.5f;
    Ref<Node> _childrenContent;
    Ref<UIRewardBase> _coinPrefab;
    Ref<UIRewardBase> _goodsPrefab;
    Ref<Node> _titleObj;
    Ref<Node> _continueTextObj;
    Ref<Node> _rewardRootObj;
    Ref<Node> _blackMaskObj;
    Ref<Animator> _animator;
    Ref<UISkeletonAnimation> _skeletonAnim;
    Ref<Text> _txtInfo;

    struct Shown {
        bool bIsCanClose = true;
        std::function<void()> onClosedAction;
        std::vector<Ref<UIRewardBase>> items;
        /// Each lowers one raised item again.
        std::vector<std::function<void()>> removeHL;
        /// The counters that the top bar holds back and that no fly is going to release.
        std::vector<RewardType> heldBack;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
