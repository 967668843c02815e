/*
 * Carries calls between the local save, the remote server and the client. Calls that change the
 * save go through `CallIn`, which runs them as one transaction and does nothing without a player.
 * Traffic to the server goes through `Send` or `Post`, which hold it back until the work has been
 * committed, so the server is not told of a change that never took hold. Replies to posts re-enter
 * through `CallIn` as transactions of their own. `R2LBridgeHandler` takes what the server wants
 * changed, `L2RBridgeHandler` reports outward, and `C2LHandler` is the client's way in, which some
 * of the server's calls share.
 */
#include "GameLogic/LocalServer/Bridges.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/LocalServer/Rules.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpConstant.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Task.h"

namespace LocalStorage {
namespace {

/// The goods whose comings and goings the game server follows.
constexpr int LoggedGoodsIds[] = {700105, 900301};
// The mail list is asked for in a single request, so this is also the most that one launch
// fetches.
constexpr int MailPageSize = 10000;

LocalStorageManager& Manager() {
    return LocalStorageManager::Instance();
}

// False when there is no player, in which case the rules are not run at all; otherwise the result
// of the transaction. Callers capture by reference and read results right after the call.
bool CallIn(const UnitOfWork::Action& rules) {
    return Manager().HasPlayer() && Manager().Transact(rules);
}

// The request is copied into the callback, because the caller's own is gone by the time the commit
// happens.
template <class Request>
void Send(RouteType route, Request request) {
    Manager().Work().AfterCommit([=] { NetworkManager::SendMessage(route, request); });
}

// Posts after the commit. `onReply` runs only for a reply that arrived with the code `Ok`; a null
// reply or another code is dropped without a retry here. By then the first transaction is over, so
// the reply's changes get a new one.
template <class Reply, class Request>
void Post(Owner owner, const char* path, Request request, std::function<void(const Reply&)> onReply = {}) {
    Manager().Work().AfterCommit([=] {
        HttpRestful::PostProtobuf<Reply>(owner, path, request, [onReply](const Reply* reply) {
            if (reply && reply->errcode() == Ok && onReply)
                CallIn([&] { onReply(*reply); });
        });
    });
}

// One followed item with a count of at least 1 is enough to log the whole dictionary, the other
// goods included. {700105: 1, 5: 3} is logged with both entries, {5: 3} not at all.
void LogGoods(LogType type, const IntIntDictionary& goods) {
    const auto isIncluded = [&](int goodsId) { return goods.contains(goodsId) && goods.at(goodsId) >= 1; };
    if (std::ranges::any_of(LoggedGoodsIds, isIncluded))
        Manager().LogBatchAddLogItem(type, goods);
}

// Builds the same message for coins and diamonds, gained or spent. Counts below 1 send nothing,
// and an empty comment leaves its field unset.
template <class Request>
void LogAmount(RouteType route, int count, UsageType usage, const std::string& comment) {
    if (count < 1)
        return;
    Request request;
    request.set_num(count);
    request.set_usetype(usage);
    if (!comment.empty())
        request.set_comment(comment);
    Send(route, request);
}

// Settles the usages that the server was asked about. Those it does not know are refunded, and all
// of them leave the cache. If 11 and 12 were asked and the reply holds only 11, the cost of 12
// goes back to the player and both entries are removed. Usages cached after the question was sent
// are not in `asked` and stay for the next check.
void SettleUsageCaches(const std::vector<int64_t>& asked, const S2C_HTTP_UsageCheck& reply) {
    std::set<int64_t> known;
    // Ids travel as text; one that does not parse or is below 1 is skipped and so counts as
    // unknown.
    for (const std::string& text : reply.usageids())
        if (const auto id = StringUtils::ParseLong(text); id && *id >= 1)
            known.insert(*id);
    PlayerCounter refund;
    for (const int64_t id : asked) {
        // The entry may have gone since the question was sent, hence the null check. Its refund is
        // taken before the removal below, while the entry still exists.
        if (const LocalUsageCache* cache = Manager().GetUsageCacheItem(id); cache && !known.contains(id))
            cache->AddRefundTo(refund);
        Manager().RemoveUsageCache(id, false);
    }
    // The refunds are summed up first and paid out as one counter.
    Manager().AddCounter(refund, UsageCommon, "recover from cache");
}

// Waits until the game data is ready, then stores the login's name and copies the stored name to
// the player shown on screen. Reading it back from the save means that an empty login name leaves
// the earlier name in use.
Task<> SyncLoginUserNameToLocalServer() {
    co_await NextFrame();
    co_await WaitUntil([] { return GameData::Instance().DataIsReady(); });
    const auto login = GameData::Instance().GetHttpLoginInfo();
    if (!login)
        co_return;
    C2LBridge::C2LHandler().SyncLoginUserName(login->username());
    if (const auto player = GameData::Instance().GetPlayerInfo())
        player->set_name(Manager().Player().Info().userName);
}

// Builds a counter with a single field set, chosen by its setter, so that the coin, diamond, exp
// and live calls can share one path: `&PlayerCounter::set_coin` with 50 gives 50 coins and nothing
// else.
PlayerCounter CounterOf(void (PlayerCounter::*set)(int32_t), int count) {
    PlayerCounter counter;
    (counter.*set)(count);
    return counter;
}

} // namespace

void R2LBridgeHandler::AddReward(const Reward& reward, UsageType usage, std::string_view tag) {
    C2LBridge::C2LHandler().AddReward(reward, usage, tag);
}

// The tag and the usage change places between this call and the one it forwards to.
void R2LBridgeHandler::UseCounter(const PlayerCounter& counter, std::string_view tag, UsageType usage) {
    C2LBridge::C2LHandler().UseCounter(counter, usage, tag);
}

// True only if the ids and count are at least 1, the transaction went through and the bag really
// gave the goods. `taken` is needed because `CallIn` alone tells nothing about the bag.
bool R2LBridgeHandler::UseGoods(int goodsId, int count) {
    bool taken = false;
    return goodsId >= 1 && count >= 1 && CallIn([&] { taken = Manager().UseGoodsOfBag(goodsId, count); }) && taken;
}

// Brings the bag to the wanted totals, which are targets and not changes. With 3 of A and 2 of B
// in the bag, a wish for 5 of A and 0 of B adds 2 of A and takes 2 of B. A negative target counts
// as 0, and goods not listed keep their count.
void R2LBridgeHandler::UpdateActivityTickets(const IntIntDictionary& tickets) {
    CallIn([&] {
        IntIntDictionary toAdd;
        IntIntDictionary toUse;
        for (const auto& [goodsId, wanted] : tickets)
            if (const int change = std::max(wanted, 0) - Manager().GetGoodsCount(goodsId); change != 0)
                (change > 0 ? toAdd : toUse)[goodsId] = std::abs(change);
        Manager().AddGoods(toAdd);
        if (!toUse.empty())
            Manager().UseGoodsOfBag(toUse);
    });
}

void R2LBridgeHandler::SetUserId(int64_t userId, const std::string& guid, const std::string& country) {
    CallIn([&] {
        // The identity is set once: after an id of 1 or more is stored, later calls change
        // nothing, not even the country.
        if (Manager().Player().Info().userId >= 1)
            return;
        PlayerInfo& player = Manager().Save().player.Edit();
        player.userId = userId;
        player.guid = guid;
        player.country = country;
    });
}

// Fills in only what is still unset, so a picture or frame that the player has chosen is not
// overwritten. The two are judged separately.
void R2LBridgeHandler::SetUserAvatar(int avatarId, int avatarFrameId) {
    CallIn([&] {
        PlayerInfo& player = Manager().Save().player.Edit();
        if (player.avatar < 1)
            player.avatar = avatarId;
        if (player.frame < 1)
            player.frame = avatarFrameId;
    });
}

void R2LBridgeHandler::OnUserStatistics(const S2C_UserStatistics& statistics) {
    Manager().SetUserStatistics(statistics);
}

void R2LBridgeHandler::OnReconnect() {
    CallIn([] {
        Manager().LogBatchPushLogToRemoteServer("OnReconnect");
        Manager().LogBatchCheckUpLoadCollection();
    });
}

void R2LBridgeHandler::LogBatchRemoveLogItemByMaxLogId(int64_t maxLogId, bool isErrorCodeOk) {
    CallIn([&] { Manager().LogBatchRemoveLogItemByMaxLogId(maxLogId, isErrorCodeOk); });
}

// Clears the mark that `SendCollection` sets.
void R2LBridgeHandler::SetLogBatchCollectionUploadDel() {
    CallIn([] { Manager().LogBatchCollectionUploadSet(false); });
}

void R2LBridgeHandler::SetLogBatchDel(LogType type, int value) {
    CallIn([&] { Manager().LogBatchSetOrderDel(type, value); });
}

void L2RBridgeHandler::OnAfterLaunch() {
    GetRemoteMails();
    CheckUsageCaches();
}

void L2RBridgeHandler::SendCollection(const std::vector<int>& collection, bool addLogTag) {
    if (!collection.empty() && addLogTag)
        Manager().LogBatchCollectionUploadSet(true);
}

void L2RBridgeHandler::LogGoodsUse(const IntIntDictionary& goods) {
    LogGoods(LogType::LogGoodsUse, goods);
}

void L2RBridgeHandler::LogGoodsGet(const IntIntDictionary& goods) {
    LogGoods(LogType::LogGoodsGet, goods);
}

// The connection is judged now, though the send itself waits for the commit. A batch refused here
// is not queued by this method.
void L2RBridgeHandler::PushLogBatchToRemoveServer(const C2S_LogBatch& batch, std::string_view) {
    const NetworkManager& network = NetworkManager::Instance();
    if (!batch.items().empty() && network.State() == NetworkState::ConnectOk && network.SocketConnected() &&
        !NetworkManager::IsNetNotReachable())
        Send(CMD_LOG_BATCH, batch);
}

void L2RBridgeHandler::SendHeartGet(int count) {
    if (count <= 0)
        return;
    C2S_SyncUserInfo request;
    request.set_heart(count);
    Send(CMD_SyncUserInfo, request);
}

void L2RBridgeHandler::LogCoinUse(int count, UsageType usage, const std::string& comment) {
    LogAmount<C2S_LogCoinUse>(CMD_LogCoinUse, count, usage, comment);
}

void L2RBridgeHandler::LogCoinGet(int count, UsageType usage, const std::string& comment) {
    LogAmount<C2S_LogCoinGet>(CMD_LogCoinGet, count, usage, comment);
}

void L2RBridgeHandler::LogDiamondUse(int count, UsageType usage, const std::string& comment) {
    LogAmount<C2S_LogDiamondUse>(CMD_LogDiamondUse, count, usage, comment);
}

void L2RBridgeHandler::LogDiamondGet(int count, UsageType usage, const std::string& comment) {
    LogAmount<C2S_LogDiamondGet>(CMD_LogDiamondGet, count, usage, comment);
}

// The level numbers are not used; the event only asks for a sync, and it waits for the commit so
// that listeners find the new level saved.
void L2RBridgeHandler::OnLevelUp(int, int) {
    Manager().Work().AfterCommit([] { GameEvent::Send(Events::SyncUserInfo); });
}

void L2RBridgeHandler::SendCodeExchangeReport(const std::string& staticId) {
    C2S_HTTP_ShopCodeReport request;
    request.set_statcid(staticId);
    Post<S2C_HTTP_ShopCodeReport>(_replies, HttpConstant::URL_SHOP_CODE_REPORT, request);
}

void L2RBridgeHandler::UpLoadPlayerName(const std::string& name) {
    C2S_HTTP_ChangeUserName request;
    request.set_username(name);
    Post<S2C_HTTP_ChangeUserName>(_replies, HttpConstant::URL_UP_USER_NAME, request);
}

void L2RBridgeHandler::UploadPlayerHeadAndFrame(int headId, int frameId) {
    C2S_HTTP_ChangeAvatar request;
    request.set_headid(headId);
    request.set_frameid(frameId);
    Post<S2C_HTTP_ChangeAvatar>(_replies, HttpConstant::URL_UP_USER_AVATAR, request);
}

void L2RBridgeHandler::UpLoadPlayerLanguage(const std::string& language) {
    C2S_HTTP_ChangeLanguage request;
    request.set_language(language);
    Post<S2C_HTTP_ChangeLanguage>(_replies, HttpConstant::URL_UP_CHANGE_LANGUAGE, request);
}

void L2RBridgeHandler::GetRemoteMails() {
    C2S_HTTP_EmailList request;
    request.set_pagesize(MailPageSize);
    Post<S2C_HTTP_EmailList>(_replies, HttpConstant::URL_MAILLIST_GET, request,
                             [](const auto& list) { Manager().SaveRemoteEmails(list); });
}

// The local copies go only after the server has confirmed, and by its reply rather than by the ids
// asked for. A failed request leaves them all in place.
void L2RBridgeHandler::DeleteRemoteMails(const std::vector<int64_t>& remoteIds) {
    C2S_HTTP_EmailDeleteReaded request;
    CopyInto(request.mutable_ids(), remoteIds);
    Post<S2C_HTTP_EmailDeleteReaded>(_replies, HttpConstant::URL_MAILLIST_DELETE, request,
                                     [](const auto& deleted) { Manager().DeleteRemoteMails(deleted); });
}

// Asks at launch about every usage still cached. The list of ids is copied into the callback,
// because the reply must be weighed against what was asked and not against the cache as it is by
// then.
void L2RBridgeHandler::CheckUsageCaches() {
    std::vector<int64_t> asked;
    C2S_HTTP_UsageCheck request;
    for (const LocalUsageCache& cache : Manager().Save().usageCaches.All()) {
        asked.push_back(cache.id);
        request.add_usageids(std::to_string(cache.id));
    }
    if (!asked.empty())
        Post<S2C_HTTP_UsageCheck>(_replies, HttpConstant::URL_USAGE_CHECK, request,
                                  [asked](const auto& reply) { SettleUsageCaches(asked, reply); });
}

// Started under `_sync`, since the task may wait long for the game data.
void L2CBridgeHandler::OnAfterLaunch() {
    Coroutine::Start(_sync, SyncLoginUserNameToLocalServer());
}

} // namespace LocalStorage

