/*
 * Fills the config tables the local server's tests run on and adds the few actions those tests
 * repeat. The constructor writes tables whose rows refer to each other by id, with amounts picked
 * against a new player's 100 coins and 100 diamonds, so changing one row can shift what another
 * table's test sees. Win and ReceiveMail then drive the server through the inherited fixture,
 * while OpenSeasons writes one table again and therefore has to come before the start that should
 * see it.
 */
#include "SmallWorld.h"

namespace Testing {

SmallWorld::SmallWorld() {
    // Every value is a string, numbers included. Lives start at their limit of 5, and
    // player_init_live_cd equals LifeSeconds in the header. The three pack times differ (1000,
    // 2000, 3000), so a test can tell which one applied.
    WriteTable("TbGlobalConfig", R"([
        {"Id": "player_init_coin", "Key": "player_init_coin", "Value": "100"},
        {"Id": "player_init_diamond", "Key": "player_init_diamond", "Value": "100"},
        {"Id": "player_init_live", "Key": "player_init_live", "Value": "5"},
        {"Id": "player_init_live_limit", "Key": "player_init_live_limit", "Value": "5"},
        {"Id": "player_init_level", "Key": "player_init_level", "Value": "2"},
        {"Id": "player_init_live_cd", "Key": "player_init_live_cd", "Value": "100"},
        {"Id": "change_name_free_times", "Key": "change_name_free_times", "Value": "1"},
        {"Id": "change_name_cost", "Key": "change_name_cost", "Value": "60"},
        {"Id": "merge_finite_live_get_times", "Key": "merge_finite_live_get_times", "Value": "1"},
        {"Id": "merge_finite_live_count", "Key": "merge_finite_live_count", "Value": "2"},
        {"Id": "store_daily_item_refresh_interval", "Key": "store_daily_item_refresh_interval", "Value": "300"},
        {"Id": "starter_pack_invalid_time", "Key": "starter_pack_invalid_time", "Value": "1000"},
        {"Id": "newplayer_invalid_time", "Key": "newplayer_invalid_time", "Value": "2000"},
        {"Id": "travel_pack_invalid_time", "Key": "travel_pack_invalid_time", "Value": "3000"},
        {"Id": "shopid_gift_newplayer1", "Key": "shopid_gift_newplayer1", "Value": "welcome"}])");
    // Ids 1 to 4 and 700105 are the constants in the header and must change together with them.
    // Row 3 shares its id with the TbBox row that holds its contents, and the 600 in row 4 is the
    // length of UnlimitedLives.
    WriteTable("TbGoods", R"([
        {"Id": 1, "MainType": 6},
        {"Id": 2},
        {"Id": 3, "MainType": 10, "IsAutoUse": true},
        {"Id": 4, "MainType": 5, "IsAutoUse": true, "ExtraData": 600},
        {"Id": 700105, "MainType": 2, "ActivityType": 5}])");
    WriteTable("TbBox", R"([
        {"Id": 3, "RewardCounter": {"Coin": 10}, "RewardGoods": [{"Id": 1, "Value": 1}]}])");
    WriteTable("TbCollection", R"([
        {"Id": 1, "Counter": {"Diamond": 3}}])");
    // Against a starting balance of 100, head 1 is affordable, head 2 is not, and head 3 names no
    // cost.
    WriteTable("TbUserHead", R"([
        {"Id": 1, "UnlockCost": 30},
        {"Id": 2, "UnlockCost": 500},
        {"Id": 3}])");
    WriteTable("TbMailContent", R"([
        {"ID": 1006, "Text": "Left over"}])");
    // Level ids skip 4, so the next level cannot be found by adding one. Page 1 holds levels 1 to
    // 3 and is the only page with a row in TbGalleryPageReward; level 2 alone has a chest, and
    // level 3 has no Counter.
    WriteTable("TbScrewLevel", R"([
        {"ID": 90001, "PageIndex": 0, "ScrewCount": 3},
        {"ID": 1, "PageIndex": 1, "ScrewCount": 9, "Counter": {"Coin": 10, "Diamond": 2}},
        {"ID": 2, "PageIndex": 1, "ScrewCount": 9, "Counter": {"Coin": 10, "Diamond": 2},
         "ChestCounter": {"Coin": 50}},
        {"ID": 3, "PageIndex": 1, "ScrewCount": 9},
        {"ID": 5, "PageIndex": 2, "ScrewCount": 9, "EnableCycle": true, "Counter": {"Coin": 10, "Diamond": 2}},
        {"ID": 6, "PageIndex": 2, "ScrewCount": 12, "Counter": {"Coin": 10, "Diamond": 2}}])");
    WriteTable("TbGalleryPageReward", R"([
        {"ID": 1, "PageIndex": 1, "Counter": {"Diamond": 7}}])");
    // Level 2 is the level a new player starts at, and the reward is three hammers.
    WriteTable("TbLevelAdvance", R"([
        {"ID": 1, "Level": 2, "Goods": [{"Id": 1, "Value": 3}]}])");
    // A new player can pay for row 1 or row 2 once but not twice: 100 - 60 leaves 40 diamonds, and
    // 100 - 70 leaves 30 coins.
    WriteTable("TbScrewBuyTool", R"([
        {"Id": 1, "Cost": {"Diamond": 60}, "RewardGoods": {"Id": 1, "Value": 2}},
        {"Id": 2, "StoreId": 2, "Cost": {"Coin": 70}, "RewardGoods": {"Id": 1, "Value": 1}},
        {"Id": 3, "Cost": {"Ad": 1, "Coin": 5}, "RewardGoods": {"Id": 1, "Value": 1}}])");
    // The price takes both currencies. One payment leaves 60 diamonds and 40 coins, so a second
    // would fall short on coins alone.
    WriteTable("TbScrewExitConfig", R"([
        {"ID": 1, "ExitType": 2, "Step": 1, "CostCounter": {"Diamond": 40, "Coin": 60}}])");
    WriteTable("TbGameFunc", R"([
        {"Id": 66, "UnlockValue1": 2},
        {"Id": 63, "UnlockValue1": 3},
        {"Id": 64, "UnlockValue1": 3}])");
    // Days repeats across types (day 1 and day 2 each occur twice), so a row is identified by Id
    // or by Type and Days together, never by Days alone.
    WriteTable("TbSignIn", R"([
        {"Id": 1, "Days": 1, "Type": 1, "Counter": {"Coin": 1}},
        {"Id": 2, "Days": 2, "Type": 1, "Counter": {"Coin": 2}},
        {"Id": 3, "Days": 1, "Counter": {"Coin": 10}},
        {"Id": 4, "Days": 3, "Counter": {"Coin": 30}},
        {"Id": 5, "Days": 2, "Type": 2, "Goods": [{"Id": 2, "Value": 1}]}])");
    // Both prices fit into the starting 100 diamonds: 10 + 80 leaves 10.
    WriteTable("TbSpinConfig", R"([
        {"Id": 1, "AdRecoverCd": 10, "AdCount": 2, "NewPlayerDraws": [2, 1], "DiamondPrices": [10, 80]}])");
    WriteTable("TbSpinDraw", R"([
        {"Id": 1, "Weight": 1, "RewardCounter": {"Coin": 1}},
        {"Id": 2, "RewardCounter": {"Coin": 20}}])");
    // Each row pays a different number of coins, so the balance alone shows which row was drawn.
    WriteTable("TbFloatAdsReward", R"([
        {"Id": 1, "Group": "new", "Counter": {"Coin": 7}},
        {"Id": 2, "Group": "normal", "Counter": {"Coin": 1}},
        {"Id": 3, "Group": "normal", "Weight": 2, "Counter": {"Coin": 2}},
        {"Id": 4, "Group": "normal", "Weight": 1, "Counter": {"Coin": 3}}])");
    // Slots 11 to 13 share random group 1 with a count of 2, so a draw leaves one of the three
    // out. Keep RandomCount the same in all three rows.
    WriteTable("TbStore", R"([
        {"Id": 1, "SlotId": 1, "ItemTab": 1, "ItemSection": 2, "FirstRate": 2000},
        {"Id": 2, "SlotId": 2, "SellOutType": 2},
        {"Id": 3, "SlotId": 3, "SellOutType": 4, "SellOutParam": 2, "SellCd": 50, "ItemSection": 10},
        {"Id": 4, "SlotId": 4},
        {"Id": 5, "SlotId": 5},
        {"Id": 6, "SlotId": 6},
        {"Id": 7, "SlotId": 7, "ItemSection": 13},
        {"Id": 11, "SlotId": 11, "ItemType": 2, "ItemSection": 3, "RandomGroup": 1, "RandomCount": 2,
         "SellOutType": 4, "SellOutParam": 1},
        {"Id": 12, "SlotId": 12, "ItemType": 2, "ItemSection": 3, "RandomGroup": 1, "RandomCount": 2,
         "SellOutType": 4, "SellOutParam": 1},
        {"Id": 13, "SlotId": 13, "ItemType": 2, "ItemSection": 3, "RandomGroup": 1, "RandomCount": 2,
         "SellOutType": 4, "SellOutParam": 1}])");
    // Slot 2 has two items, level 1 for 10 diamonds and level 2 for 40, which a new player can buy
    // in turn with 50 left. Item 4 trades three wool for a box.
    WriteTable("TbStoreItem", R"([
        {"Id": 1, "SlotId": 1, "Level": 1, "CostCounter": {"Money": 0.99}, "RewardCounter": {"Diamond": 60}},
        {"Id": 21, "SlotId": 2, "Level": 1, "CostCounter": {"Diamond": 10}, "RewardGoods": [{"Id": 2, "Value": 1}]},
        {"Id": 22, "SlotId": 2, "Level": 2, "CostCounter": {"Diamond": 40}, "RewardGoods": [{"Id": 2, "Value": 2}]},
        {"Id": 3, "SlotId": 3, "Level": 1, "CostCounter": {"Ad": 1}, "RewardCounter": {"Diamond": 1}},
        {"Id": 4, "SlotId": 4, "Level": 1, "CostGoods": [{"Id": 2, "Value": 3}], "RewardGoods": [{"Id": 3,
         "Value": 1}]},
        {"Id": 5, "SlotId": 5, "Level": 1, "CostCounter": {"Money": 1}, "RewardCounter": {"Diamond": 20}},
        {"Id": 6, "SlotId": 6, "Level": 1, "CostCounter": {"Money": 2}, "RewardCounter": {"Diamond": 40}},
        {"Id": 7, "SlotId": 7, "Level": 1, "CostCounter": {"Money": 2}},
        {"Id": 8, "SlotId": 8, "Level": 1, "ProductKey": "vip", "Tag": "basic_vip", "RewardCounter": {"Coin": 5}},
        {"Id": 11, "SlotId": 11, "Level": 1, "RewardCounter": {"Coin": 1}},
        {"Id": 12, "SlotId": 12, "Level": 1, "RewardCounter": {"Coin": 1}},
        {"Id": 13, "SlotId": 13, "Level": 1, "RewardCounter": {"Coin": 1}}])");
    // The two piggy rows share a PrivilegeType and differ by StoreId. The key of the welcome row
    // is the value of shopid_gift_newplayer1 in TbGlobalConfig.
    WriteTable("TbStoreSku", R"([
        {"Id": "diamonds", "Money": 0.99, "StoreId": 1},
        {"Id": "piggy1", "StoreId": 5, "PrivilegeType": 7},
        {"Id": "piggy2", "StoreId": 6, "PrivilegeType": 7},
        {"Id": "travel", "StoreId": 7},
        {"Id": "vip", "StoreId": 8, "PrivilegeType": 6, "PrivilegeParam": 8},
        {"Id": "levelpass", "PrivilegeType": 1},
        {"Id": "noads", "PrivilegeType": 2, "PrivilegeParam": 3},
        {"Id": "starter", "PrivilegeType": 8},
        {"Id": "welcome", "ProductKey": "welcome"}])");
    WriteTable("TbStoreTab", "[]");
    WriteTable("TbLevelPass", R"([
        {"Id": 1, "FreeCounter": {"Coin": 1}, "PayCounter": {"Diamond": 1}, "AdCounter": {"Coin": 100}},
        {"Id": 2, "FreeCounter": {"Coin": 2}, "PayCounter": {"Diamond": 2}, "AdCounter": {"Coin": 100}},
        {"Id": 3, "FreeCounter": {"Coin": 3}, "PayCounter": {"Diamond": 3}, "AdCounter": {"Coin": 100}}])");
    // Starts at midnight each Monday and runs 432000 seconds, which is 5 * 86400, so it ends as
    // Saturday begins. GoodsId is PassPoint, whose goods row points back through ActivityType 5.
    WriteTable("TbActivity", R"([
        {"Id": 5, "GoodsId": 700105, "Crontab": "0 0 0 ? * MON", "Duration": 432000}])");
    // Free coins double from row to row, so a sum names the rows claimed: 5 can only be rows 0 and
    // 2. The loop row asks for 50 after row 3's 60, so FashionPoint does not rise with Id
    // throughout.
    WriteTable("TbFashionPass", R"([
        {"Id": 0, "FreeCounter": {"Coin": 1}},
        {"Id": 1, "FashionPoint": 10, "FreeCounter": {"Coin": 2}, "AdCounter": {"Coin": 20}, "PayGoods": [{"Id": 3,
         "Value": 2}]},
        {"Id": 2, "FashionPoint": 30, "FreeCounter": {"Coin": 4}},
        {"Id": 3, "FashionPoint": 60, "FreeCounter": {"Coin": 8}},
        {"Id": 4, "FashionPoint": 50, "IsLoop": true, "PayCounter": {"Diamond": 1}}])");
    WriteTable("TbDressTaskChapter", R"([
        {"Id": 1, "NextChapterId": 2, "FirstTaskGroup": 1, "ChapterType": 3, "ModelId": 1, "StudioId": 1,
         "RewardCounter": {"Diamond": 20}},
        {"Id": 2, "NextChapterId": 3, "FirstTaskGroup": 1, "ChapterType": 2, "ModelId": 2, "StartPlotId": 1}])");
    // Tasks 11 and 12 form group 1 and lead to group 2, where task 13 ends the chain. Each costs
    // 60 coins, so the starting 100 pays for one of them and the other needs more coins first.
    WriteTable("TbDressTask", R"([
        {"Id": 11, "ChapterId": 1, "TaskGroup": 1, "NextGroup": 2, "TaskType": 1, "TaskExtend": 1, "CostCoin": 60},
        {"Id": 12, "ChapterId": 1, "TaskGroup": 1, "NextGroup": 2, "TaskType": 2, "TaskExtend": 1, "CostCoin": 60,
         "HunanIdleName": "proud"},
        {"Id": 13, "ChapterId": 1, "TaskGroup": 2, "TaskType": 1, "TaskExtend": 2, "CostGoods": [{"Id": 2,
         "Value": 2}, {"Id": 1, "Value": 9}], "RewardCounter": {"Exp": 5}}])");
    // Skins 2 and 3 are TbDressFurniture ids, and both are of the row's FurnitureType 2 in house
    // 1.
    WriteTable("TbDressTaskHouse", R"([
        {"Id": 1, "FurnitureType": 2, "HouseActionType": 2, "Skins": [2, 3]},
        {"Id": 2, "FurnitureType": 3, "HouseActionType": 1}])");
    WriteTable("TbDressTaskHuman", R"([
        {"Id": 1, "AccessoryType": 26, "ActionType": 3, "Skins": [2]}])");
    // The defaults cover one piece of each type: furniture 1 is type 3 and furniture 2 is type 2.
    WriteTable("TbDressHouse", R"([
        {"Id": 1, "DefaultFurnitures": [1, 2]}])");
    WriteTable("TbDressFurniture", R"([
        {"Id": 1, "HouseId": 1, "FurnitureType": 3},
        {"Id": 2, "HouseId": 1, "FurnitureType": 2},
        {"Id": 3, "HouseId": 1, "FurnitureType": 2, "Cost": 60},
        {"Id": 4, "HouseId": 2, "Cost": 60}])");
    // Default skins are TbHumanAcc ids and have to belong to the same human: 1 to human 1, 4 to
    // human 2.
    WriteTable("TbHumanModel", R"([
        {"Id": 1, "DefaultSkins": [1]},
        {"Id": 2, "DefaultSkins": [4]}])");
    WriteTable("TbHumanAcc", R"([
        {"Id": 1, "HumanId": 1, "AccType": 26},
        {"Id": 2, "HumanId": 1, "AccType": 26, "Cost": 10},
        {"Id": 3, "HumanId": 1, "AccType": 13},
        {"Id": 4, "HumanId": 2}])");
}

int SmallWorld::Win(int levelId) {
    // The start's own result is dropped, so a refused start can show only through the code of the
    // finish.
    Send(CMD_ScrewLevelStart, fmt::format("LevelId: {}", levelId));
    return Code(CMD_ScrewLevelFinish, fmt::format("LevelId: {} Success: true", levelId));
}

void SmallWorld::OpenSeasons() {
    // The constructor's table has no row 56, which keeps the season pass closed by default. This
    // write carries none of the rows 66, 63 and 64, so a test that needs them as well should not
    // rely on them here.
    WriteTable("TbGameFunc", R"([{"Id": 56, "Open": 1, "UnlockCdt": 2, "UnlockValue1": 1}])");
}

void SmallWorld::ReceiveMail(const std::string& list) {
    // Emptied before the delivery, so that messages from earlier steps do not mix with what this
    // one produces.
    received.clear();
    Server().Transact([&] { Server().SaveRemoteEmails(FromText<S2C_HTTP_EmailList>(list)); });
    Pump();
}

} // namespace Testing
