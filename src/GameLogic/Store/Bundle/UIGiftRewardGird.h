#pragma once

// A reward list of the store's packs: the reward's goods in a grid.

#include "GameBase/Namespaces.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

class UIRewardBase;

/// Rewards in a grid: the goods, and one slot for unlimited lives.
class UIGiftRewardGird : public Component {
public:
    void SetDataProvider(const Reward* reward, bool isShowGoodsReward) { RefreshView(reward, false); }
    /// Shows the goods whatever the flag.
    void RefreshView(const Reward* reward, bool isShowGoodsReward);
    void Dispose();

    /// Fields: goodsUIs, infiniteReward.
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<UIRewardBase>> _goodsUIs;
    Ref<UIRewardBase> _infiniteReward;
};

} // namespace GameLogic
