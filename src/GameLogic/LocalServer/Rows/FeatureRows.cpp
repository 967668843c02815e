/*
 * Turns stored feature rows into the messages the client reads, and holds the small rules that
 * change those rows. Most `ToProto` methods copy fields one by one, but the level pass looks its
 * rewards up in the config table each time. Daily tasks and mails instead fix their reward, and
 * mails also their text, in a `Creat...` function, and send the stored result later. The season
 * pass is the part with real state: `SetNewCycle` starts a season, `CalculateLevel` turns a
 * growing point count into levels, and `FixChangeCountLevel` gets a stuck row moving again.
 */
#include "GameLogic/LocalServer/Rows/FeatureRows.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/LocalServer/Rules.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameProto/GenConfig/TbLevelPass.h"

namespace LocalStorage {

// False for a row that has had no season, since `endTs` is then 0.
bool LocalFashionPassInfo::InExpireDate() const {
    return Now() < endTs;
}

// Needs an `endTs` above 0, so a row without a season is not expired either. Both comparisons are
// strict: with `endTs` 1000 the pass is in date at 999 and expired at 1001.
bool LocalFashionPassInfo::IsExpired() const {
    return endTs > 0 && endTs < Now();
}

bool LocalFashionPassInfo::ClaimedFreeLevel(int passLevel) const {
    return Holds(claimedFreeLevels, passLevel);
}

bool LocalFashionPassInfo::ClaimedVipLevel(int passLevel) const {
    return Holds(claimedVipLevels, passLevel);
}

void LocalFashionPassInfo::CalculateLevel(int points) {
    // `points` is a running total, not a gain. A total that is equal or lower changes nothing, and
    // the mark is not lowered, so spending points and regaining them does not count twice.
    if (points <= lastLinkedItemNum)
        return;
    AddTo(curLevelPoint, points - lastLinkedItemNum);
    lastLinkedItemNum = points;
    const int lastNormalLevel = FashionDataHelper::GetMaxNormalLevel();
    // Normal levels are climbed one at a time because each can have its own cost. Beyond the last
    // normal level, 250 points at a cost of 100 give 2 levels in one step and leave 50. The check
    // for a cost above 0 also keeps the division valid and the loop finite.
    while (nextLevelPoint > 0 && curLevelPoint >= nextLevelPoint) {
        // The endless levels all cost the same, so any number of them is one step.
        const int levels = level > lastNormalLevel ? curLevelPoint / nextLevelPoint : 1;
        // Must use the cost that `levels` was worked out with, so it comes before `nextLevelPoint`
        // is replaced.
        curLevelPoint -= levels * nextLevelPoint;
        AddTo(level, levels);
        nextLevelPoint = FashionDataHelper::GetLevelUpPoint(level);
    }
}

// `vipLevel` and `claimedTimes` are not touched here and carry over.
void LocalFashionPassInfo::SetNewCycle(int64_t start, int64_t end, int startLevel) {
    claimedFreeLevels.clear();
    claimedVipLevels.clear();
    claimedAdsLevels.clear();
    // With the mark at 0, whatever the bag still holds counts as new: 300 leftover points would
    // all be taken over by the next `CalculateLevel(300)`.
    point = rewardLevel = keyAnim = curLevelPoint = lastLinkedItemNum = 0;
    level = startLevel;
    // Looked up from `level`, so the start level has to be set first.
    nextLevelPoint = FashionDataHelper::GetLevelUpPoint(level);
    startTs = start;
    endTs = end;
    isMailed = false;
    passId = Utils::GetDateString(Utils::GetDateTimeFromTimestamp(start, true), true);
}

// Acts only when `nextLevelPoint` is 0 or less, the state in which `CalculateLevel` gathers points
// but cannot climb.
void LocalFashionPassInfo::FixChangeCountLevel(int points) {
    if (nextLevelPoint > 0 || IsExpired())
        return;
    curLevelPoint = 0;
    level = std::max(level, 0);
    nextLevelPoint = FashionDataHelper::GetLevelUpPoint(level);
    // Points already in the bag are marked as taken over without being credited; only later gains
    // fill the level.
    lastLinkedItemNum = points;
}

// `point`, `keyAnim`, `claimedTimes` and `isMailed` stay on the server side and are not sent.
FashionPassInfo LocalFashionPassInfo::ToProto() const {
    FashionPassInfo info;
    info.set_passid(passId);
    info.set_startts(startTs);
    info.set_endts(endTs);
    info.set_level(level);
    info.set_viplevel(static_cast<int>(vipLevel));
    info.set_endlessrewardlevel(rewardLevel);
    info.set_nextlevelpoint(nextLevelPoint);
    info.set_curlevelpoint(curLevelPoint);
    info.set_lastlinkeditemnum(lastLinkedItemNum);
    CopyInto(info.mutable_claimedfreelevels(), claimedFreeLevels);
    CopyInto(info.mutable_claimedviplevels(), claimedVipLevels);
    CopyInto(info.mutable_claimedadslevels(), claimedAdsLevels);
    return info;
}

// The row stores just three claim flags. The rewards come from the current table, so a table
// change shows up in old rows too.
std::optional<LevelPassRow> LevelPassReward::ToProto() const {
    const DRLevelPass* config = Config().TbLevelPass().GetOrDefault(IntId());
    if (!config)
        return std::nullopt;
    LevelPassRow row;
    row.set_level(IntId());
    row.set_freerewardstatus(isGetFreeReward);
    row.set_payrewardstatus(isGetPayReward);
    row.set_adsrewardstatus(isGetAdsReward);
    *row.mutable_freereward() = ConvertNetReward(config->FreeCounter, config->FreeGoods);
    *row.mutable_payreward() = ConvertNetReward(config->PayCounter, config->PayGoods);
    *row.mutable_adsreward() = ConvertNetReward(config->AdCounter, config->AdGoods);
    return row;
}

std::string LevelPassReward::ToString() const {
    return fmt::format("LevelPassReward: Level={}, IsGetFreeReward={}, IsGetPayReward={}, IsGetAdsReward={}", id,
                       isGetFreeReward, isGetPayReward, isGetAdsReward);
}

DaySignReward LocalDaySignReward::ToProto() const {
    DaySignReward day;
    *day.mutable_reward() = reward;
    day.set_state(state);
    return day;
}

// A free turn has no daily counter of its own; it shows only in the total.
void LuckySpinInfo::UseFree() {
    AddTo(totalTurnCount, 1);
}

// The wait runs from this use and replaces any earlier end: at 1000 with a wait of 300, the next
// end is 1300.
void LuckySpinInfo::UseAd(int waitSeconds) {
    AddTo(useAdCount, 1);
    AddTo(totalTurnCount, 1);
    adCdEndTime = Now() + waitSeconds;
}

void LuckySpinInfo::UseDiamond() {
    AddTo(useDiamondCount, 1);
    AddTo(totalTurnCount, 1);
}

// `totalTurnCount` is left alone, as it runs across days.
void LuckySpinInfo::DailyReset() {
    useDiamondCount = 0;
    useAdCount = 0;
    adCdEndTime = 0;
}

// Takes over a mail from the game server with its texts as they are. `mailId` becomes the local
// key, while the server's own id is kept in `remoteId`.
LocalMailInfo LocalMailInfo::CreatLocalMail(int64_t mailId, const EmailInfoBrief& brief) {
    LocalMailInfo mail;
    mail.id = mailId;
    mail.remoteId = brief.id();
    mail.iconAtlas = brief.iconatlas();
    mail.icon = brief.icon();
    mail.title = brief.title();
    mail.desc = brief.content();
    mail.sender = brief.sender();
    mail.date = brief.ctime();
    // Without this check a mail without a reward would hold an empty one, and `ToProto` would send
    // it as present.
    if (brief.has_reward())
        mail.reward = brief.reward();
    return mail;
}

// Title and sender are looked up now and stored as finished text, not as keys. A given `text` is
// used as it stands, without a lookup.
LocalMailInfo LocalMailInfo::CreatLocalMail(int64_t mailId, const DRMailContent& content, const std::string& text,
                                            const std::optional<Reward>& gift) {
    const auto translated = [](const std::string& key) {
        return StringUtils::IsBlank(key) ? std::string() : LocalizationSet::FormatStringByKey(key);
    };
    LocalMailInfo mail;
    mail.id = mailId;
    mail.iconAtlas = content.IconAtlas;
    mail.icon = content.Icon;
    mail.title = translated(content.Title);
    mail.sender = translated(content.Sender);
    mail.desc = StringUtils::IsBlank(text) ? TableConfigHelper::MailModDesc(content) : text;
    mail.date = Now();
    // Always sets a reward, even if the template's is empty, unlike the overload for server mails.
    mail.reward = gift ? *gift : ConvertNetReward(content.RewardCounter, content.RewardGoods);
    return mail;
}

MailDetail LocalMailInfo::ToProto() const {
    MailDetail detail;
    detail.set_mailid(id);
    detail.set_iconatlas(iconAtlas);
    detail.set_icon(icon);
    detail.set_title(title);
    detail.set_desc(desc);
    detail.set_sender(sender);
    detail.set_date(date);
    if (reward)
        *detail.mutable_reward() = *reward;
    return detail;
}

// Copies the condition and its parameters into the row, so `IsSameCondition` and `ToProto` work
// without the table.
LocalDailyTaskInfo LocalDailyTaskInfo::CreatDailyTask(const DRDailyTask& task, int playerLevel) {
    LocalDailyTaskInfo info;
    info.id = task.Id;
    info.taskConditionType = task.TaskCondition;
    info.paramM = task.ParaM;
    info.paramN = task.ParaN;
    info.status = Doing;
    // This task's coins depend on the player's level at creation and are not adjusted later; the
    // table's own counter and goods are not used for it.
    if (task.TaskCondition == TaskCondition::FinishDailyTaskN)
        info.reward.mutable_counter()->set_coin(TableConfigHelper::FinishAllDailyTaskCoin(playerLevel));
    else
        info.reward = ConvertNetReward(task.Counter, task.Goods);
    return info;
}

DailyTaskInfo LocalDailyTaskInfo::ToProto() const {
    DailyTaskInfo info;
    info.set_taskid(IntId());
    info.set_state(status);
    info.set_condition(static_cast<int>(taskConditionType));
    info.set_progress(process);
    info.set_total(paramN);
    *info.mutable_reward() = reward;
    return info;
}

// A row exists only for goods already received, so the lowest status sent is `StatusHave`.
CollectionRow CollectionInfo::ToProto() const {
    CollectionRow row;
    row.set_id(IntId());
    row.set_status(isGetReward ? StatusRewarded : StatusHave);
    return row;
}

std::string CollectionInfo::ToString() const {
    return fmt::format("CollectionInfo: GoodsId={}, IsGetReward={}", id, isGetReward);
}

// Paints go out in ascending level id, the order of the map, not in order of painting.
GalleryRow GalleryInfo::ToProto() const {
    GalleryRow row;
    row.set_pageindex(pageIndex);
    row.set_status(isGetReward ? RewardState_Claimed : RewardState_NotClaim);
    for (const auto& [levelId, date] : paintInfoDic) {
        PaintInfo& paint = *row.add_paints();
        paint.set_levelid(levelId);
        paint.set_date(date);
    }
    return row;
}

std::string GalleryInfo::ToString() const {
    return fmt::format("GalleryInfo: PageIndex={}, IsGetReward={}", pageIndex, isGetReward);
}

} // namespace LocalStorage
