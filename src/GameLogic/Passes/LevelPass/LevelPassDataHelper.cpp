/*
 * Answers questions about the level pass from what GameData holds: which rows there are, what can
 * be or has been taken, and what the paid rewards add up to. Rows are read through one helper,
 * which turns a missing pass into an empty list, so the functions built on it need no null test.
 * Animation progress is kept in Preferences, under keys that end in the player's id.
 */
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic::LevelPassDataHelper {
namespace {

constexpr const char* LastAnimKey = "LEVEL_PASS_LAST_ANIM_KEY_";
constexpr const char* BoxAnimKey = "LEVEL_PASS_BOX_ANIM_KEY_";

const auto& Rows() {
    const auto pass = GameData::Instance().GetLevelPassInfo();
    return (pass ? *pass : S2C_LevelPassInfo::default_instance()).rows();
}

} // namespace

std::vector<LevelPassRow> GetDataList() {
    std::vector<LevelPassRow> rows(Rows().begin(), Rows().end());
    std::ranges::stable_sort(rows, {}, &LevelPassRow::level);
    return rows;
}

std::optional<LevelPassRow> GetPassData(int level) {
    const auto row = std::ranges::find(Rows(), level, &LevelPassRow::level);
    return row == Rows().end() ? std::nullopt : std::optional(*row);
}

bool IsUnlockPayReward() {
    const auto statistics = GameData::Instance().GetPlayerStatistics();
    return statistics && statistics->levelpasstimestamp() > 0;
}

// Whether the reward has already been taken plays no part here; IsGotReward answers that.
bool IsCanGetReward(int level, LevelPassGetRewardType passType) {
    const auto pass = GameData::Instance().GetLevelPassInfo();
    return GameData::IsLevelReached(level) &&
           (passType != LevelPassGetRewardType::Pay || !pass || pass->levelpassstatus());
}

bool IsGotReward(int level, LevelPassGetRewardType passType) {
    const std::optional<LevelPassRow> row = GetPassData(level);
    if (!row)
        return false;
    switch (passType) {
    case LevelPassGetRewardType::Free:
        return row->freerewardstatus();
    case LevelPassGetRewardType::Pay:
        return row->payrewardstatus();
    case LevelPassGetRewardType::FreeWithAds:
        return row->freerewardstatus() && row->adsrewardstatus();
    case LevelPassGetRewardType::Ads:
        // An empty ads reward counts as taken, as there is nothing to take.
        return row->adsrewardstatus() || CounterExtension::ToRewardItems(row->adsreward()).empty();
    default:
        return false;
    }
}

bool HasAnyCanGetRewardItem() {
    // Whether the paid side is open is looked up once for all rows. An ads reward that is still to
    // be taken does not count here.
    return std::ranges::any_of(Rows(), [isPayOpen = IsUnlockPayReward()](const LevelPassRow& row) {
        return (!row.freerewardstatus() || (isPayOpen && !row.payrewardstatus())) &&
               GameData::IsLevelReached(row.level());
    });
}

std::vector<RewardItem> GetFreeRewardItem(const LevelPassRow& row) {
    std::vector<RewardItem> items = CounterExtension::ToRewardItems(row.freereward());
    std::ranges::copy(CounterExtension::ToRewardItems(row.adsreward()), std::back_inserter(items));
    return items;
}

std::vector<RewardItem> GetTotalPayRewardItems(int level) {
    std::vector<RewardItem> total;
    for (const LevelPassRow& row : GetDataList()) {
        // Stopping here relies on GetDataList sorting by level. A negative `level` sets no bound.
        if (level >= 0 && row.level() > level)
            break;
        for (const RewardItem& item : CounterExtension::ToRewardItems(row.payreward())) {
            // Items of the same type and id are merged: 10 at level 2 and 5 at level 4 give 15 in
            // all, but 10 when `level` is 3.
            const auto same = std::ranges::find_if(
                total, [&](const RewardItem& other) { return other.type == item.type && other.id == item.id; });
            if (same == total.end())
                total.push_back(item);
            else
                same->cnt += item.cnt;
        }
    }
    return total;
}

int GetPlayerLevel() {
    return GameData::Instance().GetPlayerLevel();
}

float CalculateExpectedSliderValue() {
    const auto player = GameData::Instance().GetPlayerInfo();
    const int64_t exp = player ? player->counter().exp() : 0;
    const auto& levels = TableMgr::Table().TbLevel();
    const DRLevel* reached = levels.FindLevelByExp(exp);
    const DRLevel* next = reached ? levels.GetOrDefault(reached->Id + 1) : nullptr;
    // Without a next level the bar is full, and the second test keeps the division below from
    // dividing by zero. Otherwise, 150 points between 100 and 300 give 50 / 200 = 0.25.
    if (!next || next->Exp <= reached->Exp)
        return 1;
    return std::clamp(static_cast<float>(exp - reached->Exp) / static_cast<float>(next->Exp - reached->Exp), 0.f, 1.f);
}

int GetLastAnimLevel() {
    return Preferences().GetInt(GetLastSaveKey(LastAnimKey), 1);
}

void SetLastAnimLevel(int level) {
    // Not stored below 1, the value that GetLastAnimLevel gives when nothing is stored.
    Preferences().SetInt(GetLastSaveKey(LastAnimKey), std::max(level, 1));
}

bool IsFinishedAnim(int level) {
    return level == 1 || GetLastAnimLevel() >= level;
}

bool IsFinishedBoxAnim() {
    return IsUnlockPayReward() && Preferences().GetInt(GetLastSaveKey(BoxAnimKey)) == 1;
}

void SetFinishedBoxAnim(bool isFinished) {
    // While the paid side is locked nothing is written, and IsFinishedBoxAnim answers false
    // whatever is stored.
    if (IsUnlockPayReward())
        Preferences().SetBool(GetLastSaveKey(BoxAnimKey), isFinished);
}

std::string GetLastSaveKey(std::string_view key) {
    // Player 42 gets LEVEL_PASS_LAST_ANIM_KEY_42, so that players on one device do not share their
    // progress.
    return std::string(key) + std::to_string(GameData::Instance().GetPlayerId());
}

} // namespace GameLogic::LevelPassDataHelper
