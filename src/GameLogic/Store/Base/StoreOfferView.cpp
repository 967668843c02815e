/*
 * Turns a store offer into what a view shows, its price, icon and countdown, and carries its buy
 * to the server. Buy looks the slot up and turns money offers away, then hands the rest to
 * SendBuy, which claims the request and shows the cover. SendBuy and IsBuying build their request
 * in the same way, so that the second can recognise the claim of the first.
 */
#include "GameLogic/Store/Base/StoreOfferView.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/NetworkManager.h"

namespace GameLogic::StoreOfferView {

std::string PriceText(const StoreItemInfo& offer) {
    switch (offer.costtype()) {
    case StoreCost_Free:
    case StoreCost_Ad:
        return LocalizationSet::FormatStringByKey("comm_free");
    case StoreCost_Money:
        return MoneyText(offer.costmoney());
    default:
        return std::to_string(offer.costcnt());
    }
}

std::string MoneyText(double money) {
    // Two decimals in all cases: 5 gives $5.00, and 4.999 is rounded to $5.00.
    return fmt::format("${:.2f}", money);
}

SpritePtr PriceIcon(const StoreItemInfo& offer) {
    switch (offer.costtype()) {
    case StoreCost_Free:
    case StoreCost_Money:
        return nullptr;
    case StoreCost_Ad:
        return ResourceHelper::LoadSprite("kit", "play_ad");
    case StoreCost_Goods:
        return ResourceHelper::GetRewardSprite(RewardType::Goods, offer.costgoodsid());
    // Any cost type not named above, other than diamonds, gets the coin.
    default:
        return ResourceHelper::LoadCoinSprite(offer.costtype() == StoreCost_Diamond ? RewardType::Diamond
                                                                                    : RewardType::Coin);
    }
}

// With now at 1000, two uses left and a cooldown end of 1060 give 1060; no uses left and a reset
// at 1500 give 1500. Two uses left and a cooldown end of 900 give 0, as the reset time counts only
// for a used-up offer. An end of 0 means that no time is set.
int64_t CountdownEnd(const StoreItemInfo& offer, int64_t now) {
    if (offer.leftnum() >= 1 && offer.cdendtime() >= 1 && offer.cdendtime() >= now)
        return offer.cdendtime();
    if (offer.leftnum() <= 0 && offer.resettime() >= 1 && offer.resettime() >= now)
        return offer.resettime();
    return 0;
}

int64_t CountdownSeconds(const StoreItemInfo& offer) {
    // Read once, so that the test for a running countdown and the subtraction use the same moment.
    const int64_t now = Utils::GetServerSeconds();
    const int64_t end = CountdownEnd(offer, now);
    return end > 0 ? std::max<int64_t>(0, end - now) : 0;
}

namespace {

C2S_StoreBuy BuyRequest(int slotId) {
    C2S_StoreBuy request;
    request.set_slotid(slotId);
    return request;
}

} // namespace

bool Buy(const Component& from, int slotId) {
    // A slot id of 0 or less stands for no slot and is not looked up.
    const StoreDataHelper::Offer offer = slotId > 0 ? StoreDataHelper::GetStoreItemInfoBySlotId(slotId) : nullptr;
    if (!offer)
        return false;
    if (offer->costtype() == StoreCost_Money) {
        UiMgr::ToastKey("comm_no_purchases");
        return false;
    }
    return SendBuy(from, slotId);
}

bool SendBuy(const Component& from, int slotId) {
    // The cover goes up only after the claim was accepted; a refused one returns first and leaves
    // the screen as it is.
    if (!NetworkManager::SendClaim(UGuiForm::OpeningOf(from), CMD_StoreBuy, BuyRequest(slotId)))
        return false;
    StoreDataHelper::ShowStoreLoading();
    return true;
}

bool IsBuying(int slotId) {
    return NetworkManager::IsClaiming(CMD_StoreBuy, BuyRequest(slotId));
}

StoreDataHelper::Offer OfferOfSku(const std::string& productKey) {
    const DRStoreSku* sku = TableMgr::Table().TbStoreSku().GetOrDefault(productKey);
    return sku ? StoreDataHelper::GetStoreItemInfoBySlotId(sku->StoreId) : nullptr;
}

void FillGoodsSlots(const std::vector<Ref<UIRewardBase>>& slots, const Reward& reward) {
    UIRewardMgr::ShowRewards(slots, CounterExtension::ToRewardItemsOnlyGoods(reward));
}

} // namespace GameLogic::StoreOfferView
