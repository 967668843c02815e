/*
 * Drives the life of a save and turns rule changes into units of work that take effect whole or
 * not at all. `Transact` runs rules in the foreground and `TransactInBackground` lets the commit
 * go on alone; both join a unit that is already open and send failures to `NoteFailure`.
 * `LoadTables` fills in missing rows, `OnLaunch` catches up with the time since the last session,
 * and `SendInitPackets` passes the resulting state to the client. From then on the second, day and
 * week handlers keep the rows current. All of them share `_save`, and effects outside it wait for
 * the commit.
 */
#include "GameLogic/LocalServer/Rules.h"

#include "GameLogic/LocalServer/SaveCheck.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Error.h"
#include "Platform/Storage/KeyValueStore.h"

namespace LocalStorage {
namespace {

constexpr int StartingGoodsIds[] = {702001, 702002};
constexpr int StartingGoodsCount = 2;

} // namespace

// `_save` is declared before `_work` in the class, so its tables exist before the unit of work
// refers to them and are destroyed after it.
LocalStorageManager::LocalStorageManager()
    : _work(_save.tables, [this] {
          StampActiveTime();
          SaveCheck::RecordMadeRows(_save);
      }) {}
LocalStorageManager::~LocalStorageManager() = default;

bool LocalStorageManager::Transact(const UnitOfWork::Action& rules) {
    // Inside an open unit, true means only that the rules returned; the outer unit can still fail
    // and take these changes with it. An exception passes through to the outer caller and is not
    // logged here.
    if (_work.IsRunning()) {
        rules(); // A failure belongs to the unit that is already open.
        return true;
    }
    try {
        _work.Run(rules);
        _lastFailure.clear();
        return true;
    } catch (const std::exception&) {
        NoteFailure(std::current_exception());
    }
    return false;
}

void LocalStorageManager::TransactInBackground(const UnitOfWork::Action& rules, UnitOfWork::Action ifFailed) {
    if (_work.IsRunning())
        return rules(); // A failure belongs to the unit that is already open.
    _work.RunInBackground(
        [&] {
            rules();
            // The return of `rules` does not yet mean that anything is stored, so the remembered
            // failure is cleared only once the commit has succeeded.
            _work.AfterCommit([this] { _lastFailure.clear(); });
        },
        [this, ifFailed = std::move(ifFailed)](const std::exception_ptr& failure) {
            NoteFailure(failure);
            if (ifFailed)
                ifFailed();
        });
}

void LocalStorageManager::NoteFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SaveError& error) {
        // `std::exchange` stores the new text and yields the old one, so a repeated message is
        // logged once: "A", "A", "B" gives two lines. A success in between empties the field, and
        // the next "A" is logged again.
        if (std::exchange(_lastFailure, error.what()) != error.what())
            Log::Error("Transaction Failed:{}", _lastFailure);
    } catch (const std::exception& error) {
        ReportFault(fmt::format("Transaction Failed:{}", error.what()));
    } catch (...) {
        ReportFault("Transaction Failed");
    }
}

void LocalStorageManager::CheckDirty() {
    if (_work.IsAttached() && _work.IsDirty())
        TransactInBackground([] {});
}

void LocalStorageManager::SaveEverything() {
    // Stamped before the dirty check, so that a new activity time alone is enough to cause a save.
    StampActiveTime();
    if (!_work.IsAttached())
        return;
    if (_work.IsDirty())
        Transact([] {});
    // Needed even when nothing is dirty, because earlier background commits may still be on their
    // way to the disk.
    _work.Settle(true);
}

void LocalStorageManager::StampActiveTime() {
    // The test for 0 comes first, so the player row is not touched before the first second of a
    // run. The comparison avoids editing the row for an unchanged time.
    if (_lastActiveTime != 0 && _save.player->lastActiveTime != _lastActiveTime)
        _save.player.Edit().lastActiveTime = _lastActiveTime;
}

void LocalStorageManager::Init(DataService& file, std::string token) {
    _work.Attach(file, std::move(token));
}

void LocalStorageManager::Reset() {
    _work.Detach();
    _l2rBridge.Cancel();
    _l2cBridge.Cancel();
    _userStatistics.reset();
    _remoteEmailIdList.clear();
    // Back to 0, so that the time of this session cannot be stamped into the row of the next
    // player.
    _lastActiveTime = 0;
}

// What a save may also lack for other reasons than being new is made by LoadTables.
void LocalStorageManager::InitDataForNewUser(int64_t remoteUserId) {
    InitPlayerInfo(remoteUserId);
    InitLevelPass();
    InitBag();
}

void LocalStorageManager::InitPlayerInfo(int64_t remoteUserId) {
    using TableConfigHelper::GetGlobalConfigValueInt;
    PlayerInfo& player = _save.player.Edit();
    player.userId = remoteUserId;
    player.coin = GetGlobalConfigValueInt("player_init_coin");
    player.diamond = GetGlobalConfigValueInt("player_init_diamond");
    player.liveLimit = GetGlobalConfigValueInt("player_init_live_limit");
    player.live = GetGlobalConfigValueInt("player_init_live");
    player.level = GetGlobalConfigValueInt("player_init_level");
    player.heart = GetGlobalConfigValueInt("player_init_heart");
    // `lastDayChangeAt` is not set here; while it is 0, `CheckTimeWhenLaunch` counts from
    // `lastLoginAt` instead.
    player.registerTime = player.lastLoginAt = Now();
}

void LocalStorageManager::InitBag() {
    // A row that exists keeps its count, even 0, so running this again never tops up the bag.
    for (const int goodsId : StartingGoodsIds)
        if (!_save.bag.Find(goodsId))
            _save.bag.Edit(goodsId).num = StartingGoodsCount;
}

