#pragma once

#include "GameBase/Singleton.h"
#include "GameLogic/LocalServer/Bridges.h"
#include "GameLogic/LocalServer/PlayerVisitor.h"
#include "GameLogic/LocalServer/Storage/SaveData.h"
#include "GameLogic/LocalServer/Storage/UnitOfWork.h"
#include "GameLogic/LocalServer/TaskHandler.h"

#include <set>

namespace GameConfig {
struct DRDressTask;
struct DRScrewLevel;
struct DRStoreSku;
} // namespace GameConfig

namespace LocalStorage {

/// The rules of the game, over the rows of the save.
///
/// A rule changes rows in memory and queues pushes; it never writes and never handles a failed write. Whoever starts
/// a rule (the redirector for a request, a bridge for a direct call, the local server for the clock) does so inside
/// `Transact`, which makes all of it happen or none. Client code therefore comes in through a route, `C2LBridge` or
/// a `TestDoor_` command. A rule that refuses has changed nothing.
class LocalStorageManager : public Singleton<LocalStorageManager> {
public:
    // Defined out of line: otherwise every includer would compile all the tables of the save.
    LocalStorageManager();
    ~LocalStorageManager() override;

    static constexpr int LOG_BATCH_ONCE_UPLOAD_MAX_CNT = 100;
    static constexpr int MAIL_ID_SEASONPASS_REWARD = 1006;
    /// The stock of a slot without a daily limit.
    static constexpr int StoreMaxSellNum = 999;

    static R2LBridgeHandler& GetR2LBridgeHandler() { return Instance()._r2lBridge; }
    static L2RBridgeHandler& GetL2RBridgeHandler() { return Instance()._l2rBridge; }
    static L2CBridgeHandler& GetL2CBridgeHandler() { return Instance()._l2cBridge; }
    static ITaskHandler& GetTaskHandler() { return Instance()._taskHandler; }

    SaveData& Save() { return _save; }
    /// False until the local server has started.
    bool HasPlayer() const { return static_cast<bool>(_save.player); }
    PlayerVisitor& Player() { return _player; }
    /// The game server's statistics, once it has sent them.
    const std::optional<S2C_UserStatistics>& UserStatistics() const { return _userStatistics; }
    void SetUserStatistics(const S2C_UserStatistics& statistics) { _userStatistics = statistics; }

    // ---- Life cycle and saving: LocalStorageManager.cpp

    UnitOfWork& Work() { return _work; }
    /// Runs `rules` as one unit of work, after those still on their way to the disk. False, with the reason in the log,
    /// when nothing came of it.
    bool Transact(const UnitOfWork::Action& rules);
    /// Runs `rules` as one unit of work whose commit goes on without the caller (`UnitOfWork::RunInBackground`).
    /// When nothing comes of it, the reason goes to the log and `ifFailed`, if any, runs in the place of its effects.
    void TransactInBackground(const UnitOfWork::Action& rules, UnitOfWork::Action ifFailed = {});
    /// Saves whatever was changed outside `Transact`, without waiting for the disk.
    void CheckDirty();
    /// The same, and the time of the last activity, which otherwise waits for the next change; returns once all of it
    /// is on the disk.
    void SaveEverything();

    void Init(DataService& file, std::string token);
    void SetToken(std::string token) { _work.SetKey(std::move(token)); }
    void InitDataForNewUser(int64_t remoteUserId);
    /// Completes the rows just read: makes those that are missing and catches up with the day and the version.
    void LoadTables(bool isNewUser);
    void OnLaunch();
    void SendInitPackets();
    void OnAfterLaunch();
    void OnSecondChanged();
    void OnDayChanged(bool atLaunch);
    void OnWeekChanged(bool atLaunch);
    void Reset();

    // ---- Counters, goods and lives: LocalStorageManager.Economy.cpp

