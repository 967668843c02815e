/*
 * Checks how the game's tables are read from JSON text: row order, lookup by key, load order,
 * references between tables and the wording of errors. Most tests build a whole Tables from a
 * callback that turns an asset name into its text, while lookups within one table build that table
 * straight from text. Bad data surfaces as a TableError, and the tests compare its message, so the
 * wording of table, row and field is part of what they hold fixed. The tests share no state; each
 * builds its own tables.
 */
#include "GameProto/GenConfig/Tables.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/GenConfig/TbStoreTab.h"
#include "GameProto/GenConfig/TbSurfingRaceReward.h"

#include "Platform/Core/Files.h"
#include "Support/TestEngine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace GameConfig {
namespace {

// Gives the named asset its text and the others an empty text, which loads as a table without
// rows. That works because the second constructor argument is left out: with it set to true, as a
// later test does, tables without rows can be refused.
Tables LoadOne(const std::string& asset, const std::string& json) {
    return Tables([&](const std::string& name) { return name == asset ? json : std::string(); });
}

TEST(Tables, KeepFileOrderAndFindRowsByKey) {
    // The keys run 3, then 1, so file order differs from key order and a table that sorted its
    // rows would fail the front and back checks.
    const Tables tables = LoadOne("merge_tbstoretab", R"([{"Id":3,"UnLockLevel":7},{"Id":1,"UnLockLevel":2}])");
    const TbStoreTab& tabs = tables.TbStoreTab();

    EXPECT_EQ(tabs.DataList().front().Id, EStoreTab::Bundle);
    // Comparing addresses shows that Get hands out the row held in DataList and not a copy.
    EXPECT_EQ(&tabs.Get(EStoreTab::Bank), &tabs.DataList().back());
    // For a key without a row GetOrDefault returns null, while Get throws.
    EXPECT_EQ(tabs.GetOrDefault(EStoreTab::Item), nullptr);
    EXPECT_THROW(tabs.Get(EStoreTab::Item), TableError);
    EXPECT_TRUE(tables.TbBox().DataList().empty());
}

TEST(Tables, LoadInTheirFixedOrder) {
    std::vector<std::string> asked;
    const Tables tables([&](const std::string& name) {
        asked.push_back(name);
        return std::string();
    });
    const std::vector<std::string> landmarks = {"merge_tblevelpass",  "merge_tbscene",       "merge_tbsignin",
                                                "merge_tbstoresku",   "merge_tbstoreitem",   "merge_tbsaferule",
                                                "merge_tbscrewlevel", "merge_tbleveladvance"};
    std::vector<std::string> seen;
    // The filter keeps the order of the calls, so other tables may be loaded between two landmarks
    // without failing the test. A swapped, missing or twice requested landmark does fail it.
    std::ranges::copy_if(asked, std::back_inserter(seen),
                         [&](const auto& name) { return std::ranges::find(landmarks, name) != landmarks.end(); });
    EXPECT_EQ(seen, landmarks);
    EXPECT_EQ(asked.back(), "merge_tbpiggybank");
}

TEST(Tables, FindRowsBySecondKeyAndByPair) {
    const TbGlobalConfig config(R"([{"Id":"1","Key":"tick","Value":"10","Group":""}])");
    EXPECT_EQ(config.GetByKey("tick")->Value, "10");
    EXPECT_EQ(config.GetByKey("Tick"), nullptr);

    const TbSurfingRaceReward rewards(R"([{"Round":1,"Rank":2},{"Round":2,"Rank":1}])");
    // The two rows hold the same numbers the other way round, so a lookup that mixed up round and
    // rank would return the first row. A pair without a row gives null, as the next line shows.
    EXPECT_EQ(rewards.Get(2, 1), &rewards.DataList()[1]);
    EXPECT_EQ(rewards.Get(2, 2), nullptr);
}

// Each case puts a second row after a valid one. Rows are therefore counted from 1 in the
// messages, while elements of a list inside a row are counted from 0, as in RewardGoods[0].
TEST(Tables, NameThePlaceOfBrokenData) {
    const std::string counter = R"("RewardCounter":{"Exp":0,"Diamond":0,"Coin":0,"Live":0})";
    // This row has Id 1. It serves as the valid first row and, used again as the second, as the
    // repeated key.
    const std::string good = R"({"Id":1,)" + counter + R"(,"RewardGoods":[]})";
    const struct {
        std::string secondRow, message;
    } cases[] = {
        {"7", "TbBox, row 2: expected an object"},
        {R"({"Id":"2"})", "TbBox, row 2, field Id: expected a whole number"},
        {R"({"Id":2.5})", "TbBox, row 2, field Id: expected a whole number"},
        {R"({"Id":4294967296})", "TbBox, row 2, field Id: out of range"},
        {R"({"Id":2,"RewardCounter":{"Exp":0}})", "TbBox, row 2, field RewardCounter.Diamond: missing"},
        {R"({"Id":2,)" + counter + R"(,"RewardGoods":[{"Id":1}]})",
         "TbBox, row 2, field RewardGoods[0].Value: missing"},
        {good, "TbBox, row 2, field Id: the key 1 is repeated"},
        {R"({"Id":2,"RewardCounter":{"Exp":0,"Diamond":-1,"Coin":0,"Live":0},"RewardGoods":[]})",
         "TbBox, row 2, field RewardCounter.Diamond: -1 is below 0"},
        {R"({"Id":2,)" + counter + R"(,"RewardGoods":[{"Id":1,"Value":-2}]})",
         "TbBox, row 2, field RewardGoods[0].Value: -2 is below 0"},
        {"{", "TbBox: "},
        // The parser gives no place for a number beyond a double's range.
        {R"({"Id":2,"RewardGoods":[{"Id":1e400}]})", "TbBox, row 2: [json.exception.out_of_range.406] number overflow"},
        {"1e400", "TbBox, row 2: [json.exception.out_of_range.406] number overflow"},
    };
    for (const auto& [secondRow, message] : cases) {
        try {
            LoadOne("merge_tbbox", "[" + good + "," + secondRow + "]");
            // Reached when loading threw nothing. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "loaded " << secondRow;
        } catch (const TableError& error) {
            // Compares just the start of the message, because for text that cannot be parsed the
            // parser's own wording follows the table name.
            EXPECT_TRUE(std::string_view(error.what()).starts_with(message)) << error.what();
        }
    }
}

TEST(Tables, ReportTheFirstFaultInTheOrderTheirKeysAreChecked) {
    // A single key is checked as each row is read; a pair only once every row has been read.
    const auto faultOf = [](const std::string& asset, const std::string& json) {
        try {
            LoadOne(asset, json);
        } catch (const TableError& error) {
            return std::string(error.what());
        }
        return std::string("loaded");
    };
    // Row 3 lacks UnLockLevel, but the repeated key in row 2 is met before row 3 is read.
    EXPECT_EQ(faultOf("merge_tbstoretab", R"([{"Id":1,"UnLockLevel":2},{"Id":1,"UnLockLevel":3},{"Id":2}])"),
              "TbStoreTab, row 2, field Id: the key 1 is repeated");
    // Row 2 repeats the pair 1, 2, yet the missing Rank in row 3 is reported, since pairs are
    // compared after the reading is done.
    EXPECT_EQ(faultOf("merge_tbsurfingracereward", R"([{"Round":1,"Rank":2},{"Round":1,"Rank":2},{"Round":1}])"),
              "TbSurfingRaceReward, row 3, field Rank: missing");
}

TEST(Tables, TheGamesOwnHaveEveryTableThatItNeedsAndEveryKeyThatTheirRowsName) {
    // What the game's loader hands over: the shipped text, or the empty text for a missing file.
    const auto load = [](bool complete, const std::string& asset, const std::string& json) {
        try {
            const Tables tables(
                [&](const std::string& name) {
                    // The files are looked up below the build folder, so the configuration files
                    // must be there for the complete load to succeed.
                    const auto file = Testing::BuildFolder() / "assets/Configs" / ("ConfigsV1_" + name + ".json");
                    // The text under test replaces one asset while the others keep their shipped
                    // content. References from the replaced table are thus checked against real
                    // rows.
                    return name == asset                   ? json
                           : std::filesystem::exists(file) ? Platform::ReadFile(file)
                                                           : std::string();
                },
                complete);
        } catch (const TableError& error) {
            return fmt::format("{} ({})", error.what(), error.Table());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(load(true, "", ""), "loaded");
    EXPECT_EQ(load(true, "merge_tbspindraw", ""),
              "TbSpinDraw: there are no rows, and the game needs them (TbSpinDraw)");
    EXPECT_EQ(load(true, "merge_tbstore", "[]"), "TbStore: there are no rows, and the game needs them (TbStore)");
    const std::string box = R"([{"Id":5,"RewardCounter":{"Exp":0,"Diamond":0,"Coin":0,"Live":0},"RewardGoods":[]}])";
    // With the complete flag a box's Id must also name a TbGoods row, and the shipped goods have
    // no row 5. The same text loads when the flag is false.
    EXPECT_EQ(load(true, "merge_tbbox", box), "TbBox, row 1, field Id: there is no TbGoods row 5 (TbBox)");
    // Tables on their own take what they are given.
    EXPECT_EQ(load(false, "merge_tbspindraw", ""), "loaded");
    EXPECT_EQ(load(false, "merge_tbbox", box), "loaded");
}

TEST(Tables, FindThePlayerLevelOfAnExperience) {
    const std::string rest = R"(,"Counter":{"Exp":0,"Diamond":0,"Coin":0,"Live":0},"Goods":[],"LandDiscountCount":0})";
    // Exp is the threshold at which a level begins: 19 is still level 1 and 20 is level 2. An
    // experience of 0 lies below the first threshold of 5 and still counts as level 1.
    const TbLevel levels(R"([{"Id":1,"Exp":5)" + rest + R"(,{"Id":2,"Exp":20)" + rest + "]");

    EXPECT_EQ(levels.GetLevelNumByExp(0), 1);
    EXPECT_EQ(levels.GetLevelNumByExp(19), 1);
    EXPECT_EQ(levels.GetLevelNumByExp(20), 2);
    EXPECT_EQ(TbLevel("").FindLevelByExp(20), nullptr);
}

TEST(Tables, NameTheirEnumerators) {
    using namespace Vemtora::Utils;
    EXPECT_EQ(EnumToString(EUIFormType::UIBuyAlert), "UIBuyAlert");
    EXPECT_EQ(EnumToString(static_cast<EUIFormType>(1)), "");
    EXPECT_EQ(StringToEnum<EUIFormType>("UIDaySign"), EUIFormType::UIDaySign);
    // Text that matches no enumerator comes back as DefaultForm, without an exception.
    EXPECT_EQ(StringToEnum<EUIFormType>("https://example.org"), EUIFormType::DefaultForm);
}

} // namespace
} // namespace GameConfig
