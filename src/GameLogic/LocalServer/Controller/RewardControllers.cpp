// The requests that claim or buy something outside a level.

#include "GameLogic/LocalServer/Controller/Controllers.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/LocalServer/Rules.h"
#include "GameLogic/Utility/RandomMachine.h"
#include "GameProto/GenConfig/TbFloatAdsReward.h"
#include "GameProto/GenConfig/TbSpinConfig.h"
#include "GameProto/GenConfig/TbSpinDraw.h"
#include "Platform/Core/Random.h"

namespace LocalStorage {
namespace {

// Texts shown with Not_Ok. The first also serves whenever a claim yields nothing, whatever the
// cause.
constexpr auto AlreadyClaimed = "已领取奖励";
constexpr auto NotASignInDay = "签到时间非法";
constexpr auto LevelTooLow = "等级不足";

/// The first ads pay the "new" rows in their order; all later ones draw from the "normal" rows by weight.
const DRFloatAdsReward* PickFloatAdsReward(int vip, int adsSeen) {
    // A row counts only if its Vip equals the requested level exactly; there is no fallback to the
    // rows of a lower level.
    const auto rowsOf = [&](std::string_view group) {
        return Config().TbFloatAdsReward().FindAll(
            [&](const auto& row) { return row.Vip == vip && row.Group == group; });
    };
    // `adsSeen` does not yet include the current ad. With three "new" rows, the counts 0, 1 and 2
    // pay them in turn, and 3 goes on to the weighted draw, as does a negative count.
    if (const auto first = rowsOf("new"); adsSeen >= 0 && adsSeen < std::ssize(first))
        return first[adsSeen];

    const auto rows = rowsOf("normal");
    int total = 0;
    // Negative weights count as zero here and in the walk below. Both must clamp alike, or the
    // roll would no longer match the total.
    for (const DRFloatAdsReward* row : rows)
        AddTo(total, std::max(0, row->Weight));
    // Without any positive weight there is no range to draw from, so the random source is not
    // asked.
    int roll = total > 0 ? Random::Shared().Range(0, total) : 0;
    // Subtracts weights until the roll turns negative. With weights 10, 30 and 60, a roll of 35
    // becomes 25 after the first row and -5 after the second, which is picked. A row of weight
    // zero cannot turn it negative and is passed over.
    for (const DRFloatAdsReward* row : rows)
        if ((roll -= std::max(0, row->Weight)) < 0)
            return row;
    // Reached when all weights are zero: the first row is paid. Null means that this level has no
    // "normal" row.
    return rows.empty() ? nullptr : rows.front();
}

// The defaults matter: without any spin config the player lands on draw 1 with an empty reward.
struct SpinDraw {
    int id = 1;
    Reward reward;
};

/// What the player's spin after `spinsMade` earlier ones lands on; none when there is nothing to land on.
std::optional<SpinDraw> GetLuckySpinReward(int spinsMade) {
    SpinDraw draw;
    const auto& configs = Config().TbSpinConfig().DataList();
    if (configs.empty())
        return draw;
    // Only the first config row is read. If its NewPlayerDraws are 4 and 7, the first spin lands
    // on 4, the second on 7, and from the third on the wheel decides.
    if (const auto& scripted = configs.front().NewPlayerDraws; spinsMade < std::ssize(scripted)) {
        draw.id = scripted[spinsMade];
    } else {
        // The wheel is built anew for each spin and keeps nothing between draws. It works with
        // string keys, so the row ids are turned into text and back.
        RandomMachine wheel;
        for (const DRSpinDraw& row : Config().TbSpinDraw().DataList())
            wheel.AddWeight(std::to_string(row.Id), row.Weight);
        const std::string picked = wheel.GetRanId();
        // Must come before std::stoi, which throws on an empty string.
        if (picked.empty())
            return std::nullopt;
        draw.id = std::stoi(picked);
    }
    // A scripted id that the draw table lacks keeps its number and pays an empty reward.
    if (const DRSpinDraw* row = Config().TbSpinDraw().GetOrDefault(draw.id))
        draw.reward = ConvertNetReward(row->RewardCounter, row->RewardGoods);
    return draw;
}

// Tests only whether this kind of spin is open. A free spin needs a total of zero turns; an ad
// spin needs ads left and a time strictly after the cooldown, so an end of 1000 still refuses at
// 1000 and allows 1001. Whether the diamonds suffice is settled at payment.
bool MaySpin(LuckySpinCostType type, const LuckySpinInfo& spin) {
    if (type == FreeSpin)
        return spin.totalTurnCount == 0;
    if (type == AdSpin)
        return spin.useAdCount < TableConfigHelper::GetLuckySpinAdCount() && Now() > spin.adCdEndTime;
    return type == DiamondSpin;
}

} // namespace

S2C_CollectionGetReward CollectionController::CollectionGetRewardHandler(const C2S_CollectionGetReward& request) {
    S2C_CollectionGetReward reply;
    Reward reward;
    // The manager returns the ids that were really claimed and adds up their reward in `reward`;
    // the reply lists these ids, not the requested ones.
    const auto claimed = Manager().CollectionGetRewards({request.ids().begin(), request.ids().end()}, reward);
    if (claimed.empty())
        return Refused(reply, Not_Ok, AlreadyClaimed);
    CopyInto(reply.mutable_ids(), claimed);
    Grant(reply, reward, UsageCollection, TextName(CMD_CollectionGetReward));
    return reply;
}

S2C_DaySign DaySignController::DaySignHandler(const C2S_DaySign& request) {
    S2C_DaySign reply;
    const auto reward = Manager().DaySignGetSignReward(request.day());
    if (!reward)
        return Refused(reply, Not_Ok, NotASignInDay);
    reply.set_day(request.day());
    // Read after the manager has handled the sign-in, so the reply shows the state that it left.
    reply.set_signedin(Manager().Save().daySignInfo->signedIn);
    Grant(reply, *reward, UsageDaySign, TextName(CMD_DaySign));
    return reply;
}

S2C_DaySignAccumulate DaySignController::DaySignAccumulateHandler(const C2S_DaySignAccumulate& request) {
    S2C_DaySignAccumulate reply;
    const auto reward = Manager().DaySignGetAccumulateReward(request.day());
    if (!reward)
        return Refused(reply, Not_Ok, NotASignInDay);
    reply.set_day(request.day());
    Grant(reply, *reward, UsageDaySign, TextName(CMD_DaySignAccumulate));
    return reply;
}

S2C_LevelPassGetReward LevelPassController::LevelPassGetRewardHandler(const C2S_LevelPassGetReward& request) {
    S2C_LevelPassGetReward reply;
    reply.set_getrewardtype(request.getrewardtype());
    reply.set_level(request.level());
    // The player's own level is still allowed: at level 12 a request for 12 passes and one for 13
    // is refused. This has to precede the next call, which makes the claim.
    if (request.level() > Manager().Player().Level())
        return Refused(reply, Not_Ok, LevelTooLow);
    const auto rows = Manager().LevelPassGetReward(request.level(), request.getrewardtype(), *reply.mutable_reward());
    if (rows.empty())
        return Refused(reply, Not_Ok, AlreadyClaimed);
    CopyInto(reply.mutable_rows(), rows);
    // The manager wrote the reward straight into the reply, so it is granted directly; Grant()
    // would copy it onto itself.
    Manager().AddReward(reply.reward(), UsageLevelPass, TextName(CMD_LevelPassGetReward));
    return reply;
}

S2C_FashionPassClaimReward
FashionPassController::FashionPassClaimRewardHandler(const C2S_FashionPassClaimReward& request) {
    // The record is made only for a successful claim and after the commit, so analytics hears of
    // no reward that was not saved. It uses the level of the reply, copied into the lambda.
    auto reply = Manager().FashionPassClaimReward(request.level(), request.vip(), request.ads());
    if (reply.errcode() == Ok)
        Manager().Work().AfterCommit([level = reply.level()] { VemtRecord::Record_fashionpass_reward(level); });
    return reply;
}

S2C_LuckySpinDraw LuckySpinController::LuckySpinDrawHandler(const C2S_LuckySpinDraw& request) {
    S2C_LuckySpinDraw reply;
    reply.set_type(request.type());
    auto& spin = Manager().Save().luckySpinData;
    // The draw comes before the price, so that nobody pays for a spin that cannot land.
    const auto draw = MaySpin(request.type(), *spin) ? GetLuckySpinReward(spin->totalTurnCount) : std::nullopt;
    // One refusal covers both cases: the spin is not allowed, or the wheel picked nothing.
    if (!draw)
        return Refused(reply, Param_Error);

    if (request.type() == DiamondSpin) {
        // The price depends on the number of the coming diamond spin: after two of them, the price
        // of the third is asked for. It has to be read before UseDiamond() changes the row.
        const int price = TableConfigHelper::GetLuckySpinCostDiamond(spin->useDiamondCount + 1);
        if (!Manager().PayDiamonds(price, UsageSlots))
            return Refused(reply, Diamond_Not_Enough);
        reply.set_costdiamond(price);
        spin.Edit().UseDiamond();
    } else if (request.type() == AdSpin) {
        spin.Edit().UseAd(TableConfigHelper::GetLuckySpinAdCd());
    } else {
        spin.Edit().UseFree();
    }
    reply.set_drawid(draw->id);
    // Comes after the spin has been booked in each of the three branches, so that the update is
    // not sent for the old state.
    ResponseUtils::SendResponseLuckySpinUpdate();
    Grant(reply, draw->reward, UsageSlots, TextName(CMD_LuckySpinDraw));
    return reply;
}

S2C_MailGetReward MailController::MailGetRewardHandler(const C2S_MailGetReward& request) {
    S2C_MailGetReward reply;
    reply.set_mailid(request.mailid());
    const LocalMailInfo* mail = Manager().Save().mails.Find(request.mailid());
    if (!mail)
        return Refused(reply, Param_Error);
    // A second claim gets an error code of its own, distinct from that for an unknown mail.
    if (mail->isGetReward)
        return Refused(reply, Aready_Redeem);
    Manager().MailGetReward(mail->id);
    // A mail without a reward is processed too, and answered with success and no reward.
    if (mail->reward)
        Grant(reply, *mail->reward, UsageEmail, TextName(CMD_MailGetReward));
    return reply;
}

S2C_StoreBuy StoreController::OnStoreBuyHandler(const C2S_StoreBuy& request) {
    S2C_StoreBuy reply;
    reply.set_slotid(request.slotid());
    // These checks apply only to slots with a local offer; for any other slot OnStoreBuy() alone
    // decides.
    if (const LocalStoreItemInfo* offer = Manager().StoreGetLocalItemInfo(request.slotid())) {
        if (offer->costType == StoreCost_Money)
            return Refused(reply, Param_Error, fmt::format("error cost type:{}", TextName(offer->costType)));
        // One offer left can still be bought, none cannot. For the countdown below, an end time of
        // 0 means none; with an end of 500, a buy is refused at 500 and possible at 501.
        if (offer->leftNum <= 0)
            return Refused(reply, Times_Limit, "times limit");
        // The slot waits after a buy for as long as the store shows its countdown, to its last second.
        if (offer->cdEndTime >= 1 && Now() <= offer->cdEndTime)
            return Refused(reply, Times_Limit,
                           fmt::format("slot {} cools down until {}", offer->slotId, offer->cdEndTime));
    }
    return Manager().OnStoreBuy(request.slotid(), "Store->StoreBuy");
}

S2C_StoreDailyItemRefresh StoreController::OnStoreDailyItemRefreshHandler(const C2S_StoreDailyItemRefresh& request) {
    auto reply = Manager().OnStoreDailyItemRefresh();
    // The manager builds the reply without knowing the request, so the client's parameter is added
    // afterwards.
    reply.set_param(request.param());
    return reply;
}

S2C_StoreFiniteLiveGet StoreController::OnStoreFiniteLiveGetHandler(const C2S_StoreFiniteLiveGet& request) {
    auto reply = Manager().OnStoreFiniteLiveGet();
    reply.set_param(request.param());
    return reply;
}

S2C_FloatAdsReward GameController::FloatAdsRewardHandler(const C2S_FloatAdsReward& request) {
    S2C_FloatAdsReward reply;
    auto& statistics = Manager().Save().statistics;
    // Picks by the count before this ad; raising it first would skip the first "new" row.
    if (const DRFloatAdsReward* row = PickFloatAdsReward(request.vip(), statistics->floatAdsCount))
        Grant(reply, ConvertNetReward(row->Counter, row->Goods), UsageFloatAds);
    // The ad is counted even when no row was found and the reply carries no reward.
    statistics.Edit().AddFloatAdsCount();
    return reply;
}

S2C_AddUsageCache GameController::AddUsageCacheHandler(const C2S_AddUsageCache& request) {
    // The cache receives id, reward type and count; the usage is only returned in the reply.
    Manager().AddUsageCache(request.usageid(), request.rewardtype(), request.count());
    S2C_AddUsageCache reply;
    reply.set_usageid(request.usageid());
    reply.set_rewardtype(request.rewardtype());
    reply.set_count(request.count());
    reply.set_usage(request.usage());
    return reply;
}

S2C_RemoveUsageCache GameController::RemoveUsageCacheHandler(const C2S_RemoveUsageCache& request) {
    Manager().RemoveUsageCache(request.usageid(), false);
    S2C_RemoveUsageCache reply;
    reply.set_usageid(request.usageid());
    return reply;
}

S2C_DailyTaskGetReward CommonTaskController::DailyTaskGetRewardHandler(const C2S_DailyTaskGetReward& request) {
    S2C_DailyTaskGetReward reply;
    reply.set_taskid(request.taskid());
    SaveData& save = Manager().Save();
    const LocalDailyTaskInfo* task = save.dailyTasks.Find(request.taskid());
    // Finished is the only status that can be claimed, which shuts out both open tasks and those
    // already rewarded.
    if (!task || task->status != Finished)
        return Refused(reply, Param_Error);
    // This change of status is what makes a repeated request fail the check above.
    save.dailyTasks.Edit(task->id).status = Rewarded;
    Grant(reply, task->reward, UsageDailyTask, fmt::format("Task->FinishTask:{}", task->id));
    save.statistics.Edit().AddTaskDailyCount(1);
    // Deferred so that the pushed statistics include the task just counted.
    Manager().Work().Defer(ResponseUtils::SendResponsePlayerStastics);
    return reply;
}

} // namespace LocalStorage
