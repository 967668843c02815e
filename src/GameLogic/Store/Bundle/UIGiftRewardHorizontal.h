#pragma once

// A reward list of the store's offers and the gift popups: the reward in a row.

#include "GameBase/Namespaces.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

class UIRewardBase;

/// Rewards in a row: the coins, lives and diamonds, then the goods. Each slot is a reward cell (`UIRewardBase`); the
/// slots are as many as the layout has.
class UIGiftRewardHorizontal : public Component {
public:
    void SetDataProvider(const Reward* reward, bool isShowGoodsReward) { RefreshView(reward, isShowGoodsReward); }
    void RefreshView(const Reward* reward, bool isShowGoodsReward);
    void Dispose();
    /// A goods row has no tip here.
    void TryOpenTipUI(int goodsId) {}

    /// Fields: diaItem, liveItem, coinItem, goodsUIs.
    void Describe(Fields& fields) override;

private:
    Ref<UIRewardBase> _diaItem, _liveItem, _coinItem;
    std::vector<Ref<UIRewardBase>> _goodsUIs;
};

} // namespace GameLogic