    void AddReward(const Reward& reward, UsageType usage, std::string_view tag = {});
    /// Adds every amount that is present and pushes its new total. False when none was.
    bool AddCounter(const PlayerCounter& counter, UsageType usage, std::string_view tag = {});
    /// Takes the coins, diamonds and lives above 0, whether or not the player has them. False when there were none.
    bool UseCounter(const PlayerCounter& counter, std::string_view tag, UsageType usage);
    bool CanAfford(const PlayerCounter& cost);
    /// Takes and pushes a price in diamonds. False when the player has too few; a price below 1 is free.
    bool PayDiamonds(int price, UsageType usage);

    /// Unknown goods are skipped, and boxes and unlimited lives are used at once.
    void AddGoods(const IntIntDictionary& goods, std::string_view tag = {});
    void AddGoodsToBag(const IntIntDictionary& goods);
    /// Takes all of the goods or, when any is short, none.
    bool UseGoodsOfBag(const IntIntDictionary& goods);
    bool UseGoodsOfBag(int goodsId, int count);
    int GetGoodsCount(int goodsId) const;
    bool CheckRepeatedGoods(int goodsId) const { return true; }
    int ActivityGoodsId(ActivityType activity) const;
    int ActivityGoodsCount(ActivityType activity) const;
    void ClearActivityGoods(ActivityType activity);

    /// Adds the lives regained since the last count; silently at launch, where `running` is false.
    void AutoRecoverPlayerLive(bool running);
    /// Starts or stops the recovery clock after the lives have changed.
    void CheckNeedRecoverPlayerLive();
    /// Hearts do not raise the limit of lives.
    bool CheckLiveLimit(bool checkNeedRecover) { return false; }
    /// Raises the player's level to what the experience reaches, never lowers it, and grants the rewards of every level
    /// gained in one. Runs inside the request that changed the experience, so both are kept or neither. Returns the
    /// number of levels gained.
    int CheckLevel();

    // ---- The economy log: LocalStorageManager.Economy.cpp

    void LogBatchAddLogItem(LogType type, int64_t value, int64_t stock, UsageType usage);
    void LogBatchAddLogItem(LogType type, const IntIntDictionary& goods);
    /// Offers the oldest items to the game server. They stay until it acknowledges them.
    void LogBatchPushLogToRemoteServer(std::string_view tag);
    void LogBatchRemoveLogItemByMaxLogId(int64_t maxLogId, bool isErrorCodeOk);
    /// Marks the newest item of that type and value as void.
    void LogBatchSetOrderDel(LogType type, int orderId);
    void LogBatchSetPlayerLevelDel(int playerLevel) { LogBatchSetOrderDel(LogPlayerLevel, playerLevel); }
    void LogBatchCollectionUploadSet(bool isNeedUpLoad);
    void LogBatchCheckUpLoadCollection();

    // ---- Profile, mail, collection and activities: LocalStorageManager.Player.cpp

    S2C_PlayerChangeName PlayerChangeName(const std::string& name);
    S2C_PlayerChangeLanguage PlayerChangeLanguage(const std::string& language);
    S2C_PlayerChangeHead PlayerChangeHead(int headId);
    S2C_PlayerChangeFrame PlayerChangeFrame(int frameId);
    S2C_PlayerUnlockHead PlayerUnlockHead(int headId);
    S2C_PlayerUnlockFrame PlayerUnlockFrame(int frameId);
    void PlayerStatisticsReset();
    std::optional<Reward> PlayerLevelUpReward(int level) const;
    void PlayerLevelUpGetReward(const Reward& reward);
    /// The game server's profile and statistics change nothing here.
    void UpdateUserInfo(const S2C_UserInfo& userInfo) {}
    void OnUserStatisticsChange() {}

    /// Writes a mail from a template, which also supplies a blank text and a missing reward.
    void SaveLocalEmails(int mailModId, const std::string& text, const std::optional<Reward>& reward);
    void SaveRemoteEmails(const S2C_HTTP_EmailList& list);
    /// Only marks the mail; the caller grants its reward.
    void MailGetReward(int64_t mailId);
    void DeleteRemoteMails(const S2C_HTTP_EmailDeleteReaded& deleted);
    void CheckLocalMailData();
    void CheckRemoteMailData();

