#pragma once

#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/Network/Messages.h"

/// Goods are the items of the bag: tools, unlimited lives, boxes, pass points, collectables.
namespace GameLogic::GoodsHelper {

using GoodsFilter = std::function<bool(const DRGoods&)>;

/// Logs an error and gives null for an unknown id.
const DRGoods* GetGoodsRow(int goodsId);
/// The first row of that type, or null.
const DRGoods* GetGoodsRowByType(GoodsMainType type);
std::vector<const DRGoods*> GetGoodsList(const GoodsFilter& filter);
const DRGoods* GetGoodsItem(const GoodsFilter& filter);

/// The text under a goods icon: "12", or a duration such as "1h30min" for unlimited lives. `needSymbol` adds "+".
std::string GoodsCountText(int goodsId, int count, bool needSymbol = false);

/// Copies the amounts as they are, zeros included, unlike CounterExtension::ConvertNetReward.
Reward ToProtoReward(const GameConfig::Counter& counter, const std::vector<GameConfig::Pair>& rewardGoods);

} // namespace GameLogic::GoodsHelper
