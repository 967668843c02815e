#pragma once

#include "GameLogic/LocalServer/Rows/DressRows.h"
#include "GameLogic/LocalServer/Rows/FeatureRows.h"
#include "GameLogic/LocalServer/Rows/PlayerRows.h"
#include "GameLogic/LocalServer/Rows/StoreRows.h"
#include "GameLogic/LocalServer/Storage/RowTable.h"

namespace LocalStorage {

/// Everything that is saved. Once the local server has started, every single row exists but the two marked optional.
struct SaveData {
    /// Each table below enters itself here.
    std::vector<StoredTable*> tables;

    // First, so that a wrong key is reported once, for the player, and not for each item of the log.
    SingleRow<PlayerInfo> player{tables};
    SingleRow<PlayerStatistics> statistics{tables};
    SingleRow<HeadFrameInfo> headFrameInfo{tables};
    SingleRow<LocalScrewInfo> screwInfo{tables};
    RowTable<InventoryInfo> bag{tables};
    RowTable<LocalUsageCache> usageCaches{tables};

    SingleRow<LocalLogBatchTable, 1> logBatchData{tables};
    RowTable<LogBatchItemTable> logBatchItemTables{tables, {.readLimit = 10000, .skipUnreadable = true}};

    SingleRow<LocalStoreDataTable> storeDataTable{tables};
    SingleRow<LocalPlayerGiftTable> playerGiftTable{tables};
    SingleRow<LocalPiggyBankInfo> piggyBankInfo{tables}; ///< Optional: made when the piggy bank opens.

    SingleRow<LocalDressTaskTable, 1> dressTaskTable{tables};
    SingleRow<LocalHouseInfo> houseInfo{tables};
    RowTable<LocalHouseItem> houseItems{tables};
    SingleRow<LocalHumanInfo> humanInfo{tables};
    RowTable<LocalHumanItem> humanItems{tables};

    SingleRow<LocalFashionPassInfo, 1> fashionPassInfo{tables}; ///< Optional: made by the first season.
    RowTable<LevelPassReward> levelPassInfo{tables};
    SingleRow<DaySignInfo> daySignInfo{tables};
    SingleRow<LuckySpinInfo> luckySpinData{tables};
    RowTable<LocalMailInfo> mails{tables};
    RowTable<LocalDailyTaskInfo> dailyTasks{tables};
    RowTable<CollectionInfo> collectionInfo{tables, {.readLimit = 2000}};
    RowTable<GalleryInfo> galleryInfo{tables};
};

} // namespace LocalStorage
