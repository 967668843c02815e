/*
 * Lays out the goods of a reward over a fixed set of cells, with unlimited lives going to a cell
 * of their own. Each refresh hides the goods cells first and then shows as many as it fills.
 */
#include "GameLogic/Store/Bundle/UIGiftRewardGird.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Store/Bundle/BundleParts.h"

namespace GameLogic {

using namespace BundleParts;

void UIGiftRewardGird::Describe(Fields& fields) {
    fields("goodsUIs", _goodsUIs)("infiniteReward", _infiniteReward);
}

void UIGiftRewardGird::RefreshView(const Reward* reward, bool) {
    for (const Ref<UIRewardBase>& cell : _goodsUIs)
        ShowCell(cell, false);
    if (!reward)
        return;
    // Advances only when a goods cell is filled. With goods A, unlimited lives and goods B, A
    // takes cell 0 and B cell 1; goods beyond the last cell are not shown.
    std::size_t next = 0;
    for (const RewardItem& item : CounterExtension::ToRewardItemsOnlyGoods(*reward, false)) {
        if (item.type == RewardType::InfiniteLive)
            FillCell(_infiniteReward, item, GoodsHelper::GoodsCountText(item.id, item.cnt, false));
        else if (next < _goodsUIs.size())
            FillCell(_goodsUIs[next++], item, GoodsHelper::GoodsCountText(item.id, item.cnt, true));
    }
}

void UIGiftRewardGird::Dispose() {
    for (const Ref<UIRewardBase>& cell : _goodsUIs)
        cell->Dispose();
}

REGISTER_COMPONENT(UIGiftRewardGird);

} // namespace GameLogic