namespace GameLogic {

using LocalStorage::CallIn;
using LocalStorage::CounterOf;
using LocalStorage::Manager;

// Passes on whether the transaction went through; the other calls of this handler drop that
// result.
bool C2LHandler::AddReward(const Reward& reward, UsageType usage, std::string_view tag) {
    return CallIn([&] { Manager().AddReward(reward, usage, tag); });
}

// The usage and the tag are accepted for the sake of a uniform signature but are not passed on;
// the same holds for `UseGoods`.
void C2LHandler::AddGoods(const IntIntDictionary& goods, UsageType, std::string_view) {
    CallIn([&] { Manager().AddGoods(goods); });
}

void C2LHandler::UseGoods(const IntIntDictionary& goods, UsageType, std::string_view) {
    CallIn([&] { Manager().UseGoodsOfBag(goods); });
}

void C2LHandler::AddCounter(const PlayerCounter& counter, UsageType usage, std::string_view tag) {
    CallIn([&] { Manager().AddCounter(counter, usage, tag); });
}

void C2LHandler::UseCounter(const PlayerCounter& counter, UsageType usage, std::string_view tag) {
    // The manager takes the tag before the usage, the reverse of this method's own order.
    CallIn([&] { Manager().UseCounter(counter, tag, usage); });
}

void C2LHandler::AddExp(int count, UsageType usage, std::string_view tag) {
    AddCounter(CounterOf(&PlayerCounter::set_exp, count), usage, tag);
}

void C2LHandler::AddCoin(int count, UsageType usage, std::string_view tag) {
    AddCounter(CounterOf(&PlayerCounter::set_coin, count), usage, tag);
}

void C2LHandler::UseCoin(int count, UsageType usage, std::string_view tag) {
    UseCounter(CounterOf(&PlayerCounter::set_coin, count), usage, tag);
}

void C2LHandler::AddDiamond(int count, UsageType usage, std::string_view tag) {
    AddCounter(CounterOf(&PlayerCounter::set_diamond, count), usage, tag);
}

void C2LHandler::UseDiamond(int count, UsageType usage, std::string_view tag) {
    UseCounter(CounterOf(&PlayerCounter::set_diamond, count), usage, tag);
}

void C2LHandler::AddLive(int count, UsageType usage, std::string_view tag) {
    AddCounter(CounterOf(&PlayerCounter::set_live, count), usage, tag);
}

void C2LHandler::UseLive(int count, UsageType usage, std::string_view tag) {
    UseCounter(CounterOf(&PlayerCounter::set_live, count), usage, tag);
}

void C2LHandler::DressTaskSyncChapterState(EDressTaskChapterState state) {
    CallIn([&] { Manager().DressTask_SyncChapterState(state); });
}

void C2LHandler::DressTaskSyncSceneModelState(EBeautySceneModelState state) {
    CallIn([&] { Manager().DressTask_SyncSceneModelState(state); });
}

// A code exchange is granted along the same path as a store purchase, told apart by its report
// type.
void C2LHandler::OnGetCodeExchangeSkuReward(const std::string& productId, const std::string& staticId) {
    CallIn([&] {
        Manager().OnStoreGetInAppPurchaseReward(productId, staticId, EInAppReportType::CodeExchange, "CDK-AddReward");
    });
}

// An empty name is ignored, so it cannot wipe the one in the save.
void C2LHandler::SyncLoginUserName(const std::string& userName) {
    if (!userName.empty())
        CallIn([&] { Manager().Save().player.Edit().userName = userName; });
}

void C2LHandler::OnShowRewardedADSuccess() {
    CallIn([] { Manager().GetTaskHandler().OnWatchAd(1); });
}

} // namespace GameLogic