    /// Replaces an entry of the same id.
    void AddUsageCache(int64_t usageId, const std::string& rewardType, int count);
    const LocalUsageCache* GetUsageCacheItem(int64_t usageId) const { return _save.usageCaches.Find(usageId); }
    void RemoveUsageCache(int64_t usageId, bool recoverReward);

    void CollectionAddGoods(const IntIntDictionary& goods);
    void CollectionAddGoods(int goodsId);
    /// Marks the entries and returns the ids that were claimed now; the caller grants `reward`.
    std::vector<int> CollectionGetRewards(const std::vector<int>& goodsIds, Reward& reward);
    bool HasCollectionStatus(const std::vector<int>& goodsIds) const;
    void CollectionUpLoadToRemote();

    /// No task counts anything, so these two do nothing.
    void InitCommonTask() {}
    void CommonTaskUpdateProcess(TaskCondition condition, int paramM, int count, bool isAdd) {}
    int CommonTaskGetProcess(TaskCondition condition, int paramM, int paramN);
    static TaskState CommonTaskGetTaskState(int target, int process) { return process >= target ? Finished : Doing; }
    bool ActivityCanOpen(EGameFuncType function);
    void CheckActivityOnLaunch();
    void CheckActivityPerSecond();
    void OnActivityStart(ActivityType activity);
    /// Nothing closes an activity early or opens one by the day or the level; these do nothing.
    void CheckActivityDisable() {}
    void CheckActivityOnDay() {}
    void CheckActivityOnLevelUp(int oldLevel, int newLevel) {}
    void OnActivityEnd(ActivityType activity) {}

    // ---- Puzzle levels and the gallery: LocalStorageManager.Levels.cpp

    enum class WinResult {
        Refused,   ///< An unknown level, an earlier one, or the last one again.
        MovedOn,   ///< The next row of the table is now current.
        LastLevel, ///< The win counts, but there is no level to move on to.
    };

    struct AlternativeLevels {
        std::vector<int> levelIds;   ///< The boards that may be lent now.
        std::vector<int> candidates; ///< Every normal level with as many screws.
        int notYetLent = 0;
    };

    void InitScrewInfo();
    /// Moves a player who has won the last level on to one that an update has added.
    void CheckMoreLevel();
    ErrCodes StartScrewLevel(int levelId, bool isRefresh);
    WinResult FinishScrewLevelSuccess(int levelId);
    /// Grants the reward of a win that is marked unpaid, and removes its mark; nothing when there is no such mark or
    /// no row of that level.
    std::optional<Reward> PayWin(int levelId);
    /// Pays each win that an earlier version left marked unpaid.
    void PayUnpaidWins();
    void FinishScrewLevelFailed();
    /// The normal level whose board a cycle level is to play; -1 when none has as many screws.
    int GetReuseLevelIdOfLoop(int loopLevelId);
    AlternativeLevels GetAlternativeLevels(int loopLevelId, int cycleInterval) const;
    void ClearFlagOfScrewCount(int screwCount);
    ErrCodes UnlockLevelFeature(int level);
    /// Only marks the chest; the caller grants what is in it.
    ErrCodes ClaimLevelChest(int level);
    int GetCurLevelId() const { return _save.screwInfo->levelId; }

    void InsertPaintInfo(int levelId);
    /// Only marks the page; the caller grants its reward.
    ErrCodes GalleryGetReward(int pageIndex);

    // ---- The store: LocalStorageManager.Store.cpp

    struct StoreCost {
        StoreCostType type = StoreCost_Free;
        int count = 0;
        float money = 0;
        int goodsId = 0;
    };

