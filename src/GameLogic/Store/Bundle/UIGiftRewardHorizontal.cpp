/*
 * Shows a reward as a row of fixed cells: one each for coins, lives and diamonds, then the goods
 * in order. A refresh visits each cell the layout has and either fills or hides it, so nothing of
 * an earlier reward stays visible.
 */
#include "GameLogic/Store/Bundle/UIGiftRewardHorizontal.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Store/Bundle/BundleParts.h"
#include "GameLogic/Utility/ResourceHelper.h"

#include <fmt/format.h>

namespace GameLogic {

using namespace BundleParts;

void UIGiftRewardHorizontal::Describe(Fields& fields) {
    fields("diaItem", _diaItem)("liveItem", _liveItem)("coinItem", _coinItem)("goodsUIs", _goodsUIs);
}

void UIGiftRewardHorizontal::RefreshView(const Reward* reward, bool isShowGoodsReward) {
    // A null reward becomes an empty counter, whose zero counts hide the three currency cells
    // below.
    const PlayerCounter counter = reward ? reward->counter() : PlayerCounter();
    // The three tuples must have the same type for the list to be deduced, so a further entry
    // needs a cell, a RewardType and a count of the same types.
    for (const auto& [cell, type, count] : {std::tuple{_coinItem, RewardType::Coin, counter.coin()},
                                            {_liveItem, RewardType::Live, counter.live()},
                                            {_diaItem, RewardType::Diamond, counter.diamond()}}) {
        if (!cell)
            continue;
        if (count >= 1)
            cell->SetIconSprite(ResourceHelper::GetRewardSprite(type, 0));
        cell->SetCountStr(fmt::format("x{}", count));
        ShowCell(cell, count >= 1);
    }
    const std::vector<RewardItem> goods =
        reward ? CounterExtension::ToRewardItemsOnlyGoods(*reward, false) : std::vector<RewardItem>();
    for (std::size_t i = 0; i < _goodsUIs.size(); ++i) {
        // With 2 goods and 4 cells the last 2 cells are hidden; with 5 goods the fifth is not
        // shown. A false flag hides the goods cells but leaves the currencies.
        if (isShowGoodsReward && i < goods.size())
            FillCell(_goodsUIs[i], goods[i], GoodsHelper::GoodsCountText(goods[i].id, goods[i].cnt, true));
        else
            ShowCell(_goodsUIs[i], false);
    }
}

void UIGiftRewardHorizontal::Dispose() {
    for (const Ref<UIRewardBase>& cell : {_diaItem, _liveItem, _coinItem})
        if (cell)
            cell->Dispose();
    for (const Ref<UIRewardBase>& cell : _goodsUIs)
        cell->Dispose();
}

REGISTER_COMPONENT(UIGiftRewardHorizontal);

} // namespace GameLogic
