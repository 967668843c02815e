/*
 * Answers the game's questions to its configuration tables: settings by key, prices, levels, exit
 * offers and activity windows. Most functions are a single lookup that gives null, 0 or an empty
 * list when no row fits. Others combine rows with the player's data or the clock, and the price
 * functions throw TableError when the table cannot give a price. The one piece of state held here
 * is the function gate, which SetFunctionGate installs and the choice of exit rows asks.
 */
#include "GameLogic/Data/TableConfigHelper.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbCDConfig.h"
#include "GameProto/GenConfig/TbGalleryPageReward.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbMailContent.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/GenConfig/TbScrewBuyTool.h"
#include "GameProto/GenConfig/TbScrewExitConfig.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/GenConfig/TbSpinConfig.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Log.h"
#include "Platform/Framework/Cron.h"

namespace GameLogic::TableConfigHelper {
namespace {

PerRun<std::function<bool(EGameFuncType)>> functionGate;

// Without a gate every function counts as closed. Wiring is ensured before the gate is read, so
// the order of these two lines matters.
bool CanEnter(EGameFuncType function) {
    Wiring::EnsureWired();
    return *functionGate && (*functionGate)(function);
}

using TableMgr::Table;

constexpr int ExitTypeLeave = 1;
constexpr int ExitTypeLost = 2;

/// A window with no more than this left is not worth opening.
constexpr int64_t ShortestWindowSeconds = 600;

// Builds a predicate that compares one field of a row. The value is captured by copy, but a
// string_view still points to the caller's text, so the predicate must not outlive that text.
template <class Row, class Field, class Value>
auto Where(Field Row::*field, Value value) {
    return [=](const Row& row) { return row.*field == value; };
}

// Only the first row counts; the spin functions below all read it.
const DRSpinConfig* SpinConfig() {
    const auto& rows = Table().TbSpinConfig().DataList();
    return rows.empty() ? nullptr : &rows.front();
}

// A Crontab that cannot be read is logged and gives no start, so one bad row does not stop the
// caller with an exception.
std::optional<int64_t> LatestStart(const DRActivity& activity, int64_t now) {
    try {
        return CronSchedule::Parse(activity.Crontab).Previous(now);
    } catch (const std::exception& error) {
        Log::Error("TbActivity, {}, field Crontab: {}", Utils::EnumToString(activity.Id), error.what());
        return std::nullopt;
    }
}

} // namespace

const DRGlobalConfig* GetGlobalConfigItem(const std::string& key) {
    return Table().TbGlobalConfig().GetByKey(key);
}

std::string GetGlobalConfigValueString(const std::string& key) {
    const DRGlobalConfig* row = GetGlobalConfigItem(key);
    return row ? row->Value : std::string();
}

// A missing key and unreadable text both give 0, which callers cannot tell from a configured 0.
int GetGlobalConfigValueInt(const std::string& key) {
    return StringUtils::ParseInt(GetGlobalConfigValueString(key)).value_or(0);
}

float GetGlobalConfigValueFloat(const std::string& key) {
    return StringUtils::ParseFloat(GetGlobalConfigValueString(key)).value_or(0);
}

std::vector<const DRGlobalConfig*> GetGlobalConfigGroup(std::string_view group) {
    return Table().TbGlobalConfig().FindAll(Where(&DRGlobalConfig::Group, group));
}

// The minimum of 2 also covers a missing setting.
int GetUIMainTaskTipShowSeconds() {
    return std::max(GetGlobalConfigValueInt("ui_main_task_tip_show_seconds"), 2);
}

// Every missing life counts with the full recovery time: a limit of 5 with 3 lives left and 1800
// per life gives 3600. Lives above the limit give 0, as does having no player.
int GetFullLiveSpan() {
    const auto player = GameData::Instance().GetPlayerInfo();
    return player ? std::max(player->livelimit() - player->counter().live(), 0) * GetPlayerInitLiveCd() : 0;
}

// With full lives any time will do. Otherwise `time` must lie at least GetFullLiveSpan ahead of
// now, so with a span of 3600 a moment 3599 ahead gives false.
bool CheckIfFullLive(int64_t time) {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (player && player->counter().live() >= player->livelimit())
        return true;
    return time - TimeUtils::NowTimeStamp() >= GetFullLiveSpan();
}

// With 10 coins per level, a lower limit of 50 and an upper limit of 200, level 3 gives 50, level
// 12 gives 120 and level 30 gives 200. The upper limit is applied last, so it wins if the two
// cross, where std::clamp would be undefined.
int FinishAllDailyTaskCoin(int level) {
    const int coins = level * GetGlobalConfigValueInt("daily_coin_addition");
    return std::min(std::max(coins, GetGlobalConfigValueInt("daily_coin_limit_lower")),
                    GetGlobalConfigValueInt("daily_coin_limit"));
}

// A blank sender marks a mail whose Text is shown as it stands; otherwise Text is a localization
// key.
std::string MailModDesc(const DRMailContent& drMailContent) {
    if (StringUtils::IsBlank(drMailContent.Sender))
        return drMailContent.Text;
    return LocalizationSet::FormatStringByKey(drMailContent.Text);
}

bool GetLockState(int64_t mask, int bit) {
    return Utils::GetBitValue(mask, bit);
}

// Gives the window to open now, or nothing while the old one runs, when the schedule has no usable
// start, when too little time is left, or when the last start was too recent. An old start of 0
// stands for no earlier window.
std::optional<ActivityWindow> TryStartNewActivity(GameConfig::ActivityType activityType, int64_t oldStartTime,
                                                  int64_t oldEndTime) {
    const int64_t now = Utils::GetServerSeconds();
    if (oldStartTime > 0 && oldStartTime <= now && now <= oldEndTime)
        return std::nullopt;

    const DRActivity* activity = Table().TbActivity().GetOrDefault(activityType);
    const std::optional<int64_t> start = activity ? LatestStart(*activity, now) : std::nullopt;
    if (!start)
        return std::nullopt;

    const ActivityWindow window{*start, *start + activity->Duration};
    // A window from 1000 with a Duration of 3600 ends at 4600: at 3999 it still opens with 601
    // seconds left, at 4000 it does not.
    if (window.endTime - now <= ShortestWindowSeconds)
        return std::nullopt;
    // The gap runs from start to start and must be greater than Interval. Even with an Interval of
    // 0, the same start is therefore not handed out twice.
    if (oldStartTime != 0 && oldEndTime != 0 && window.startTime - oldStartTime <= activity->Interval)
        return std::nullopt;
    return window;
}

int GetFuncUnlockLevel(EGameFuncType gameFuncType) {
    const DRGameFunc* row = Table().TbGameFunc().GetOrDefault(gameFuncType);
    return row ? row->UnlockValue1 : 0;
}

const DRScene* GetSceneByName(std::string_view assetName) {
    return Table().TbScene().FindFirst(Where(&DRScene::AssetName, assetName));
}

const DRScene* GetSceneByType(ESceneType sceneType) {
    return Table().TbScene().FindFirst(Where(&DRScene::ScentType, sceneType));
}

const DRScrewLevel& GetScrewLevelConfig(int key) {
    return Table().TbScrewLevel().Get(key);
}

// Levels with a PageIndex of 0 or less do not count. The whole table is scanned, so the order of
// its rows does not matter.
int GetLevelMax() {
    int levelMax = 0;
    for (const DRScrewLevel& level : Table().TbScrewLevel().DataList()) {
        if (level.PageIndex > 0)
            levelMax = std::max(levelMax, level.ID);
    }
    return levelMax;
}

const DRGalleryPageReward* GetGalleryRewardByPageIndex(int pageIndex) {
    return Table().TbGalleryPageReward().FindFirst(Where(&DRGalleryPageReward::PageIndex, pageIndex));
}

std::vector<const DRScrewBuyTool*> GetScrewBuToolsByGoodId(int goodId) {
    return Table().TbScrewBuyTool().FindAll(Where(&DRScrewBuyTool::GoodId, goodId));
}

const DRScrewBuyTool& GetScrewBuyToolByConfigId(int configId) {
    return Table().TbScrewBuyTool().Get(configId);
}

// Takes the first fitting row in table order, not the one with the nearest step, so rows need
// ascending steps within an exit type. With steps 1, 3 and 5, step 2 gets the row of step 3. Rows
// tied to a function are passed over while the gate keeps it closed.
const DRScrewExitConfig* GetExitConfig(bool isFail, int step) {
    return Table().TbScrewExitConfig().FindFirst([=](const DRScrewExitConfig& row) {
        return row.ExitType == (isFail ? ExitTypeLost : ExitTypeLeave) && row.Step >= step &&
               (row.SpecialKey == EGameFuncType::Default || CanEnter(row.SpecialKey));
    });
}

void SetFunctionGate(std::function<bool(EGameFuncType)> canEnter) {
    *functionGate = std::move(canEnter);
}

// True when no row is left for `step` itself. A closed function can bring this about earlier, as
// its rows do not count.
bool IsLastExitConfig(bool isFail, int step) {
    return !GetExitConfig(isFail, step);
}

const DRLevelAdvance* GetAdvanceConfigByLevel(int level) {
    return Table().TbLevelAdvance().FindFirst(Where(&DRLevelAdvance::Level, level));
}

// Gives the next two rows above the level in table order, or fewer near the end. The size is
// capped by what was found, so resize never adds null pointers.
std::vector<const DRLevelAdvance*> GetTwoByLevel(int curLevel) {
    auto rows = Table().TbLevelAdvance().FindAll([=](const DRLevelAdvance& row) { return row.Level > curLevel; });
    rows.resize(std::min<size_t>(rows.size(), 2));
    return rows;
}

// Stops at the first higher level, so the rows must be in ascending order. With rows for 10, 20
// and 30, level 25 gives 20, and level 5 gives the starting value 1.
int GetLastLevelByLevel(int curLevel) {
    int lastLevel = 1;
    for (const DRLevelAdvance& row : Table().TbLevelAdvance().DataList()) {
        if (row.Level > curLevel)
            break;
        lastLevel = row.Level;
    }
    return lastLevel;
}

const DRStoreItem* GetItemBySlotId(int slotId) {
    return Table().TbStoreItem().FindFirst(Where(&DRStoreItem::SlotId, slotId));
}

std::vector<const DRStoreSku*> GetSkuListByPrivilegeType(EInAppPrivilegeType privilegeType) {
    return Table().TbStoreSku().FindAll(Where(&DRStoreSku::PrivilegeType, privilegeType));
}

// Rows are brackets by upper bound and must ascend in Seconds. With 60 seconds at price 10 and 300
// at price 20, a cooldown of 61 costs 20, and anything beyond 300 also takes the last price. The
// check for an empty table must come before back(), which needs a row.
int GetCDPrice(int64_t cdSeconds) {
    if (cdSeconds <= 0)
        return 0;
    const TbCDConfig& brackets = Table().TbCDConfig();
    if (brackets.DataList().empty())
        throw TableError("TbCDConfig has no row to price a cooldown with");
    const DRCDConfig* bracket = brackets.FindFirst([=](const DRCDConfig& row) { return row.Seconds >= cdSeconds; });
    return (bracket ? *bracket : brackets.DataList().back()).Price;
}

// Spins count from 1, and the last price holds for all later ones: with prices 10, 20 and 30, spin
// 2 costs 20 and spin 7 costs 30. Without a configuration row the cost is 0.
int GetLuckySpinCostDiamond(int useDiamondCount) {
    const DRSpinConfig* config = SpinConfig();
    if (!config)
        return 0;
    const std::vector<int>& prices = config->DiamondPrices;
    // Rejects 0 and negative spins before the conversion to size_t, where the index below would
    // wrap round to a huge value.
    if (useDiamondCount < 1 || prices.empty())
        throw TableError(fmt::format("TbSpinConfig has no diamond price for spin {}", useDiamondCount));
    return prices[std::min<size_t>(useDiamondCount, prices.size()) - 1];
}

int GetLuckySpinAdCount() {
    return SpinConfig() ? SpinConfig()->AdCount : 0;
}

int GetLuckySpinAdCd() {
    return SpinConfig() ? SpinConfig()->AdRecoverCd : 0;
}

} // namespace GameLogic::TableConfigHelper
