// The profile, mail, usage caches, the collection and activities.

#include "GameLogic/LocalServer/Rules.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameProto/GenConfig/TbCollection.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/GenConfig/TbUserHead.h"

namespace LocalStorage {

// Changes the name for free or for diamonds. An empty name or the current one is refused before
// anything is charged.
S2C_PlayerChangeName LocalStorageManager::PlayerChangeName(const std::string& name) {
    S2C_PlayerChangeName reply;
    if (name.empty() || name == _save.player->userName)
        return Refused(reply, Param_Error, fmt::format("name:{} is not valid", name));

    // With one free change, a count of 0 is free and a count of 1 pays. The price is settled
    // before the change is made, so the change itself cannot affect it.
    const bool isFree = _save.player->changeNameTimes < TableConfigHelper::GetChangeNameFreeTimes();
    // The lower bound of 0 keeps a negative configured cost from reaching PayDiamonds.
    const int price = isFree ? 0 : std::max(0, TableConfigHelper::GetChangeNameCost());
    if (PayDiamonds(price, UsageCommon)) {
        _player.PlayerChangeName(name);
        _l2rBridge.UpLoadPlayerName(name);
        reply.set_changecostdia(price);
    } else {
        reply = Refused(reply, Diamond_Not_Enough, "diamond not enough");
    }
    // Read back from the save on both paths, so a player short of diamonds is shown the name still
    // in force.
    reply.set_playername(_save.player->userName);
    reply.set_changenametimes(_save.player->changeNameTimes);
    return reply;
}

S2C_PlayerChangeLanguage LocalStorageManager::PlayerChangeLanguage(const std::string& language) {
    // An empty language changes nothing and merely asks for the saved one, which the reply carries
    // in either case.
    if (!language.empty()) {
        _save.player.Edit().language = language;
        _l2rBridge.UpLoadPlayerLanguage(language);
    }
    S2C_PlayerChangeLanguage reply;
    reply.set_lan(_save.player->language);
    return reply;
}

// Common to heads and frames; the member pointer says which of the two is changed. Choosing what
// is already worn neither edits the save nor uploads.
void LocalStorageManager::ChangeLook(int id, int PlayerInfo::*worn) {
    if ((*_save.player).*worn == id)
        return;
    _save.player.Edit().*worn = id;
    // Both values are uploaded together, whichever of them changed.
    _l2rBridge.UploadPlayerHeadAndFrame(_save.player->avatar, _save.player->frame);
}

S2C_PlayerChangeHead LocalStorageManager::PlayerChangeHead(int headId) {
    ChangeLook(headId, &PlayerInfo::avatar);
    S2C_PlayerChangeHead reply;
    reply.set_playerheadid(headId);
    return reply;
}

S2C_PlayerChangeFrame LocalStorageManager::PlayerChangeFrame(int frameId) {
    ChangeLook(frameId, &PlayerInfo::frame);
    S2C_PlayerChangeFrame reply;
    reply.set_playerframeid(frameId);
    return reply;
}

// Common to heads and frames: one member pointer names the field worn, the other the list of
// unlocked ids. Reply is a template parameter so that a refusal comes back as the caller's own
// message type.
template <class Reply>
Reply LocalStorageManager::UnlockLook(int id, int PlayerInfo::*worn, std::vector<int> HeadFrameInfo::*unlocked,
                                      UsageType usage) {
    if (Holds((*_save.headFrameInfo).*unlocked, id))
        return Refused(Reply(), Buy_Before, "Buy already");
    const DRUserHead* row = Config().TbUserHead().GetOrDefault(id);
    if (!row)
        return Refused(Reply(), Param_Error, fmt::format("not find UserHead[{}] Config.", id));
    // Payment is the last check, so no diamonds are taken for a look already owned or missing from
    // the table.
    if (!PayDiamonds(row->UnlockCost, usage))
        return Refused(Reply(), Diamond_Not_Enough, "diamond not enough");
    // A look just bought is put on at once as well as added to the unlocked list.
    _save.player.Edit().*worn = id;
    (_save.headFrameInfo.Edit().*unlocked).push_back(id);
    return Reply();
}

S2C_PlayerUnlockHead LocalStorageManager::PlayerUnlockHead(int headId) {
    auto reply =
        UnlockLook<S2C_PlayerUnlockHead>(headId, &PlayerInfo::avatar, &HeadFrameInfo::unlockHeads, UsagePlayerHead);
    // The id is filled in only on success, so a refused reply does not name a head as unlocked.
    if (reply.errcode() == Ok)
        reply.set_playerheadid(headId);
    return reply;
}

S2C_PlayerUnlockFrame LocalStorageManager::PlayerUnlockFrame(int frameId) {
    auto reply = UnlockLook<S2C_PlayerUnlockFrame>(frameId, &PlayerInfo::frame, &HeadFrameInfo::unlockFrames,
                                                   UsagePlayerHeadFrame);
    if (reply.errcode() == Ok)
        reply.set_playerframeid(frameId);
    return reply;
}

void LocalStorageManager::PlayerStatisticsReset() {
    _save.statistics.Edit().DailyReset();
    ResponseUtils::SendResponsePlayerStastics();
}

// Gives nullopt for a level without a row; CheckLevel skips such a level and still pays the
// others.
std::optional<Reward> LocalStorageManager::PlayerLevelUpReward(int level) const {
    const DRLevel* row = Config().TbLevel().GetOrDefault(level);
    return row ? std::optional(ConvertNetReward(row->Counter, row->Goods)) : std::nullopt;
}

void LocalStorageManager::PlayerLevelUpGetReward(const Reward& reward) {
    AddReward(reward, UsageLevelUp, "PlayerLevelUp");
}

// Brings the level into line with the total experience, pays for each level passed and returns how
// many were gained. Going from level 3 to 5 pays levels 4 and 5 in one reward and returns 2.
int LocalStorageManager::CheckLevel() {
    const int oldLevel = _save.player->level;
    const int newLevel = Config().TbLevel().GetLevelNumByExp(_save.player->exp);
    // The level only moves up here: if the table gives a lower level for the same experience, the
    // saved one stands.
    if (newLevel <= oldLevel)
        return 0;
    // The level is set before the rewards are granted: their own experience comes back here and must find no more
    // levels to pay.
    _save.player.Edit().level = newLevel;
    Reward reward;
    // Starts one above the old level, which was paid for when it was reached, and includes the new
    // one.
    for (int level = oldLevel + 1; level <= newLevel; ++level) {
        if (const std::optional<Reward> part = PlayerLevelUpReward(level))
            LocalStorageHelp::AddNetReward(reward, *part);
    }
    PlayerLevelUpGetReward(reward);
    ResponseUtils::SendResponseLevelUpdate(reward);
    _l2rBridge.OnLevelUp(oldLevel, newLevel);
    _taskHandler.OnPlayerLevelUp(oldLevel, newLevel);
    CheckActivityOnLevelUp(oldLevel, newLevel);

    // Read after the grant, so the amounts include the level rewards.
    const PlayerInfo& player = *_save.player;
    const VemtRecord::Amounts current{player.coin, player.diamond, player.live};
    const VemtRecord::Amounts used{player.totalUsedCoin, player.totalUsedDiamond, player.totalUsedLive};
    const VemtRecord::Amounts got{player.totalGetCoin, player.totalGetDiamond, player.totalGetLive};
    // The amounts are captured by value, because the player's record may have changed again by the
    // time the commit is done. Each level gained gets its own record, all with the same amounts.
    _work.AfterCommit([=] {
        for (int level = oldLevel + 1; level <= newLevel; ++level)
            VemtRecord::Record_levelup(level, current, used, got);
    });
    return newLevel - oldLevel;
}

// Counts upwards in the saved statistics and does not look at the mails present, so deleting a
// mail does not free its id for another.
int64_t LocalStorageManager::NextMailId() {
    return ++_save.statistics.Edit().mailCount;
}

// Without a content row no mail is stored and no id is used up. The reward is optional, for mails
// that only carry text.
void LocalStorageManager::SaveLocalEmails(int mailModId, const std::string& text, const std::optional<Reward>& reward) {
    const DRMailContent* content = Config().TbMailContent().GetOrDefault(mailModId);
    if (!content)
        return;
    _save.mails.Put(LocalMailInfo::CreatLocalMail(NextMailId(), *content, text, reward));
    ResponseUtils::SendResponseMailListUpdate();
}

// Stores the mails from the server that are not known yet. If 7 is known and the list holds 7, 9
// and 9, only one mail is added, for 9.
void LocalStorageManager::SaveRemoteEmails(const S2C_HTTP_EmailList& list) {
    // A copy, joined with the remote ids of the mails now in the save. The member also holds ids
    // whose mails have since been deleted, so a late list does not bring them back.
    std::set<int64_t> known = _remoteEmailIdList;
    for (const LocalMailInfo& mail : _save.mails.All())
        known.insert(mail.remoteId);

    // Compared after the loop, so the client hears of an update only if a mail was really added.
    const int countBefore = _save.mails.Count();
    for (const EmailInfoBrief& brief : list.emails()) {
        // Stored, such a mail could not be told from a local one, and would come again at every launch.
        if (brief.id() < 1)
            Log::Warning("Skipped a mail from the game server with the id {}", brief.id());
        else if (known.insert(brief.id()).second)
            _save.mails.Put(LocalMailInfo::CreatLocalMail(NextMailId(), brief));
    }
    if (_save.mails.Count() != countBefore)
        ResponseUtils::SendResponseMailListUpdate();
}

// Only marks the mail; the reward is not granted here. Find comes first because Edit would create
// an empty mail for an unknown id.
void LocalStorageManager::MailGetReward(int64_t mailId) {
    if (_save.mails.Find(mailId))
        _save.mails.Edit(mailId).isGetReward = true;
}

// Removes a mail only if the server confirms the deletion and its reward was taken. A mail still
// unclaimed stays even when its id is in the list.
void LocalStorageManager::DeleteRemoteMails(const S2C_HTTP_EmailDeleteReaded& deleted) {
    const int count = _save.mails.EraseIf(
        [&](const LocalMailInfo& mail) { return mail.isGetReward && Contains(deleted.ids(), mail.remoteId); });
    if (count > 0)
        ResponseUtils::SendResponseMailListUpdate();
}

// Remembers the server's mails by id and clears out claimed local ones. Claimed mails from the
// server are kept: CheckRemoteMailData still needs them to ask for their deletion, and
// DeleteRemoteMails removes them once that is confirmed.
void LocalStorageManager::CheckLocalMailData() {
    for (const LocalMailInfo& mail : _save.mails.All())
        if (mail.remoteId > 0)
            _remoteEmailIdList.insert(mail.remoteId);
    _save.mails.EraseIf([](const LocalMailInfo& mail) { return mail.remoteId <= 0 && mail.isGetReward; });
}

// Asks the server to delete the mails whose rewards were taken. The rows stay in the save until
// the answer arrives, so a failed request can be repeated from them.
void LocalStorageManager::CheckRemoteMailData() {
    std::vector<int64_t> taken;
    for (const LocalMailInfo& mail : _save.mails.All())
        if (mail.remoteId > 0 && mail.isGetReward)
            taken.push_back(mail.remoteId);
    if (!taken.empty())
        _l2rBridge.DeleteRemoteMails(taken);
}

// Using the same id again overwrites the earlier entry and its time; the counts are not added up.
void LocalStorageManager::AddUsageCache(int64_t usageId, const std::string& rewardType, int count) {
    LocalUsageCache& cache = _save.usageCaches.Edit(usageId);
    cache.rewardType = rewardType;
    cache.count = count;
    cache.createdAt = Now();
}

void LocalStorageManager::RemoveUsageCache(int64_t usageId, bool recoverReward) {
    // The refund is worked out and granted before the erase, because the pointer leads into the
    // saved row. With recoverReward false the entry is simply dropped.
    if (const LocalUsageCache* cache = GetUsageCacheItem(usageId); cache && recoverReward) {
        PlayerCounter refund;
        cache->AddRefundTo(refund);
        AddCounter(refund, UsageCache);
    }
    _save.usageCaches.Erase(usageId);
}

std::vector<int> LocalStorageManager::CollectionIds() const {
    std::vector<int> ids;
    for (const CollectionInfo& entry : _save.collectionInfo.All())
        ids.push_back(entry.IntId());
    return ids;
}

// Adds goods to the collection the first time they turn up. Counts are ignored, as are ids below
// 1: with 5 already known, the goods 0, 5 and 8 add only 8.
void LocalStorageManager::CollectionAddGoods(const IntIntDictionary& goods) {
    std::vector<int> added;
    for (const auto& [goodsId, count] : goods) {
        if (goodsId >= 1 && !_save.collectionInfo.Find(goodsId)) {
            _save.collectionInfo.Edit(goodsId);
            added.push_back(goodsId);
        }
    }
    // Goods already collected cause neither a message nor an upload.
    if (added.empty())
        return;
    ResponseUtils::SendResponseCollectionUpdate(added);
    _l2rBridge.SendCollection(CollectionIds(), true);
}

void LocalStorageManager::CollectionAddGoods(int goodsId) {
    CollectionAddGoods(IntIntDictionary{{goodsId, 1}});
}

// Claims the rewards of collected entries and returns the ids claimed. Whatever was in reward is
// replaced, and granting it is left to the caller.
std::vector<int> LocalStorageManager::CollectionGetRewards(const std::vector<int>& goodsIds, Reward& reward) {
    std::vector<int> claimed;
    std::vector<Reward> rewards;
    for (const int goodsId : goodsIds) {
        const CollectionInfo* entry = _save.collectionInfo.Find(goodsId);
        if (!entry || entry->isGetReward)
            continue;
        // Set while the list is still being walked, so an id that appears twice in goodsIds is
        // paid once; the second time it is found already claimed.
        _save.collectionInfo.Edit(goodsId).isGetReward = true;
        claimed.push_back(goodsId);
        if (const DRCollection* row = Config().TbCollection().GetOrDefault(goodsId))
            rewards.push_back(ConvertNetReward(row->Counter, {}));
    }
    reward = LocalStorageHelp::SummaryNetReward(rewards);
    if (!claimed.empty())
        ResponseUtils::SendResponseCollectionUpdate(claimed);
    return claimed;
}

// One collected id is enough. An empty list gives false.
bool LocalStorageManager::HasCollectionStatus(const std::vector<int>& goodsIds) const {
    return std::ranges::any_of(goodsIds, [&](int goodsId) { return _save.collectionInfo.Find(goodsId) != nullptr; });
}

void LocalStorageManager::CollectionUpLoadToRemote() {
    _l2rBridge.SendCollection(CollectionIds(), false);
}

// Only the player's level is reported here; any other condition gives 0, and the two unnamed
// arguments play no part.
int LocalStorageManager::CommonTaskGetProcess(TaskCondition condition, int, int) {
    return condition == TaskCondition::PlayerLevelN ? _player.Level() : 0;
}

// A function opens by player level or by a level reached in the game; any other unlock type counts
// as closed. The bound is inclusive: with an unlock value of 10, player level 10 is enough.
bool LocalStorageManager::ActivityCanOpen(EGameFuncType function) {
    const DRGameFunc* row = Config().TbGameFunc().GetOrDefault(function);
    if (!row || row->Open < 1)
        return false;
    if (row->UnlockCdt == EGameFuncUnLockType::Level)
        return _player.Level() >= row->UnlockValue1;
    return row->UnlockCdt == EGameFuncUnLockType::LevelId && _save.screwInfo->IsReachLevel(row->UnlockValue1);
}

void LocalStorageManager::CheckActivityOnLaunch() {
    // A broken schedule or pass table must not keep the player out of the game. Both are consulted before any row
    // changes, so nothing is left half done.
    try {
        CheckFashionPassEnd();
        CheckFashionPassStart(false);
    } catch (const std::exception& error) {
        Log::Error("CheckSeasonPassStart.LaunchError {}", error.what());
    }
}

void LocalStorageManager::CheckActivityPerSecond() {
    // The end is checked first, so an expired season is mailed under its own rule before a new one
    // is considered. Unlike at launch, an exception here goes on to the caller.
    CheckFashionPassEnd();
    CheckFashionPassStart(true);
}

void LocalStorageManager::OnActivityStart(ActivityType activity) {
    // Waits for the commit, so an activity is not marked as previewed for a start that was not
    // saved.
    _work.AfterCommit([activity] { GameFuncMgr::SetActivityPreviewed(activity); });
}

} // namespace LocalStorage