    void StoreCheckDailyReset(bool needSendToClient);
    void StoreDailyResetData();
    /// Puts the slots that an update has added on sale at once.
    void StoreAddSku();
    /// The step of the slot's price ladder that today's purchases have reached.
    const DRStoreItem* StoreGetDrItemBySlotId(int slotId) const;
    static const DRStoreItem* StoreGetDrStoreItemBySlotId(int slotId, const std::string& productId);
    static StoreCost StoreItemGetCostInfo(const DRStoreItem& item);
    static int StoreGetSlotTotalNum(const DRStore& store);
    int StoreGetSlotTodayBuyCount(int slotId) const;
    int StoreGetSlotHistoryBuyCount(int slotId) const;
    const LocalStoreItemInfo* StoreGetLocalItemInfo(int slotId) const;
    /// Takes diamonds and goods, but asks neither for money nor whether any stock is left.
    S2C_StoreBuy OnStoreBuy(int slotId, std::string_view tag);
    S2C_StoreDailyItemRefresh OnStoreDailyItemRefresh();
    S2C_StoreFiniteLiveGet OnStoreFiniteLiveGet();
    /// Grants a product that was paid for elsewhere, or redeemed with the code `staticId`.
    void OnStoreGetInAppPurchaseReward(const std::string& productId, const std::string& staticId,
                                       EInAppReportType reportType, std::string_view tag);
    S2C_StoreData StoreDataToProto() const;

    // ---- Gift offers and the piggy bank: LocalStorageManager.Gifts.cpp

    void PlayerGiftCheckDailyReset(bool needSendToClient);
    void PlayerGiftDailyResetData();
    void PlayerGiftTravelResetData();
    void PlayerGiftOpenStarterPack();
    void PlayerGiftOpenTrvelPack(bool isNeedSyncToClient);
    /// Starts the clock of the new-player offer once the starter pack is over.
    void PlayerGiftTriggerPlayerScrewLv(bool needSendMsg);
    void PlayerGift_TestCheckAddMissGift();
    void PlayerGiftUpgradeTrigger() { PlayerGiftOpenTrvelPack(true); }
    void PlayerGift_OnBuyGift(const DRStoreSku& sku);
    bool PlayerGift_TestUpGradeGiftDaily(const std::string& productKey);
    void PlayerGiftSyncDataToClient();

    void OpenPiggyBank();
    /// Diamonds reported before the bank has opened are dropped.
    void AddPiggyBankDiamond(int amount);
    void BuyPiggyBankHandler(int slotId);
    void PiggyBankDailyReset();
    /// The cards are the game server's; buying one changes nothing in the save.
    void OnWeekCardPaySuccess() {}
    void OnMonthCardPaySuccess() {}

    // ---- Sign-in, spin and passes: LocalStorageManager.Passes.cpp

    void InitDaySign();
    void DaySignCheckData(bool atLaunch);
    /// These two mark the day and return its reward for the caller to grant; none when it is not open.
    std::optional<Reward> DaySignGetSignReward(int day);
    std::optional<Reward> DaySignGetAccumulateReward(int day);
    void LuckySpinDailyReset();

    void CheckFashionPassStart(bool sendNew);
    /// Mails what the player left unclaimed, once the season is over.
    void CheckFashionPassEnd();
    void InitFashionPass(int64_t startTs, int64_t endTs);
    void OnFashionPassPackSuccess(int storeItemId);
    /// For the endless levels, the reply's `Level` is the number of them that were paid.
    S2C_FashionPassClaimReward FashionPassClaimReward(int level, int vipLevel, bool withAds);
    /// The rosettes that a won level pays while a season runs; an empty reward between seasons.
    Reward SeasonPassWinPoints() const;

    void InitLevelPass();
    /// Marks what is taken and returns a row for each part; the caller grants `reward`.
    std::vector<LevelPassRow> LevelPassGetReward(int level, LevelPassGetRewardType type, Reward& reward);

    // ---- Dress-up: LocalStorageManager.Dress.cpp

