// The requests of a puzzle level, and of what it feeds: the gallery and the piggy bank.

#include "GameLogic/LocalServer/Controller/Controllers.h"

#include "GameLogic/LocalServer/Rules.h"
#include "GameProto/GenConfig/TbGalleryPageReward.h"
#include "GameProto/GenConfig/TbScrewBuyTool.h"
#include "GameProto/GenConfig/TbScrewExitConfig.h"
#include "GameProto/GenConfig/TbScrewLevel.h"

namespace LocalStorage {
namespace {

// Compared with the request's exit type; any other value looks up the offer for an exit that was
// not a loss.
constexpr int ExitTypeLost = 2;

// Echoes the level id, so that the client can match the reply to its level. Reply cannot be
// deduced and is named at the call. The error code stays at its default, which is what a handler
// that sets none returns.
template <class Reply, class Request>
Reply ReplyForLevel(const Request& request) {
    Reply reply;
    reply.set_levelid(request.levelid());
    return reply;
}

} // namespace

S2C_ScrewLevelStart ScrewController::ScrewStartHandler(const C2S_ScrewLevelStart& request) {
    auto reply = ReplyForLevel<S2C_ScrewLevelStart>(request);
    reply.set_isrefresh(request.isrefresh());
    reply.set_errcode(Manager().StartScrewLevel(request.levelid(), request.isrefresh()));
    // Read after StartScrewLevel has run, so the reply carries the count as it stands after this
    // start, not the one before it.
    reply.set_startlevelnum(Manager().Save().screwInfo->startLevelNum);
    return reply;
}

S2C_ScrewLevelFinish ScrewController::ScrewFinishHandler(const C2S_ScrewLevelFinish& request) {
    using WinResult = LocalStorageManager::WinResult;
    auto reply = ReplyForLevel<S2C_ScrewLevelFinish>(request);
    reply.set_success(request.success());
    if (request.success()) {
        // A refused win returns below at once: it records no painting and pushes no level info.
        // Any other result goes on to both, even when the reply carries the failure code.
        const WinResult result = Manager().FinishScrewLevelSuccess(request.levelid());
        // The code says that the player has not moved on, which is also true of a good win of the last level.
        if (result != WinResult::MovedOn)
            reply.set_errcode(ScrewLevelFinishFailed);
        if (result == WinResult::Refused)
            return reply;
        Manager().InsertPaintInfo(request.levelid());
    } else {
        Manager().FinishScrewLevelFailed();
    }
    // Wins that were not refused and losses both end here, because either may have changed the
    // progress that the client holds a copy of.
    ResponseUtils::SendResponseScrewInfo();
    return reply;
}

S2C_ScrewUseGoods ScrewController::ScrewUseGoodsHandler(const C2S_ScrewUseGoods& request) {
    auto reply = ReplyForLevel<S2C_ScrewUseGoods>(request);
    reply.set_goodsid(request.goodsid());
    // The condition itself takes the one item from the bag, so success needs no further step and a
    // refusal means that the item was not used.
    return Manager().UseGoodsOfBag(request.goodsid(), 1) ? reply : Refused(reply, Goods_Not_Enough);
}

S2C_ScrewWinRewards ScrewController::ScrewWinRewardsHandler(const C2S_ScrewWinRewards& request) {
    auto reply = ReplyForLevel<S2C_ScrewWinRewards>(request);
    // An empty result means that no reward was paid for this level, and the client gets a refusal
    // without a reward.
    std::optional<Reward> paid = Manager().PayWin(request.levelid());
    if (!paid)
        return Refused(reply, Not_Ok);
    *reply.mutable_reward() = std::move(*paid);
    return reply;
}

S2C_ScrewWinAdRewards ScrewController::ScrewWinAdRewardsHandler(const C2S_ScrewWinAdRewards& request) {
    auto reply = ReplyForLevel<S2C_ScrewWinAdRewards>(request);
    const DRScrewLevel* level = Config().TbScrewLevel().GetOrDefault(request.levelid());
    // RemoveOne comes last because it changes the save: a refusal for a missing level, a level
    // without diamonds or a rate below 1 leaves the win on the list. Taking the entry off is also
    // what stops the same win from being paid twice. It removes one occurrence, so a level listed
    // twice can be claimed twice.
    if (!level || level->Counter.Diamond < 1 || request.diamondrate() < 1 ||
        !RemoveOne(Manager().Save().screwInfo.Edit().unpaidAdWins, level->ID))
        return Refused(reply, Not_Ok);
    // The rate includes the diamonds that the win itself has paid.
    Reward extra;
    // With 10 diamonds and a rate of 3 this grants 10 * (3 - 1) = 20 on top of the win's own 10; a
    // rate of 1 grants 0. The product is taken in 64 bits and then held to the range of an int.
    extra.mutable_counter()->set_diamond(Saturate(int64_t{level->Counter.Diamond} * (request.diamondrate() - 1)));
    Grant(reply, extra, UsageCommon);
    return reply;
}

S2C_ScrewBuyTool ScrewController::ScrewBuyToolHandler(const C2S_ScrewBuyTool& request) {
    S2C_ScrewBuyTool reply;
    reply.set_configid(request.configid());
    const DRScrewBuyTool* pack = Config().TbScrewBuyTool().GetOrDefault(request.configid());
    if (!pack)
        return Refused(reply, ScrewBuyToolFailed);

    // At most one currency is charged. A diamond price goes before a coin price, and coins are
    // taken only when the pack has a store id of 1 or more; otherwise the cost stays empty.
    PlayerCounter cost;
    if (pack->Cost.Diamond > 0)
        cost.set_diamond(pack->Cost.Diamond);
    else if (pack->StoreId >= 1)
        cost.set_coin(pack->Cost.Coin);
    if (!Manager().CanAfford(cost))
        return Refused(reply, ScrewBuyToolFailed);
    Manager().UseCounter(cost, {}, UsageScrewBuyTool);
    // This is 0 for a pack that was paid for in coins.
    reply.set_costdiamond(cost.diamond());

    // A pack without a goods id still succeeds, and its reply simply has no reward added.
    if (pack->RewardGoods.Id > 0) {
        Reward tools;
        SetGoods(tools, pack->RewardGoods.Id, pack->RewardGoods.Value);
        Grant(reply, tools, UsageScrewBuyTool);
    }
    return reply;
}

S2C_ScrewRevive ScrewController::ScrewReviveHandler(const C2S_ScrewRevive& request) {
    auto reply = ReplyForLevel<S2C_ScrewRevive>(request);
    const DRScrewExitConfig* offer =
        TableConfigHelper::GetExitConfig(request.exittype() == ExitTypeLost, request.step());
    // A missing offer and a price that the player cannot pay give the same error code, so the code
    // alone does not tell them apart.
    if (!offer)
        return Refused(reply, Diamond_Not_Enough);
    const PlayerCounter cost = LocalStorageHelp::ConvertNetPlayerCounter(offer->CostCounter);
    if (!Manager().CanAfford(cost))
        return Refused(reply, Diamond_Not_Enough);
    Manager().UseCounter(cost, {}, UsageScrewRevive);
    reply.set_costdiamond(cost.diamond());
    return reply;
}

S2C_ScrewLevelFeature ScrewController::ScrewLevelFeatureHandler(const C2S_ScrewLevelFeature& request) {
    auto reply = ReplyForLevel<S2C_ScrewLevelFeature>(request);
    reply.set_errcode(Manager().UnlockLevelFeature(request.levelid()));
    return reply;
}

S2C_ScrewLevelChest ScrewController::ScrewLevelChestHandler(const C2S_ScrewLevelChest& request) {
    auto reply = ReplyForLevel<S2C_ScrewLevelChest>(request);
    // The claim is decided before anything is granted. A code other than Ok goes back as it is,
    // and the chest's contents are not looked up.
    reply.set_errcode(Manager().ClaimLevelChest(request.levelid()));
    if (reply.errcode() == Ok) {
        const DRScrewLevel& level = Config().TbScrewLevel().Get(request.levelid());
        Grant(reply, ConvertNetReward(level.ChestCounter, level.ChestGoods), UsageScrewLevelChest);
    }
    return reply;
}

S2C_ClaimGalleryReward GalleryController::GalleryClaimRewardHandler(const C2S_ClaimGalleryReward& request) {
    S2C_ClaimGalleryReward reply;
    reply.set_errcode(Manager().GalleryGetReward(request.pageindex()));
    if (reply.errcode() != Ok)
        return reply;
    // An accepted page that has no reward row still replies Ok and pushes the gallery, just
    // without a grant.
    if (const DRGalleryPageReward* page = TableConfigHelper::GetGalleryRewardByPageIndex(request.pageindex()))
        Grant(reply, ConvertNetReward(page->Counter, page->Goods), UsageGallery);
    ResponseUtils::SendResponseGalleryUpdate();
    return reply;
}

// The reply is a default message, so it tells the client nothing about the amount that was added.
S2C_GetDiamondForPiggy PiggyBankController::GetDiamondForPiggyHandler(const C2S_GetDiamondForPiggy& request) {
    Manager().AddPiggyBankDiamond(request.num());
    return {};
}

} // namespace LocalStorage
