/*
 * Answers questions about timed activities from the cached server replies and the config tables.
 * Most functions look up one row and turn a missing list or row into null, 0, an empty string or
 * nullopt, so callers need no check of their own before asking. The stages sent as text with an
 * activity are the exception: they are parsed on first request and kept by activity id in two
 * maps, one for each stage type.
 */
#include "GameLogic/Data/ActDataHelper.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/PerRun.h"

namespace GameLogic::ActDataHelper {
namespace {

template <class Stage>
using StagesByActivity = std::map<int64_t, std::vector<Stage>>;

PerRun<StagesByActivity<DRActivityTreasureHunt>> treasureHuntCfg;
PerRun<StagesByActivity<DRActivityMagicWonder>> magicWonderCfg;

// Returns a pointer into `known`. Map nodes do not move, so adding other activities leaves it
// valid. The id alone is the key: once stages are stored, a different config under the same id is
// not read.
template <class Stage>
const std::vector<Stage>* Convert(const ActivityInfo& activity, StagesByActivity<Stage>& known,
                                  RowDeserializer<Stage> deserialize) {
    if (activity.config().empty())
        return nullptr;
    if (const auto found = known.find(activity.activityid()); found != known.end())
        return &found->second;

    auto stages = ReadRows(fmt::format("Activity {}", activity.activityid()), activity.config(), deserialize);
    // An empty result is not stored, so the next call reads the config again.
    if (stages.empty())
        return nullptr;
    // Rows with the same id keep the order in which they were sent.
    std::ranges::stable_sort(stages, {}, &Stage::Id);
    return &(known[activity.activityid()] = std::move(stages));
}

// Never negative: at server second 130, a time of 160 gives 30 and a time of 100 gives 0.
int64_t SecondsUntil(int64_t time) {
    return std::max<int64_t>(time - Utils::GetServerSeconds(), 0);
}

} // namespace

const ActivityInfo* GetActivityInfo(int64_t activityId) {
    const auto list = GameData::Instance().GetActList();
    return list ? FindBy(list->items(), &ActivityInfo::activityid, activityId) : nullptr;
}

const ActivityInfo* GetActivityInfo(GameConfig::ActivityType mainType) {
    const auto list = GameData::Instance().GetActList();
    return list ? FindBy(list->items(), &ActivityInfo::maintype, static_cast<int>(mainType)) : nullptr;
}

std::optional<RefreshTime> GetNextActivityRefreshTime(GameConfig::ActivityType mainType) {
    const ActivityInfo* activity = GetActivityInfo(mainType);
    if (!activity)
        return std::nullopt;
    return RefreshTime{activity->nexttime(), SecondsUntil(activity->nexttime())};
}

std::optional<int64_t> GetNearNextNewActivity() {
    const auto list = GameData::Instance().GetActList();
    if (!list || list->items().empty())
        return std::nullopt;

    // Here 0 means "none found yet", and activities whose next time is 0 are skipped. Next times
    // of 0, 500 and 300 leave 300, which at server second 280 gives 20. If every next time is 0,
    // the result is 0 seconds, not nullopt.
    int64_t earliest = 0;
    for (const ActivityInfo& activity : list->items()) {
        if (activity.nexttime() != 0 && (earliest == 0 || activity.nexttime() < earliest))
            earliest = activity.nexttime();
    }
    return SecondsUntil(earliest);
}

const StoreItemInfo* GetActivityShopGiftData(int shopId) {
    const auto store = GameData::Instance().GetStoreData();
    return store ? FindBy(store->infolist(), &StoreItemInfo::itemid, shopId) : nullptr;
}

int GetActivityGoodsId(GameConfig::ActivityType type) {
    const DRActivity* row = TableMgr::Table().TbActivity().GetOrDefault(type);
    return row ? row->GoodsId : 0;
}

int GetActivityGoodsCount(GameConfig::ActivityType type) {
    // An activity type without a row asks the bag for goods id 0.
    return GameData::Instance().GetBagGoodsCount(GetActivityGoodsId(type));
}

const DRActivityConfig* GetActivityConfigItem(const std::string& key) {
    return TableMgr::Table().TbActivityConfig().GetByKey(key);
}

std::string GetActivityConfigValueString(const std::string& key) {
    const DRActivityConfig* row = GetActivityConfigItem(key);
    return row ? row->Value : std::string();
}

int GetActivityConfigValueInt(const std::string& key) {
    // A missing key arrives here as an empty string, which does not parse as a number, so it
    // shares the fallback to 0 with malformed values.
    return StringUtils::ParseInt(GetActivityConfigValueString(key)).value_or(0);
}

float GetActivityConfigValueFloat(const std::string& key) {
    return StringUtils::ParseFloat(GetActivityConfigValueString(key)).value_or(0);
}

// These are the config table's own rows; stages sent with an activity come through
// `ConvertMagicWonderCfg` and are kept apart.
const std::vector<DRActivityMagicWonder>& GetMagicWonderCfgList() {
    return TableMgr::Table().TbActivityMagicWonder().DataList();
}

const std::vector<DRActivityTreasureHunt>* ConvertTreasureHuntCfg(const ActivityInfo& activityInfo) {
    return Convert(activityInfo, *treasureHuntCfg, &DRActivityTreasureHunt::DeserializeDRActivityTreasureHunt);
}

const std::vector<DRActivityMagicWonder>* ConvertMagicWonderCfg(const ActivityInfo& activityInfo) {
    return Convert(activityInfo, *magicWonderCfg, &DRActivityMagicWonder::DeserializeDRActivityMagicWonder);
}

} // namespace GameLogic::ActDataHelper
