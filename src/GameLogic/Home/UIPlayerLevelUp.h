#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/Reward/RewardFlights.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class UIRewardBase;

struct UIPlayerLevelUpData {
    int Level = 0;
    std::function<void()> OnCloseAction;
};

/// Celebrates a new player level and flies its rewards to the top bar. It grants nothing itself.
class UIPlayerLevelUp : public BaseDialog {
public:
    /// Tells the framework what to prepare ahead of an opening: its opening sound. Once a run, from the list of
    /// registrations (`Data/Wiring.h`).
    static void RegisterAhead();
    /// The coins, diamonds and lives of a player level, which the dialog flies to the top bar.
    static std::vector<RewardItem> CounterRewards(int level);

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void AddItem(const RewardItem& reward);
    /// Holds the coins, diamonds and lives back on the top bar, in this order, until their flights land.
    static void AddTopUIDelayReward(const std::vector<RewardItem>& counters);
    Task<> PlayerAnimation();
    void Pop(Ref<Node> node);
    void CloseThisPanel();

    float _flyDuration = 1;
    float _removeHighLightDelay = 0.5f;
    Ref<Text> _levelText;
    Ref<Node> _dividObj;
    Ref<Node> _rewardItemContainer;
    TemplateRef _rewardItemTemplate;
    Ref<SkeletonAnimation> _skeletonStar;
    Ref<Node> _bottom;

    struct Shown {
        UIPlayerLevelUpData data;
        bool isCanClose = false;
        /// The reward cells that have not been sent flying.
        std::vector<Ref<UIRewardBase>> items;
    };

    PerOpening<Shown> _shown{this};
    RewardFlights _flights{this};
};

} // namespace GameLogic
