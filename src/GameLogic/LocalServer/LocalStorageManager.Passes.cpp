// What rewards coming back: the sign-in calendar, the lucky spin's day, the season pass and the level pass.

#include "GameLogic/LocalServer/Rules.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbLevelPass.h"
#include "GameProto/GenConfig/TbSignIn.h"

namespace LocalStorage {
namespace {

using LocalStorageHelp::AddNetReward;
using Calendar = std::map<int, LocalDaySignReward>;

// Length of the window that DaySignCheckData cuts from the normal calendar: starting at day 8 it
// shows days 8 to 14.
constexpr int DaysOnShow = 7;

/// Every day of one type, all still closed.
Calendar CalendarOf(SignInType type) {
    Calendar calendar;
    for (const DRSignIn& row : Config().TbSignIn().DataList())
        if (row.Type == type)
            calendar[row.Days] = {NotSignedNotBegin, ConvertNetReward(row.Counter, row.Goods)};
    return calendar;
}

/// Moves a day from one state to the next; false when it is missing or in another state.
bool Advance(Calendar& calendar, int day, DaySignRewardState from, DaySignRewardState to) {
    const auto found = calendar.find(day);
    if (found == calendar.end() || found->second.state != from)
        return false;
    found->second.state = to;
    return true;
}

bool Open(Calendar& calendar, int day) {
    return Advance(calendar, day, NotSignedNotBegin, WaitSigned);
}

// Hands out the reward only on the step from WaitSigned to Signed, so a closed day, a missing day
// and a second attempt all give nullopt. The at() cannot throw, since Advance has just found the
// day.
std::optional<Reward> Take(Calendar& calendar, int day) {
    return Advance(calendar, day, WaitSigned, Signed) ? std::optional(calendar.at(day).reward) : std::nullopt;
}

/// The player is granted the box; the reply shows what was in it.
void ShowFirstBoxOpened(Reward& reward) {
    for (auto entry = reward.goods().begin(); entry != reward.goods().end(); ++entry) {
        const DRGoods* goods = Config().TbGoods().GetOrDefault(entry->key());
        const DRBox* box = Config().TbBox().GetOrDefault(entry->key());
        if (goods && goods->MainType == GoodsMainType::Box && box) {
            // The count is copied before the erase, which invalidates the iterator. That is also
            // why the method returns right after the swap instead of going on with the loop.
            const int count = entry->value();
            reward.mutable_goods()->erase(entry);
            AddNetReward(reward, ConvertNetReward(box->RewardCounter, box->RewardGoods), count);
            return;
        }
    }
}

} // namespace

// Starts with the newcomers' calendar and day 1 open for signing. The accumulate calendar stays
// closed until CheckDaySignAccumulate opens its days.
void LocalStorageManager::InitDaySign() {
    DaySignInfo& sign = _save.daySignInfo.Renew();
    sign.signRewards = CalendarOf(SignInType::NewPlayer);
    sign.accumulateRewards = CalendarOf(SignInType::Accumulate);
    Open(sign.signRewards, 1);
}

// Opens the day after the last one signed, and brings in a new stretch of days when the current
// one has run out. No date is looked at here, so the caller decides when a new day has come.
void LocalStorageManager::DaySignCheckData(bool atLaunch) {
    DaySignInfo& sign = _save.daySignInfo.Edit();
    const int next = sign.signedIn + 1;
    if (sign.signRewards.contains(next)) {
        // The day is already open or already signed, so nothing has changed and no list is sent.
        if (!Open(sign.signRewards, next))
            return;
    } else {
        const Calendar normal = CalendarOf(SignInType::Normal);
        // Carries on in the normal calendar if it has the next day, otherwise wraps round to day
        // 1. With 7 days signed, next is 8: a table that reaches day 8 goes on from there, a
        // shorter one starts over.
        const int first = normal.contains(next) ? next : 1;
        // Both bounds are lower_bound, so the end is exclusive and gaps in the table do no harm:
        // from day 8 the range stops before day 15. The days are copied, as the local calendar
        // ends with this block.
        sign.signRewards = Calendar(normal.lower_bound(first), normal.lower_bound(first + DaysOnShow));
        Open(sign.signRewards, first);
        // A new round begins, so the sign-in count and the accumulate rewards start over together.
        // Resetting only one would leave the accumulate days out of step with signedIn.
        if (first == 1) {
            sign.signedIn = 0;
            sign.accumulateRewards = CalendarOf(SignInType::Accumulate);
        }
    }
    if (!atLaunch)
        ResponseUtils::SendResponseDaySignList();
}

// Marks the day as signed and returns its reward without adding it to the player; that is left to
// the caller.
std::optional<Reward> LocalStorageManager::DaySignGetSignReward(int day) {
    DaySignInfo& sign = _save.daySignInfo.Edit();
    std::optional<Reward> reward = Take(sign.signRewards, day);
    if (reward) {
        // The count goes up before the accumulate check, which opens the entry whose day equals
        // the new count: the third sign-in opens entry 3, if there is one.
        ++sign.signedIn;
        CheckDaySignAccumulate();
    }
    return reward;
}

// Opens only the entry that matches signedIn exactly, so it has to be called after each single
// increment. A count without an entry is ignored.
void LocalStorageManager::CheckDaySignAccumulate() {
    DaySignInfo& sign = _save.daySignInfo.Edit();
    Open(sign.accumulateRewards, sign.signedIn);
}

std::optional<Reward> LocalStorageManager::DaySignGetAccumulateReward(int day) {
    // The count is compared before Edit is called, so a claim that comes too early leaves the
    // record untouched. After that Take still demands that the day is open and not yet taken.
    return _save.daySignInfo->signedIn < day ? std::nullopt : Take(_save.daySignInfo.Edit().accumulateRewards, day);
}

void LocalStorageManager::LuckySpinDailyReset() {
    _save.luckySpinData.Edit().DailyReset();
    ResponseUtils::SendResponseLuckySpinUpdate();
}

// Starts a new season when the schedule offers a window, and first mails what is left of the old
// one. With sendNew false the season is set up silently, as CheckActivityOnLaunch wants it.
void LocalStorageManager::CheckFashionPassStart(bool sendNew) {
    const DRActivity* activity = Config().TbActivity().GetOrDefault(ActivityType::FashionPass);
    if (!activity || !ActivityCanOpen(EGameFuncType::FashionPass))
        return;
    const auto& pass = _save.fashionPassInfo;
    if (pass && Now() < pass->endTs + activity->Duration)
        return;
    const auto window = TableConfigHelper::TryStartNewActivity(ActivityType::FashionPass, pass ? pass->startTs : 0,
                                                               pass ? pass->endTs : 0);
    if (!window)
        return;
    // The end of a season goes by the device's clock, which may lag far behind the one that starts the next.
    if (pass && !pass->isMailed)
        MailFashionPassRewards();
    // Replaces the season's record together with its lists of claimed levels, so the mailing above
    // has to come first.
    InitFashionPass(window->startTime, window->endTime);
    if (sendNew) {
        OnActivityStart(ActivityType::FashionPass);
        ResponseUtils::SendResponseFashionPassInfo();
    }
}

void LocalStorageManager::InitFashionPass(int64_t startTs, int64_t endTs) {
    _save.fashionPassInfo.Renew().SetNewCycle(startTs, endTs, 0);
    // The pass level is worked out from the activity goods held, so goods left from the last
    // season would count towards the new one.
    ClearActivityGoods(ActivityType::FashionPass);
}

void LocalStorageManager::CheckFashionPassEnd() {
    const auto& pass = _save.fashionPassInfo;
    // isMailed lets this run every second and still mail a season only once.
    if (pass && !pass->isMailed && Utils::GetTimestampSeconds() > pass->endTs)
        MailFashionPassRewards();
}

// Gathers every free reward not yet claimed, the paid ones if the pass was bought, and the endless
// rounds, into one mail. With 30 normal levels and the pass at level 33, the loop covers 0 to 30
// and TakeEndlessRewards the other 3. Rewards for ads are not included.
void LocalStorageManager::MailFashionPassRewards() {
    LocalFashionPassInfo& pass = _save.fashionPassInfo.Edit();
    Reward unclaimed;
    // Level 0 has its rewards too, and a season that never left it has them to mail.
    for (int level = 0; level <= std::min(pass.level, FashionDataHelper::GetMaxNormalLevel()); ++level) {
        const DRFashionPass* row = FashionDataHelper::GetLevelItem(level);
        // AppendOnce both tests and marks the level, so whatever goes into the mail can no longer
        // be claimed by hand.
        if (row && AppendOnce(pass.claimedFreeLevels, level))
            AddNetReward(unclaimed, ConvertNetReward(row->FreeCounter, row->FreeGoods));
        if (row && pass.vipLevel != PassVipLevel::Free && AppendOnce(pass.claimedVipLevels, level))
            AddNetReward(unclaimed, ConvertNetReward(row->PayCounter, row->PayGoods));
    }
    TakeEndlessRewards(unclaimed);
    if (!CounterExtension::IsEmpty(unclaimed))
        SaveLocalEmails(MAIL_ID_SEASONPASS_REWARD, {}, unclaimed);
    // Set even when there was nothing to mail; otherwise the check made every second would come
    // back here again and again.
    pass.isMailed = true;
    ResponseUtils::SendResponseFashionPassInfo();
    _work.AfterCommit([] { GameEvent::Send(Events::SeasonPassActivityOver); });
}

// Adds one loop reward for each level above both the last normal level and the level rewarded so
// far, and returns how many. With 30 normal levels, level 33 and nothing taken yet it gives 3; a
// call at level 34 then gives 1.
int LocalStorageManager::TakeEndlessRewards(Reward& reward) {
    LocalFashionPassInfo& pass = _save.fashionPassInfo.Edit();
    const int count = std::max(0, pass.level - std::max(pass.rewardLevel, FashionDataHelper::GetMaxNormalLevel()));
    if (const DRFashionPass* loop = FashionDataHelper::GetLoopItem(); loop && count > 0)
        AddNetReward(reward, ConvertNetReward(loop->PayCounter, loop->PayGoods), count);
    pass.SetEndlessRewardLevel(pass.level);
    return count;
}

// Does nothing without a season or a store item. Only the item tagged basic_vip changes the pass
// type, while the level is worked out anew for any item.
void LocalStorageManager::OnFashionPassPackSuccess(int storeItemId) {
    const DRStoreItem* item = Config().TbStoreItem().GetOrDefault(storeItemId);
    if (!_save.fashionPassInfo || !item)
        return;
    LocalFashionPassInfo& pass = _save.fashionPassInfo.Edit();
    if (item->Tag == "basic_vip")
        pass.vipLevel = PassVipLevel::Vip1;
    // Reads the goods held at this moment, so the purchase must have been granted already, as
    // OnStoreGetInAppPurchaseReward does.
    pass.CalculateLevel(ActivityGoodsCount(ActivityType::FashionPass));
    ResponseUtils::SendResponseFashionPassInfo();
}

// Claims one part of a level, or all open endless rounds at once. Each refusal returns before the
// reward is granted.
S2C_FashionPassClaimReward LocalStorageManager::FashionPassClaimReward(int level, int vipLevel, bool withAds) {
    S2C_FashionPassClaimReward reply;
    reply.set_level(level);
    reply.set_vip(vipLevel);
    if (!_save.fashionPassInfo || level > _save.fashionPassInfo->level)
        return Refused(reply, Param_Error, "Level is not enough");

    LocalFashionPassInfo& pass = _save.fashionPassInfo.Edit();
    const DRFashionPass* row = FashionDataHelper::GetLevelItem(level);
    Reward reward;
    // A level outside the normal range, such as -1 or one above the maximum, asks for the endless
    // rewards. The reply's level then carries the number of rounds taken, not a level.
    if (level < 0 || level > FashionDataHelper::GetMaxNormalLevel()) {
        if (pass.rewardLevel >= pass.level)
            return Refused(reply, Not_Ok, "Rewarded");
        reply.set_level(TakeEndlessRewards(reward));
    } else if (!row) {
        return Refused(reply, Param_Error, fmt::format("not find FashionPass[{}] Config.", level));
    } else if (vipLevel == static_cast<int>(PassVipLevel::Vip1)) {
        // Tested before AppendOnce, which would otherwise mark the level as claimed for a player
        // who is then refused.
        if (pass.vipLevel == PassVipLevel::Free)
            return Refused(reply, Param_Error, "Not vip");
        if (!AppendOnce(pass.claimedVipLevels, level))
            return Refused(reply, Param_Error, fmt::format("Claimed reward vip {}", level));
        reward = ConvertNetReward(row->PayCounter, row->PayGoods);
    } else if (vipLevel == static_cast<int>(PassVipLevel::Free)) {
        // The free part and the ad part are tracked apart. A player may take the free part now and
        // return with an ad for the rest, or take both in one call; only a call that gains neither
        // is refused.
        const bool takesFree = AppendOnce(pass.claimedFreeLevels, level);
        const bool takesAd = withAds && AppendOnce(pass.claimedAdsLevels, level);
        if (!takesFree && !takesAd)
            return Refused(reply, Param_Error, fmt::format("Claimed reward free {}", level));
        if (takesFree)
            reward = ConvertNetReward(row->FreeCounter, row->FreeGoods);
        if (takesAd)
            AddNetReward(reward, ConvertNetReward(row->AdCounter, row->AdGoods));
    }

    // Granted before the box is swapped for its contents, because the swap changes this same
    // reward and is meant for the reply alone.
    AddReward(reward, UsageCommon);
    ShowFirstBoxOpened(reward);
    *reply.mutable_reward() = std::move(reward);
    ResponseUtils::SendResponseFashionPassInfo();
    return reply;
}

// Gives an empty reward when there is no running season or no goods to pay in. The season's start
// counts as inside, its end as outside.
Reward LocalStorageManager::SeasonPassWinPoints() const {
    constexpr auto Key = "fashionpass_win_points";
    constexpr int Default = 5;
    Reward points;
    const auto& pass = _save.fashionPassInfo;
    const int goodsId = ActivityGoodsId(ActivityType::FashionPass);
    if (!pass || pass->isMailed || goodsId < 1 || Now() < pass->startTs || Now() >= pass->endTs)
        return points;
    // The default applies only when the key is missing. A configured 0 is respected and switches
    // the points off.
    const int count =
        Config().TbGlobalConfig().GetByKey(Key) ? TableConfigHelper::GetGlobalConfigValueInt(Key) : Default;
    if (count > 0)
        SetGoods(points, goodsId, count);
    return points;
}

// Edit creates a row for an id that has none. LevelPassGetReward reads only the saved rows, so a
// level without one could not be claimed.
void LocalStorageManager::InitLevelPass() {
    for (const DRLevelPass& level : Config().TbLevelPass().DataList())
        _save.levelPassInfo.Edit(level.Id);
}

// Marks the parts as taken, collects them in reward and returns the rows that changed. The
// caller's reward is emptied first, and granting it is left to the caller.
std::vector<LevelPassRow> LocalStorageManager::LevelPassGetReward(int level, LevelPassGetRewardType type,
                                                                  Reward& reward) {
    std::vector<LevelPassRow> rows;
    // Shared by the three parts below: one member pointer names the flag that records the claim,
    // the other the part of the row that holds the reward. A level without a row, or a part
    // already taken, gives false and changes nothing.
    const auto take = [&](const LevelPassReward& state, bool LevelPassReward::*taken,
                          const Reward& (LevelPassRow::*part)() const) {
        const auto row = state.ToProto();
        if (!row || state.*taken)
            return false;
        _save.levelPassInfo.Edit(state.id).*taken = true;
        AddNetReward(reward, (*row.*part)());
        return true;
    };
    const auto takeFree = [&](auto& state) {
        return take(state, &LevelPassReward::isGetFreeReward, &LevelPassRow::freereward);
    };
    const auto takeAds = [&](auto& state) {
        return take(state, &LevelPassReward::isGetAdsReward, &LevelPassRow::adsreward);
    };
    const auto takePay = [&](auto& state) {
        // The purchase is checked first, so the pay flag stays unset and the reward can still be
        // claimed after buying the pass.
        return _save.statistics->HasLevelPass() &&
               take(state, &LevelPassReward::isGetPayReward, &LevelPassRow::payreward);
    };

    reward.Clear();
    if (type == CollectAll) {
        for (const LevelPassReward& state : _save.levelPassInfo.All()) {
            // Stopping at the first level above the player's counts on the rows coming in rising
            // order of id.
            if (state.id > _player.Level())
                break;
            // Taken on its own line so that both parts are attempted; inside the condition, a
            // success on one side of the || would skip the other. The row is listed once even if
            // both were taken. Ad rewards are not part of CollectAll.
            const bool tookFree = takeFree(state);
            if (takePay(state) || tookFree)
                rows.push_back(*state.ToProto());
        }
    } else if (const LevelPassReward* state = _save.levelPassInfo.Find(level)) {
        if ((type == Free || type == FreeWithAds) && takeFree(*state))
            rows.push_back(*state->ToProto());
        if (((type == Ads || type == FreeWithAds) && takeAds(*state)) || (type == Pay && takePay(*state)))
            rows.push_back(*state->ToProto());
    }
    return rows;
}

} // namespace LocalStorage
