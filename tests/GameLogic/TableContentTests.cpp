// The shipped tables refer only to rows, sprites and texts that exist, and keep the shapes that the rules rely on.

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbScrewBuyTool.h"
#include "GameProto/GenConfig/TbScrewExitConfig.h"
#include "GameProto/GenConfig/TbStore.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/GenConfig/TbUserHead.h"
#include "Platform/Core/Files.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Text/Localization.h"
#include "Support/TestEngine.h"

#include <nlohmann/json.hpp>

namespace GameLogic {
namespace {

using TableMgr::Table;

// Every test gets a fresh fixture, so the tables are loaded again before its body runs and a test
// can read them through Table() at once. The first test goes past that loaded form and walks the
// raw JSON files, which lets it cover fields of any table without naming the table. The others
// compare typed rows with each other, with sprites or with the helpers that look rows up.
struct TableContent : Testing::EngineTest {
    TableContent() { TableMgr::Init(); }
};

TEST_F(TableContent, EveryGoodsPairAndTextKeyOfEveryTableExists) {
    // Matched against the last step of a path, so a text nested deep in a row counts too. A text
    // column under a name not in this set goes unchecked.
    const std::set<std::string> textFields = {
        "LocalName", "NameLocalId", "PreUnlockLocalId", "SeriesName", "Title", "Title2", "Tip", "Tip2",
        "Name",      "Desc",        "GuideTxt",         "Body",       "Text",  "Sender", "Tag"};
    const std::vector<AssetFile> files = Assets::List("Configs", ".json");
    // Without files the loop below would pass having checked nothing.
    ASSERT_FALSE(files.empty());
    for (const AssetFile& file : files) {
        // Flattening gives one entry per leaf, keyed by its path, such as "/0/CostGoods/1/Id".
        const auto values = nlohmann::json::parse(ReadFile(file.path)).flatten();
        for (const auto& [path, value] : values.items()) {
            const std::vector<std::string_view> steps = Split(path, '/'); // "", the row, the field, ...
            // That path splits into "", "0", "CostGoods", "1", "Id" and is checked. The row's own
            // "/0/Id" has just three steps, so the size test drops it and also keeps steps[2] in
            // range.
            if (steps.size() > 3 && steps[2].ends_with("Goods") && steps.back() == "Id") {
                EXPECT_TRUE(Table().TbGoods().GetOrDefault(value)) << file.name << path;
            }
            // An empty text means that the row shows none.
            if (textFields.contains(std::string(steps.back())) && value != "") {
                EXPECT_TRUE(Localization::Has(value.get<std::string>())) << file.name << path;
            }
        }
    }
}

TEST_F(TableContent, EverySpriteExists) {
    using namespace ResourceHelper;
    for (const DRGoods& row : Table().TbGoods().DataList())
        EXPECT_TRUE(GetRewardSprite(GetRewardType(row.MainType), row.Id)) << row.Id;
    for (const DRUserHead& row : Table().TbUserHead().DataList())
        EXPECT_TRUE(LoadPlayerHeadFrameSprite(row.AssetName)) << row.Id;
    for (const DRGameFunc& row : Table().TbGameFunc().DataList())
        EXPECT_TRUE(row.Position == EGameFuncPos::None || LoadFuncSprite(row.BigIcon)) << row.BigIcon;
    for (const DRLevelAdvance& row : Table().TbLevelAdvance().DataList())
        EXPECT_TRUE(LoadScrewFeatureUnlock(row.Icon)) << row.Icon;
    for (const DRScrewExitConfig& row : Table().TbScrewExitConfig().DataList())
        EXPECT_TRUE(LoadScrewToastBgSprite(row.Icon) && LoadScrewToastBgSprite(row.Icon2)) << row.ID;
    for (const DRStoreItem& row : Table().TbStoreItem().DataList())
        EXPECT_TRUE(row.Icon.empty() || LoadOtherSprite(row.Icon)) << row.Icon;
    // These rewards are looked up by type alone, with 0 for the goods id.
    for (const RewardType type : {RewardType::Exp, RewardType::Diamond, RewardType::Coin, RewardType::Live})
        EXPECT_TRUE(GetRewardSprite(type, 0)) << EnumName(type);
}

TEST_F(TableContent, TheStoreHangsTogether) {
    for (const DRStore& slot : Table().TbStore().DataList()) {
        EXPECT_EQ(slot.Id, slot.SlotId);
        EXPECT_TRUE(TableConfigHelper::GetItemBySlotId(slot.SlotId)) << slot.SlotId;
    }
    for (const DRStoreItem& item : Table().TbStoreItem().DataList()) {
        // Null when the key names no product. The item must then cost no money, so a price of 4.99
        // beside a mistyped key fails as 0 against 4.99.
        const DRStoreSku* product = Table().TbStoreSku().GetOrDefault(item.ProductKey);
        EXPECT_EQ(product ? product->Money : 0, item.CostCounter.Money) << item.Id;
        // The link must also lead back: the product names the slot of the item that sells it.
        EXPECT_TRUE(!product || product->StoreId == item.SlotId) << item.Id;
    }
    for (const DRGlobalConfig& row : Table().TbGlobalConfig().DataList())
        EXPECT_TRUE(!row.Key.starts_with("shopid_gift_") || Table().TbStoreSku().GetOrDefault(row.Value)) << row.Key;
    // Checked both ways: a box needs its contents under the same id, and goods of another type
    // must have none.
    for (const DRGoods& row : Table().TbGoods().DataList())
        EXPECT_EQ(row.MainType == GoodsMainType::Box, Table().TbBox().GetOrDefault(row.Id) != nullptr) << row.Id;
}

TEST_F(TableContent, APlayerWhoNeverPaysCanReviveAndBuyEveryTool) {
    const DRScrewExitConfig* firstLossStep = TableConfigHelper::GetExitConfig(true, 0);
    ASSERT_TRUE(firstLossStep);
    // If the first step is 1, step 2 must not be the last.
    EXPECT_FALSE(TableConfigHelper::IsLastExitConfig(true, firstLossStep->Step + 1)) << "The last offers no revive.";

    for (const DRLevelAdvance& unlock : Table().TbLevelAdvance().DataList()) {
        const auto packs = TableConfigHelper::GetScrewBuToolsByGoodId(unlock.Goods.at(0).Id);
        // A tool without packs fails here as well, since any_of is false for an empty list.
        EXPECT_TRUE(std::ranges::any_of(packs, [](auto* pack) { return pack->Cost.Diamond > 0; })) << unlock.ID;
    }
}

TEST_F(TableContent, EverySeasonPassLevelCostsPoints) {
    const std::vector<DRFashionPass>& levels = Table().TbFashionPass().DataList();
    // Row 0 is left out, as it has no level before it to compare with.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].Id, static_cast<int>(i));
        // The last row, and no other from row 1 on, is the one that repeats.
        EXPECT_EQ(levels[i].IsLoop, i + 1 == levels.size());
        // Points must rise strictly, so 10 then 20 passes and 10 then 10 fails. The repeating row
        // may ask for less than the row before it, but not for 0.
        EXPECT_GT(levels[i].FashionPoint, levels[i].IsLoop ? 0 : levels[i - 1].FashionPoint);
    }
}

} // namespace
} // namespace GameLogic