    void InitHouse();
    void InitHuman();
    void DressTask_Init();
    /// Continues with a chapter that an update has added after the last one.
    void DressTask_CheckGoOnNewChapter();
    void DressTask_SetNewChapter(int chapterId, bool sendFashion);
    S2C_DressTaskFinish DressTask_FinishTask(int taskId, int selectAccId);
    S2C_DressChapterFinish DressTask_ChapterFinish(int chapterId, int bonusAddDiamond);
    bool DressTask_IsFinishedAllChapterTask(int chapterId) const;
    bool DressTask_IsFinishedTask(const DRDressTask& task) const;
    void DressTask_SyncChapterState(EDressTaskChapterState state);
    void DressTask_SyncSceneModelState(EBeautySceneModelState state);
    void DressTask_SendDressTaskUpdate();
    S2C_DressTaskInfo DressTask_GetInitProto() const;
    void ChangeHumanSpIdleAnimName(const std::string& name);
    void ClearHumanSpIdleAnimName(int humanId);
    /// The row to change; null when the player has no such house or character.
    LocalHouseItem* GetHouseItem(int houseId);
    LocalHumanItem* GetHumanItem(int humanId);

    // ---- For the test panels; each is a unit of work by itself: LocalStorageManager.Debug.cpp

    void TestDoor_SetCurrentLevel(int levelId);
    void TestDoor_SkipCurrentLevel();
    void TestDoor_ClearSteaking();
    void TestDoor_LevelChestResetData();
    void TestDoor_StoreBuy(int slotId);
    void TestDoor_StoreResetData();
    void TestDoor_GotoTaskId(int taskId);
    void TestDoor_GotoChapterId(int chapterId);
    /// The chapter of the task as a player leaves it who has done every task before this one in the table, each with
    /// the first offer of its row and for nothing: the task is open, with the rest of its group.
    void TestDoor_FinishTasksBefore(int taskId);

private:
    void InitPlayerInfo(int64_t remoteUserId);
    void InitBag();
    void CheckAppUpgrade();
    void CheckTimeWhenLaunch();
    void StampActiveTime();

    void AutoUseGoods(int goodsId, int count);
    void OnAddToBag(int goodsId);
    LogBatchItemTable& LogBatchCreateItemTable(LogType type);

    template <class Reply>
    Reply UnlockLook(int id, int PlayerInfo::*worn, std::vector<int> HeadFrameInfo::*unlocked, UsageType usage);
    void ChangeLook(int id, int PlayerInfo::*worn);
    int64_t NextMailId();
    std::vector<int> CollectionIds() const;

    void MoveToLevel(const DRScrewLevel& level);
    void CheckScrewWin();
    GalleryInfo& GalleryPage(int pageIndex);

    /// Puts the slots that `wanted` accepts on sale: the fixed ones first, then the draw from each group.
    void StoreAddOffers(const std::function<bool(const DRStore&)>& wanted);
    void StoreAddItemToList(const DRStore& store);
    void StoreApplySellOut(LocalStoreItemInfo& offer, const DRStore& store);
    void StoreGrantPrivilege(const DRStoreSku& sku);
    bool IsReachFunction(EGameFuncType function) const;

    void CheckDaySignAccumulate();
    void MailFashionPassRewards();
    /// Marks the endless levels that are due, adds their reward and returns their number.
    int TakeEndlessRewards(Reward& reward);

    void ChangeHumanByNewChapter(int humanId, EBeautySceneModelState state, bool needSend);
    void ChangeHouseByNewChapter(int houseId, bool needSend);
    void DressTask_AcceptTaskGroup(int taskGroupId);
    void ChangeHumanAndHouseAccIds(const DRDressTask& task, int selectAccId);

    SaveData _save;
    UnitOfWork _work;
    PlayerVisitor _player{*this};
    TaskHandler _taskHandler;
    R2LBridgeHandler _r2lBridge;
    L2RBridgeHandler _l2rBridge;
    L2CBridgeHandler _l2cBridge;
    std::optional<S2C_UserStatistics> _userStatistics;
    /// The remote mails stored at launch. One that has been deleted since may still be in a list on its way here.
    std::set<int64_t> _remoteEmailIdList;
    /// The latest second of this run; 0 before its first. Kept out of the row so that an idle game writes nothing.
    int64_t _lastActiveTime = 0;
    /// A failure that lasts (a full disk) would otherwise be logged every second.
    std::string _lastFailure;

    void NoteFailure(const std::exception_ptr& failure);
};

} // namespace LocalStorage
