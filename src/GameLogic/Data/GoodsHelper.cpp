/*
 * Finds goods rows by id or by condition, and turns goods into icon text and wire rewards. The
 * lookups hand out pointers to rows and null where nothing matches; only GetGoodsRow also logs the
 * miss.
 */
#include "GameLogic/Data/GoodsHelper.h"

#include "GameBase/Utils.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Log.h"

namespace GameLogic::GoodsHelper {

const DRGoods* GetGoodsRow(int goodsId) {
    const DRGoods* row = TableMgr::Table().TbGoods().GetOrDefault(goodsId);
    if (!row)
        Log::Error("Not Found Goods id: {}", goodsId);
    return row;
}

const DRGoods* GetGoodsRowByType(GoodsMainType type) {
    return GetGoodsItem([type](const DRGoods& row) { return row.MainType == type; });
}

// An empty filter selects nothing. It has to be caught here because calling an empty std::function
// throws.
std::vector<const DRGoods*> GetGoodsList(const GoodsFilter& filter) {
    return filter ? TableMgr::Table().TbGoods().FindAll(filter) : std::vector<const DRGoods*>();
}

const DRGoods* GetGoodsItem(const GoodsFilter& filter) {
    return filter ? TableMgr::Table().TbGoods().FindFirst(filter) : nullptr;
}

// An unknown id is shown as a plain count, without a log entry. For unlimited lives ExtraData is
// the seconds of one piece: 3 pieces of 1800 give 5400 seconds, shown as "1h30min". Parts that are
// 0 are left out and spare seconds are dropped, so less than a minute leaves only the optional
// "+".
std::string GoodsCountText(int goodsId, int count, bool needSymbol) {
    std::string text = needSymbol ? "+" : "";
    const DRGoods* row = TableMgr::Table().TbGoods().GetOrDefault(goodsId);
    if (!row || row->MainType != GoodsMainType::InfiniteLive)
        return text + std::to_string(count);

    // Widened before the multiplication, so a large count does not overflow int.
    const int64_t seconds = int64_t{count} * row->ExtraData;
    if (const int64_t hours = seconds / TimeUtils::SecondsPerHour; hours > 0)
        text += std::to_string(hours) + "h";
    if (const int64_t minutes = seconds % TimeUtils::SecondsPerHour / TimeUtils::SecondsPerMinute; minutes > 0)
        text += std::to_string(minutes) + "min";
    return text;
}

Reward ToProtoReward(const GameConfig::Counter& counter, const std::vector<GameConfig::Pair>& rewardGoods) {
    Reward reward;
    PlayerCounter& amounts = *reward.mutable_counter();
    amounts.set_coin(counter.Coin);
    amounts.set_live(counter.Live);
    amounts.set_diamond(counter.Diamond);
    amounts.set_exp(counter.Exp);
    for (const GameConfig::Pair& goods : rewardGoods)
        AddGoods(reward, goods.Id, goods.Value);
    return reward;
}

} // namespace GameLogic::GoodsHelper
