#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

class UIRewardBase;

struct UISimpleRewardFlyData {
    pb::Reward Reward;
    /// Runs once, after the popup has closed.
    std::function<void()> OnCloseAction;
};

/// Flies a reward to its places without asking for a tap. Open it with `UiMgr::FlyReward`.
class UISimpleRewardFly : public UGuiForm {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnClosed() override;

private:
    void BeginRewardFly();
    void OnRewardItemFly(UIRewardBase& item) const;

    float _flyDuration = 0.7f;
    float _effectScale = 1;
    Ref<Node> _childrenContent;
    Ref<UIRewardBase> _itemPrefab;

    struct Shown {
        std::vector<Ref<UIRewardBase>> listItems;
        std::function<void()> onCloseAction;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
