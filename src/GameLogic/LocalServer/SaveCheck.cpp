#include "GameLogic/LocalServer/SaveCheck.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/GenConfig/TbSignIn.h"

#include <fmt/format.h>

#include <algorithm>

namespace LocalStorage::SaveCheck {
namespace {

struct Presence {
    std::string_view table;
    bool present;
};

/// The single rows that are made once, by the first start or by a feature when it opens, and never removed.
std::vector<Presence> RowsMadeOnce(const SaveData& save) {
    return {
        {PlayerStatistics::TableName, static_cast<bool>(save.statistics)},
        {HeadFrameInfo::TableName, static_cast<bool>(save.headFrameInfo)},
        {LocalStoreDataTable::TableName, static_cast<bool>(save.storeDataTable)},
        {LocalPlayerGiftTable::TableName, static_cast<bool>(save.playerGiftTable)},
        {LocalPiggyBankInfo::TableName, static_cast<bool>(save.piggyBankInfo)},
        {LocalDressTaskTable::TableName, static_cast<bool>(save.dressTaskTable)},
        {LocalHouseInfo::TableName, static_cast<bool>(save.houseInfo)},
        {LocalHumanInfo::TableName, static_cast<bool>(save.humanInfo)},
        {LocalFashionPassInfo::TableName, static_cast<bool>(save.fashionPassInfo)},
        {DaySignInfo::TableName, static_cast<bool>(save.daySignInfo)},
        {LuckySpinInfo::TableName, static_cast<bool>(save.luckySpinData)},
    };
}

/// A table of many rows, which the record follows as it is: the economy log's entries aside, whose loss costs the
/// player nothing, as a start that cannot read one skips it.
struct Kept {
    std::string_view table;
    std::vector<int64_t> keys; ///< In ascending order.
    bool readToLimit;
    MadeRows::Keys MadeRows::*record;
};

template <class Row>
Kept KeysOf(const RowTable<Row>& rows, MadeRows::Keys MadeRows::*record) {
    Kept kept{Row::TableName, {}, rows.ReadToLimit(), record};
    for (const Row& row : rows.All())
        kept.keys.push_back(row.id);
    return kept;
}

std::vector<Kept> RowsKept(const SaveData& save) {
    return {
        KeysOf(save.bag, &MadeRows::bag),
        KeysOf(save.houseItems, &MadeRows::houseItems),
        KeysOf(save.humanItems, &MadeRows::humanItems),
        KeysOf(save.collectionInfo, &MadeRows::collection),
        KeysOf(save.galleryInfo, &MadeRows::gallery),
        KeysOf(save.mails, &MadeRows::mails),
        KeysOf(save.usageCaches, &MadeRows::usageCaches),
        KeysOf(save.dailyTasks, &MadeRows::dailyTasks),
    };
}

bool Holds(const std::vector<std::string>& tables, std::string_view table) {
    return std::ranges::find(tables, table) != tables.end();
}

using Keys = std::initializer_list<std::string_view>;

/// The first of the row's amounts and counts, named by `keys`, that is below 0.
template <class Row>
std::string Negative(const Row& row, Keys keys) {
    std::string found;
    Row::Describe(row, [&](const char* key, const auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_arithmetic_v<Value> && !std::same_as<Value, bool>) {
            if (found.empty() && value < 0 && std::ranges::find(keys, key) != keys.end())
                found = fmt::format("{} of row {} of {} is {}", key, row.id, Row::TableName, value);
        }
    });
    return found;
}

template <class Row, int64_t NewId>
std::string Negative(const SingleRow<Row, NewId>& single, Keys keys) {
    return single ? Negative(*single, keys) : std::string();
}

template <class Row>
std::string Negative(const RowTable<Row>& table, Keys keys) {
    for (const Row& row : table.All())
        if (std::string found = Negative(row, keys); !found.empty())
            return found;
    return {};
}

/// The most days that a run of the sign-in calendar can count.
int MostDaysSigned() {
    int most = 0;
    for (const GameConfig::DRSignIn& row : TableMgr::Table().TbSignIn().DataList())
        most = std::max(most, row.Days);
    return most;
}

} // namespace

