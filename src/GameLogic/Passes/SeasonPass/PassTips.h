#pragma once

// The bubble of the season pass's list.

#include "GameBase/Namespaces.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Component.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

class UIRewardBase;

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

} // namespace GameLogic
