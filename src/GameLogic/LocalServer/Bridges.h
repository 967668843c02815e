#pragma once

// The ways into and out of the local server other than its routes. Each call in is one unit of work, and does nothing
// while the server is not running. Each report out leaves only when the unit that made it has committed.

#include "GameLogic/Data/Dictionaries.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Object.h"

#include <vector>

namespace LocalStorage {

/// What the client has learnt from the game server and the save must take over.
class R2LBridgeHandler {
public:
    void AddReward(const Reward& reward, UsageType usage, std::string_view tag);
    void UseCounter(const PlayerCounter& counter, std::string_view tag, UsageType usage);
    bool UseGoods(int goodsId, int count);
    /// Sets the bag's counts of these goods.
    void UpdateActivityTickets(const IntIntDictionary& tickets);

    /// An account id, once set, stays.
    void SetUserId(int64_t userId, const std::string& guid, const std::string& country);
    /// Fills in only what the player has not chosen.
    void SetUserAvatar(int avatarId, int avatarFrameId);
    void OnUserStatistics(const S2C_UserStatistics& statistics);

    // The save keeps no regions, no copy of the game server's profile, no cards and no limited gifts: these take the
    // news and change nothing.
    void OpenRegion(int regionId, std::string_view tag) {}
    void UpdateUserInfo(const S2C_UserInfo& userInfo) {}
    void OnWeekCardPaySuccess() {}
    void OnMonthCardPaySuccess() {}
    void LimitGiftTriggerCounterUpdate(const std::string& tabName, int section) {}
    void OnTryFinishLimitGift(ErrCodes errCode, const std::string& errMsg, int shopId, const Reward& reward,
                              int limitGiftId) {}

    void OnReconnect();
    void LogBatchRemoveLogItemByMaxLogId(int64_t maxLogId, bool isErrorCodeOk);
    void SetLogBatchCollectionUploadDel();
    void SetLogBatchLevelDel(int playerLevel) { SetLogBatchDel(LogPlayerLevel, playerLevel); }
    void SetLogBatchNpcOrderDel(int orderId) { SetLogBatchDel(LogNopOrder, orderId); }
    void SetLogBatchTrainOrderDel(int orderId) { SetLogBatchDel(LogTrainOrder, orderId); }
    void SetLogBatchShipOrderDel(int slotId) { SetLogBatchDel(LogShipOrder, slotId); }

private:
    void SetLogBatchDel(LogType type, int value);
};

/// What the rules report to the game server, and ask of it at launch. A report that cannot be sent is lost.
class L2RBridgeHandler {
public:
    /// Fetches the mails and has the usage caches checked.
    void OnAfterLaunch();
    /// Ignores the replies that are still on their way.
    void Cancel() { _replies.Cancel(); }

    /// With `addLogTag`, notes that the collection waits for its upload.
    void SendCollection(const std::vector<int>& collection, bool addLogTag);
    /// These two log the whole map when it holds any of the few goods that the game server follows.
    void LogGoodsUse(const IntIntDictionary& goods);
    void LogGoodsGet(const IntIntDictionary& goods);
    /// Only over an established connection.
    void PushLogBatchToRemoveServer(const C2S_LogBatch& batch, std::string_view tag);
    void SendHeartGet(int count);
    void LogCoinUse(int count, UsageType usage, const std::string& comment);
    void LogCoinGet(int count, UsageType usage, const std::string& comment);
    void LogDiamondUse(int count, UsageType usage, const std::string& comment);
    void LogDiamondGet(int count, UsageType usage, const std::string& comment);
    void OnLevelUp(int oldLevel, int newLevel);

    void SendCodeExchangeReport(const std::string& staticId);
    void UpLoadPlayerName(const std::string& name);
    void UploadPlayerHeadAndFrame(int headId, int frameId);
    void UpLoadPlayerLanguage(const std::string& language);
    void GetRemoteMails();
    void DeleteRemoteMails(const std::vector<int64_t>& remoteIds);
    /// Refunds the cached usages that the game server does not know, and forgets all that it was asked about.
    void CheckUsageCaches();

private:
    Lifetime _replies;
};

/// What has to wait until the client has its data too.
class L2CBridgeHandler {
public:
    /// Copies the name of the login reply, unless it is empty, to the save and to the client's copy of the player.
    void OnAfterLaunch();
    void Cancel() { _sync.Cancel(); }

private:
    Lifetime _sync;
};

} // namespace LocalStorage

namespace GameLogic {

/// Changes that the client decides by itself and that need no reply; their effects come back as the usual pushes.
class C2LHandler {
public:
    /// False when the reward could not be saved, and so was not granted.
    bool AddReward(const Reward& reward, UsageType usage, std::string_view tag);
    void AddGoods(const IntIntDictionary& goods, UsageType usage, std::string_view tag);
    void UseGoods(const IntIntDictionary& goods, UsageType usage, std::string_view tag);
    void AddCounter(const PlayerCounter& counter, UsageType usage, std::string_view tag);
    /// Like the three single forms, this does not test the balance.
    void UseCounter(const PlayerCounter& counter, UsageType usage, std::string_view tag);
    void AddExp(int count, UsageType usage, std::string_view tag);
    void AddCoin(int count, UsageType usage, std::string_view tag);
    void UseCoin(int count, UsageType usage, std::string_view tag);
    void AddDiamond(int count, UsageType usage, std::string_view tag);
    void UseDiamond(int count, UsageType usage, std::string_view tag);
    void AddLive(int count, UsageType usage, std::string_view tag);
    void UseLive(int count, UsageType usage, std::string_view tag);

    void DressTaskSyncChapterState(EDressTaskChapterState state);
    void DressTaskSyncSceneModelState(EBeautySceneModelState state);
    /// Grants the product that a redeemed code stands for, and reports the code.
    void OnGetCodeExchangeSkuReward(const std::string& productId, const std::string& staticId);
    /// An empty name is ignored.
    void SyncLoginUserName(const std::string& userName);
    void OnShowRewardedADSuccess();
};

namespace C2LBridge {

inline GameLogic::C2LHandler C2LHandler() {
    return {};
}

} // namespace C2LBridge
} // namespace GameLogic