std::string MissingRow(const SaveData& save) {
    if (!save.player)
        return fmt::format("{} row", PlayerInfo::TableName);
    if (!save.screwInfo)
        return fmt::format("{} row", LocalScrewInfo::TableName);
    if (!save.logBatchData)
        return fmt::format("{} row", LocalLogBatchTable::TableName);
    // A save from before the record may never have had what it lacks; the start makes that, and records it.
    if (!save.player->made)
        return {};
    const MadeRows& made = *save.player->made;
    for (const auto& [table, present] : RowsMadeOnce(save))
        if (!present && Holds(made.tables, table))
            return fmt::format("{} row", table);
    for (const int64_t level : made.levelPass)
        if (!save.levelPassInfo.Find(level))
            return fmt::format("{} row {}", LevelPassReward::TableName, level);
    // A table read to its limit may hold the rest of the rows that it had beyond it.
    for (const auto& [table, keys, readToLimit, record] : RowsKept(save)) {
        if (const MadeRows::Keys& had = made.*record; had && !readToLimit)
            for (const int64_t key : *had)
                if (!std::ranges::binary_search(keys, key))
                    return fmt::format("{} row {}", table, key);
    }
    return {};
}

std::string ImpossibleValue(const SaveData& save) {
    // What a request names (a head, a frame, a level) is left to the rules that read it.
    const std::string found[] = {
        Negative(save.player,
                 {"Level", "Exp", "Coin", "Diamond", "Live", "Heart", "ChangeNameTimes", "LiveLimit", "TotalUsedCoin",
                  "TotalGetCoin", "TotalUsedDiamond", "TotalGetDiamond", "TotalUsedLive", "TotalGetLive"}),
        Negative(save.statistics, {"TotalPayMoney", "ChangeNameNums", "FloatAdsCount", "UseBuilderAdCount",
                                   "TaskDailyCount", "TaskWeeklyCount", "MailCount"}),
        Negative(save.bag, {"Num"}),
        Negative(save.screwInfo, {"WinningStreak", "CacheLive", "StartLevelNum"}),
        Negative(save.logBatchData, {"LogId", "ColUp"}),
        Negative(save.storeDataTable, {"FiniteLiveGetTimes"}),
        Negative(save.piggyBankInfo, {"PiggyBankDiamond", "Round"}),
        Negative(save.fashionPassInfo, {"pt", "lv", "clpt", "llin", "rwdlv", "clmtms"}),
        Negative(save.daySignInfo, {"SignedIn"}),
        Negative(save.luckySpinData, {"UseDiamondCount", "UseAdCount", "TotalTurnCount"}),
    };
    for (const std::string& impossible : found)
        if (!impossible.empty())
            return impossible;
    if (const auto& sign = save.daySignInfo; sign && sign->signedIn > MostDaysSigned())
        return fmt::format("SignedIn of row {} of {} is {}, beyond the {} days of the calendar", sign->id,
                           DaySignInfo::TableName, sign->signedIn, MostDaysSigned());
    // Play only ever moves to a level of the table, and on no other can the next one start.
    if (const auto& progress = save.screwInfo;
        progress && !TableMgr::Table().TbScrewLevel().GetOrDefault(progress->levelId))
        return fmt::format("LevelId of row {} of {} is {}, a level that the game does not have", progress->id,
                           LocalScrewInfo::TableName, progress->levelId);
    return {};
}

void RecordMadeRows(SaveData& save) {
    if (!save.player)
        return;
    const std::optional<MadeRows>& made = save.player->made;
    std::vector<std::string_view> tables;
    for (const auto& [table, present] : RowsMadeOnce(save))
        if (present && (!made || !Holds(made->tables, table)))
            tables.push_back(table);
    std::vector<int64_t> levels;
    for (const LevelPassReward& row : save.levelPassInfo.All())
        if (!made || !std::ranges::binary_search(made->levelPass, row.id))
            levels.push_back(row.id);
    std::vector<Kept> kept = RowsKept(save);
    std::erase_if(kept, [&](const Kept& table) { return made && (*made).*table.record == table.keys; });
    if (made && tables.empty() && levels.empty() && kept.empty())
        return;

    std::optional<MadeRows>& stored = save.player.Edit().made;
    MadeRows& record = stored ? *stored : stored.emplace();
    record.tables.insert(record.tables.end(), tables.begin(), tables.end());
    std::vector<int64_t> merged;
    std::ranges::merge(record.levelPass, levels, std::back_inserter(merged));
    record.levelPass = std::move(merged);
    for (Kept& table : kept)
        record.*table.record = std::move(table.keys);
}

} // namespace LocalStorage::SaveCheck
