/*
 * Replaces the enciphered rows of a fixed list of tables with their plain JSON, all in one
 * transaction, so a row that fails to decipher leaves the file as it was.
 */
#include "GameLogic/LocalServer/Storage/DataServiceEditor.h"

#include "GameLogic/LocalServer/Storage/RowCodec.h"

namespace LocalStorage {
namespace {

constexpr int RowLimit = 2000;

constexpr std::string_view DecipheredTables[] = {
    "LogBatchItemTable",  "LocalLogBatchTable", "LocalDressTaskTable",  "InventoryInfo",      "PlayerInfo",
    "PlayerStatistics",   "LevelPassReward",    "CollectionInfo",       "DaySignInfo",        "LuckySpinInfo",
    "LocalDailyTaskInfo", "LocalMailInfo",      "LocalPlayerGiftTable", "LimitGiftDataTable", "LocalStoreDataTable",
};

} // namespace

void DataServiceEditor::Decrypt(const std::string& password) {
    RunInTransaction([&] {
        for (const auto table : DecipheredTables)
            DecryptTable(table, password);
    });
}

void DataServiceEditor::DecryptTable(std::string_view table, const std::string& password) {
    // TableList returns its rows by value, so writing to the same table inside the loop does not
    // disturb the reading.
    for (const StoredRow& row : TableList(table, RowLimit))
        InsertOrReplace(table, {row.id, LocalStorage::Decrypt(table, row, password)});
}

} // namespace LocalStorage