void LocalStorageManager::LoadTables(bool isNewUser) {
    if (!_save.statistics)
        _save.statistics.Edit().Init();
    if (!_save.logBatchData)
        _save.logBatchData.Renew();
    if (!_save.headFrameInfo)
        _save.headFrameInfo.Renew();
    if (!_save.luckySpinData)
        _save.luckySpinData.Renew();
    if (!_save.daySignInfo)
        InitDaySign();
    if (!_save.screwInfo)
        InitScrewInfo();
    if (!_save.houseInfo)
        InitHouse();
    if (!_save.humanInfo)
        InitHuman();

    // An existing table is caught up and a missing one is built. The same holds for gifts and
    // store below, where false keeps the daily check from sending to the client.
    if (_save.dressTaskTable)
        DressTask_CheckGoOnNewChapter();
    else
        DressTask_Init();

    if (_save.playerGiftTable)
        PlayerGiftCheckDailyReset(false);
    else
        PlayerGiftDailyResetData();

    if (_save.storeDataTable)
        StoreCheckDailyReset(false);
    else
        StoreDailyResetData();

    PlayerGift_TestCheckAddMissGift();
    if (!isNewUser)
        CheckAppUpgrade();
    CheckMoreLevel();
}

void LocalStorageManager::CheckAppUpgrade() {
    const int version = VersionDataHelp::GetCurrentVersion();
    if (version == VersionDataHelp::GetLastLaunchVersion(true) || version == VersionDataHelp::GetInitVersion())
        return;
    StoreAddSku();
    PlayerGiftOpenTrvelPack(true);
    // The version is kept outside the save, so it is recorded only after the commit. If the unit
    // fails, the next launch still finds the old version and repeats the upgrade.
    _work.AfterCommit([] {
        VersionDataHelp::SetLaunchVersion2Current();
        Preferences().Save();
    });
}

void LocalStorageManager::OnLaunch() {
    CheckTimeWhenLaunch();
    AutoRecoverPlayerLive(false);
    CheckLocalMailData();
    CheckActivityOnLaunch();
    // After the season's check, so that a win's points go to a season that still runs.
    PayUnpaidWins();
}

void LocalStorageManager::CheckTimeWhenLaunch() {
    const int64_t now = Now();
    // Copied before `OnDayChanged` overwrites the field. With a last counted day of 10 and a clock
    // set back to 8, nothing resets and the 10 stays; the first launch on day 11 resets again. An
    // absence of several days still causes a single reset.
    const int64_t last = _save.player->lastDayChangeAt != 0 ? _save.player->lastDayChangeAt : _save.player->lastLoginAt;
    if (Utils::IsLaterDay(last, now)) {
        OnDayChanged(true);
        if (!Utils::InSameWeek(now, last, true))
            OnWeekChanged(true);
    }
    PlayerInfo& player = _save.player.Edit();
    // Never back: after a clock that was set back, the days up to the one already counted are not new again.
    player.lastDayChangeAt = std::max(last, now);
    player.lastLoginAt = now;
}

void LocalStorageManager::SendInitPackets() {
    using namespace ResponseUtils;
    SendResponsePlayerInfo();
    SendResponsePlayerStastics();
    SendResponseUserFinishGuideInfo();
    SendResponseBagInfo();
    SendResponseDaySignList();
    SendResponseTick();
    SendResponseGalleryUpdate();
    SendResponsePiggyBankInfo();
    SendResponseHouseInfo();
    SendResponseHumanInfo();
    SendResponseStoreDate();
    SendResponsePlayerGiftData();
    SendResponseDressTaskInfo();
    SendResponseLuckySpinInfo();
    SendResponseHeadFrameInfoUpdate();
    SendResponseScrewInfo();
    SendResponseFashionPassInfo();
    SendResponseMailListInfo();
    SendResponseLevelPassInfo();
    SendResponseCollectionInfo();
    SendResponseLocalReady(); // Last: it tells the client that it has everything.

    // Items stay in the save until the game server acknowledges them, so this also offers those
    // left over from earlier sessions.
    LogBatchPushLogToRemoteServer("OnLogin");
    LogBatchCheckUpLoadCollection();
}

void LocalStorageManager::OnAfterLaunch() {
    _l2cBridge.OnAfterLaunch();
    _l2rBridge.OnAfterLaunch();
    CheckRemoteMailData();
}

void LocalStorageManager::OnSecondChanged() {
    AutoRecoverPlayerLive(true);
    _lastActiveTime = Now();
    CheckActivityPerSecond();
}

void LocalStorageManager::OnDayChanged(bool atLaunch) {
    // Marks the day as counted in the same unit as the resets, so either both are kept or the next
    // launch tries again.
    _save.player.Edit().lastDayChangeAt = Now();
    PlayerStatisticsReset();
    _taskHandler.OnDayChanged(atLaunch);
    DaySignCheckData(atLaunch);
    LuckySpinDailyReset();
    StoreCheckDailyReset(true);
    PlayerGiftCheckDailyReset(true);
    PiggyBankDailyReset();
    // Listeners hear of the reset only once it is committed, never of one that was undone.
    _work.AfterCommit([] { GameEvent::Send(Events::OnGameDailyResetNotify); });
}

void LocalStorageManager::OnWeekChanged(bool atLaunch) {
    // At launch this follows `OnDayChanged`, since the week is checked only when a later day has
    // begun.
    _taskHandler.OnWeekChanged(atLaunch);
}

} // namespace LocalStorage
