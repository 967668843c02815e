#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "Platform/Core/Timer.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Image;
}

namespace GameLogic {

class UIRewardBase;

/// A bubble that previews what a reward holds, for a moment: the pass's endless box, a gallery page. It grows with the
/// number of rewards, so that each has its cell.
///
///     bubble->SetRewards(items);
///     bubble->ShowAtWorldPos(button->Position(), 2);   // hides itself 2 seconds later
class PassActiveBubble : public Component {
public:
    static constexpr float BaseWidth = 300;
    static constexpr float WidthPerReward = 100;

    /// Shows it there, and hides it `delayHide` seconds later in place of any earlier hide.
    void ShowAtWorldPos(Vec2 position, float delayHide);
    /// The same, over `target` (moved into the bubble's parent's space); without a target it stays where it is.
    void ShowAt(Ref<Node> target, float delayHide);
    /// Cancels the coming hide, and hides it, when it shows.
    void HideImmediate();
    void Hide();

    /// Cell i shows reward i; the cells beyond the list are hidden.
    void SetRewards(const std::vector<RewardItem>& list);
    /// 300 wide for up to two rewards, 100 more for each further one.
    void AdjustContentSize(int count);

    /// Opens the pass's purchase, as the player's pass level allows.
    void OnActivateClicked();

    /// Fields: Back (the ground, whose width follows the count), Content, rewardUIs (`UIRewardBase` cells); method
    /// OnActivateClicked.
    void Describe(Fields& fields) override;

private:
    void Show(float delayHide);
    void OnDestroy() override { _hide.Cancel(); }

    Ref<Image> _back;
    Ref<Node> _content;
    std::vector<Ref<UIRewardBase>> _rewardUIs;
    Timer _hide;
};

} // namespace GameLogic
