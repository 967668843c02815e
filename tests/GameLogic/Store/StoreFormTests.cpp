/*
 * Checks the store form, its sections and the sprites it shows. Stock pushes a store message as
 * the server would, OpenStore opens the form on a page, and Shown tells which tab is current.
 * Stocking again closes an open store, so a test that goes on with new offers opens it anew. Two
 * tests build a single section from a template string instead, to check its height and cards
 * without the whole form, and one of them first changes a table and reboots.
 */
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "GameLogic/Store/UIStore.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "Platform/Core/Files.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Support/GameLogic/HomeTest.h"

#include <nlohmann/json.hpp>

namespace Testing {
namespace {

/// The store over the home screen, with the test in the server's place.
class StoreForm : public HomeTest {
protected:
    static void Stock(const std::string& offers) { Push<S2C_StoreData>(CMD_StoreData, offers); }

    /// Packs and diamonds on the Bank page, lives and two daily items on the Item page, and the daily treat.
    static constexpr const char* Offers =
        "InfoList { SlotId: 2201 ItemId: 220101 CostType: StoreCost_Money CostMoney: 1.99 ItemType: 2 ItemTab: 1 "
        "ItemSec: 12 LeftNum: 1 Reward { Counter { Diamond: 200 } Goods { key: 100101 value: 1 } } } "
        "InfoList { SlotId: 2202 ItemId: 220201 CostType: StoreCost_Money CostMoney: 4.99 ItemType: 2 ItemTab: 1 "
        "ItemSec: 12 LeftNum: 1 } "
        "InfoList { SlotId: 2203 ItemId: 220301 CostType: StoreCost_Money CostMoney: 9.99 ItemType: 2 ItemTab: 1 "
        "ItemSec: 12 LeftNum: 1 } "
        "InfoList { SlotId: 1001 ItemId: 100101 CostType: StoreCost_Money CostMoney: 0.99 ItemType: 2 ItemTab: 1 "
        "ItemSec: 2 LeftNum: 1 Reward { Counter { Diamond: 100 } } } "
        "InfoList { SlotId: 1201 ItemId: 120101 CostType: StoreCost_Diamond CostCnt: 45 ItemType: 2 ItemTab: 2 "
        "ItemSec: 3 LeftNum: 2 Reward { Goods { key: 100101 value: 2 } } } "
        "InfoList { SlotId: 1202 ItemId: 120201 CostType: StoreCost_Diamond CostCnt: 60 ItemType: 2 ItemTab: 2 "
        "ItemSec: 3 LeftNum: 0 Reward { Goods { key: 100201 value: 2 } } } "
        "InfoList { SlotId: 1101 ItemId: 110101 CostType: StoreCost_Diamond CostCnt: 40 ItemType: 2 ItemTab: 2 "
        "ItemSec: 1 LeftNum: 1 Reward { Counter { Live: 5 } } } "
        "InfoList { SlotId: 1102 ItemId: 110201 CostType: StoreCost_Ad ItemType: 2 ItemTab: 2 ItemSec: 1 LeftNum: 2 "
        "TotalNum: 5 Reward { Counter { Live: 1 } } } "
        "InfoList { SlotId: 2102 ItemId: 210201 CostType: StoreCost_Free ItemType: 2 ItemTab: 3 ItemSec: 8 LeftNum: 1 "
        "Reward { Counter { Coin: 100 Live: 1 } } }";

    StoreForm() {
        ReachLevel(30);
        Stock(Offers);
    }

    // Steps a frame after opening, so that the layout can settle before positions and texts are
    // read. A failed opening is reported here but doesn't stop the test.
    Ref<UIStore> OpenStore(UserData data = {}) {
        const auto store = Open<UIStore>(EUIFormType::UIStore, std::move(data));
        EXPECT_TRUE(store);
        Step();
        return store;
    }
    static std::string Shown() {
        // With the store closed there is no Tabs node, so the node is checked before its tab group
        // is asked.
        const Ref<Node> tabs = Scene::Find("UIStore(Clone)/Tabs");
        return tabs ? tabs->GetComponent<UITabGroup>()->CurrentTabName() : "";
    }
};

TEST_F(StoreForm, OpensOnTheBankOrWhereItIsAskedAndTurnsToTheDiamondsWhenTheyAreShort) {
    OpenStore();
    EXPECT_EQ(Shown(), "Bank");
    EXPECT_EQ(NodeAt("Bank/Scroll/Viewport/Content")->AnchoredPosition().y, 0);
    UIExtension::CloseUIForm(EUIFormType::UIStore);
    Settle();

    OpenStore(UIStoreData::GetDiamondData());
    // A section below the top has a negative y, while the content scrolls up to it by a positive
    // one. Hence the minus in the comparison below.
    const float diamonds = NodeAt("Bank/Scroll/Viewport/Content/Diamond")->LocalPosition().y;
    EXPECT_LT(diamonds, -1000) << "below the packs";
    // As far as the list goes.
    const Ref<Node> content = NodeAt("Bank/Scroll/Viewport/Content");
    // The list can scroll by no more than its height beyond the viewport. With a section 1500 down
    // and room for 1200, 1200 would be expected, and the section would then stand lower than the
    // top.
    const float end = content->Size().y - NodeAt("Bank/Scroll/Viewport")->Size().y;
    EXPECT_GT(end, 0);
    EXPECT_NEAR(content->AnchoredPosition().y, std::min(-diamonds, end), 5);

    // The Default tab leaves the page as it is, even with a section, Live, whose offers are on the
    // Item page.
    GameEvent::Send(Events::UIShopSelectTabEvent, UIShopSelectTabArgs{EStoreTab::Default, EStoreSection::Live});
    EXPECT_EQ(Shown(), "Bank");
    Tap("Bar/ItemTab");
    EXPECT_EQ(Shown(), "Item");
    // Too few diamonds for a daily item: a toast, nothing sent, and the Bank's diamonds.
    SetCounters("Diamond: 10");
    // Item 1 is slot 1201, which costs 45 diamonds against the 10 held.
    Tap("Daily/Items/1/Pay");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0);
    EXPECT_EQ(Shown(), "Bank");
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Not enough diamonds");

    Stock(Offers);
    EXPECT_FALSE(IsOpen(EUIFormType::UIStore)) << "a new store closes the old";
}

TEST_F(StoreForm, TheItemPageShowsWhatIsLeftAndBuysWithDiamonds) {
    OpenStore(UIStoreData().SetTabName(EStoreTab::Item));
    EXPECT_EQ(TextAt("Live/Items/1/Pay/Price"), "40");
    EXPECT_EQ(TextAt("Live/Items/2/Ad/Label"), "(2/5)");
    EXPECT_FALSE(IsShown("Live/Items/3"));
    EXPECT_EQ(TextAt("Daily/Items/1/Left"), "2 left");
    EXPECT_EQ(TextAt("Daily/Items/1/Pay/Price"), "45");
    // Slot 1202 has none left, so the sold-out mark takes the place of the pay button.
    EXPECT_TRUE(IsShown("Daily/Items/2/SoldOut"));
    EXPECT_FALSE(IsShown("Daily/Items/2/Pay"));
    EXPECT_FALSE(IsShown("Daily/Items/3"));

    Tap("Daily/Items/1/Pay");
    EXPECT_EQ(Sent(CMD_StoreBuy), 1);
    Step();
    // Loading is shown until an answer comes; the test gives it next, in the server's place.
    EXPECT_TRUE(UiMgr::IsLoading());
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 1201 Reward { Goods { key: 100101 value: 2 } } "
                                     "itemInfo { SlotId: 1201 ItemId: 120101 CostType: StoreCost_Diamond CostCnt: 45 "
                                     "ItemType: 2 ItemTab: 2 ItemSec: 3 LeftNum: 1 }");
    Settle();
    EXPECT_FALSE(UiMgr::IsLoading());
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
}

TEST_F(StoreForm, ABuyForAnotherPageStillShowsItsRewardAndAFailedOneNothing) {
    OpenStore();
    Push<S2C_StoreBuy>(CMD_StoreBuy, "ErrCode: 2 SlotId: 1201");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UISimpleReward));
    // The item belongs to tab 2 while the Bank is open, so the reward mustn't depend on the page
    // that shows the item.
    Push<S2C_StoreBuy>(CMD_StoreBuy,
                       "SlotId: 1201 Reward { Counter { Coin: 5 } } itemInfo { SlotId: 1201 ItemTab: 2 }");
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
    EXPECT_FALSE(UiMgr::IsLoading());
}

TEST_F(StoreForm, TheDailyTreatIsFreeThenCountsDownAndMovesToTheEnd) {
    OpenStore(UIStoreData().SetTabName(EStoreTab::Bundle));
    EXPECT_EQ(TextAt("Treat/Rewards/Coin/Body/Count"), "x100");
    EXPECT_FALSE(IsShown("Treat/Rewards/Diamond"));
    EXPECT_EQ(NodeAt("Treat")->SiblingIndex(), 0);
    Tap("Treat/Free");
    EXPECT_EQ(Sent(CMD_StoreBuy), 1);

    Stock(fmt::format("InfoList {{ SlotId: 2102 ItemId: 210201 CostType: StoreCost_Free ItemType: 2 ItemTab: 3 "
                      "ItemSec: 8 LeftNum: 0 ResetTime: {} }}",
                      Utils::GetServerSeconds() + 90));
    OpenStore(UIStoreData().SetTabName(EStoreTab::Bundle));
    StepSeconds(1);
    EXPECT_TRUE(IsShown("Treat/Wait"));
    // The reset was 90 seconds away and one second has been stepped, so 89 remain, or 00:01:29.
    EXPECT_EQ(TextAt("Treat/Wait/Label"), "00:01:29");
    EXPECT_EQ(NodeAt("Treat")->SiblingIndex(), NodeAt("Treat")->Parent()->ChildCount() - 1);
}

TEST_F(StoreForm, ASectionIsAsTallAsItsRowsAndHiddenWithoutItems) {
    const auto section =
        BuildUi(R"(<Node use="Store/Section" size="1020 600" cell="300 400" spacing="10 20" columns="2">
                                      <UIStoreSectionDiamond bodyRect="@." layoutGroup="@Items"/></Node>)")
            ->GetComponent<UIStoreSectionBase>();
    // The height is a fixed 164, the rows at 400 and the gaps of 20 between them. Five items in
    // two columns take three rows: 164 + 1200 + 40 = 1404. A column count of 0 is treated as one,
    // so two items take two rows, 984. With no items the height is 164 and the section is hidden.
    const struct {
        int columns, items;
        float height;
    } cases[] = {{2, 5, 164 + 3 * 400 + 2 * 20}, {2, 1, 164 + 400}, {0, 2, 164 + 2 * 400 + 20}, {3, 0, 164}};
    for (const auto& c : cases) {
        // The column count is set first, because the height is worked out from it.
        section->GetNode().Find("Items")->GetComponent<GridLayoutGroup>()->SetConstraint(
            GridConstraint::FixedColumnCount, c.columns);
        section->RefreshBodySizeY(c.items);
        EXPECT_EQ(section->GetNode().Size().y, c.height) << c.columns << " " << c.items;
        EXPECT_EQ(section->GetNode().ActiveSelf(), c.items > 0);
    }
}

TEST_F(StoreForm, EachNoAdsCardKeepsToItsOwnOfferAndGoesWhenThatIsUsedUp) {
    // The no-ads gift open from the start.
    nlohmann::json rows =
        nlohmann::json::parse(ReadFile(SourceFolder() / "assets/Configs/ConfigsV1_merge_tbgamefunc.json"));
    for (nlohmann::json& row : rows) {
        if (row.at("Id") == 29)
            row.update({{"Open", 1}, {"UnlockCdt", 0}, {"PreUnlockValue", 0}});
    }
    WriteAsset("Configs/ConfigsV1_merge_tbgamefunc.json", rows.dump());
    // The changed table takes effect with a reboot, and after that the connection and the level
    // must be set again.
    Reboot();
    Connect();
    ReachLevel(30);
    std::string offers;
    // The middle slot has nothing left, to show that a used-up offer hides its own card and
    // doesn't move the later offers up by one.
    for (const auto& [slot, left] : {std::pair{2601, 1}, {2602, 0}, {2603, 1}})
        offers += fmt::format("InfoList {{ SlotId: {} ItemId: 260101 CostType: StoreCost_Money CostMoney: 2.99 "
                              "ItemType: 2 ItemTab: 1 ItemSec: 11 LeftNum: {} }} ",
                              slot, left);
    Stock(offers);
    const auto section = BuildUi(R"(<Node use="Store/Section" size="1020 600" cell="980 400" spacing="0 20" columns="1">
            <UIStoreSectionNoAds tabName="Bank" sectionName="GiftNoAds" bodyRect="@." layoutGroup="@Items"
                                 items="@Items/1, @Items/2, @Items/3"/>
            <Node at="Items" name="1" use="Store/NoAdsCard"/><Node at="Items" name="2" use="Store/NoAdsCard"/>
            <Node at="Items" name="3" use="Store/NoAdsCard"/></Node>)")
                             ->GetComponent<UIStoreSectionBase>();
    // The section stands outside a store form, so the test itself asks it to fill its cards.
    section->RefreshAllItem();
    const Ref<Node> items = section->GetNode().Find("Items");
    EXPECT_TRUE(items->Find("1")->ActiveSelf());
    EXPECT_FALSE(items->Find("2")->ActiveSelf()) << "its offer is used up";
    EXPECT_TRUE(items->Find("3")->ActiveSelf()) << "the third offer stays on the third card";
    // In one column, two cards make 164 + 800 + 20 = 984, so the hidden card takes no room.
    EXPECT_EQ(section->GetNode().Size().y, 164 + 2 * 400 + 20) << "two cards shown";
}

TEST_F(StoreForm, WhatItsFirstPageShowsIsNamedByItsTemplateOrItsTablesForDecodingAhead) {
    const std::vector<std::string> tables = UIExtension::TableSprites(EUIFormType::UIStore);
    for (const char* pack : {"atlas_ic_other/pack_pouch", "atlas_ic_other/pack_basket", "atlas_ic_other/pack_trunk",
                             "atlas_ic_goods/100101"})
        EXPECT_TRUE(std::ranges::count(tables, pack)) << pack << " is shown by the Bank page's offers";
    for (const std::string& name : tables)
        EXPECT_TRUE(Sprites::Find(name)) << name << " is no sprite";

    // Together with the table sprites, this makes the whole list of names that an image on the
    // first page may carry.
    std::vector<std::string> named =
        Templates::SpritesOf(UIExtension::FindRow(EUIFormType::UIStore)->AssetName, Templates::Named::Follow);
    std::ranges::copy(tables, std::back_inserter(named));
    OpenStore();
    int shown = 0;
    for (const Ref<Image>& image : Scene::Find("UIStore(Clone)")->GetComponentsInChildren<Image>()) {
        // Images without a sprite, or with one that has no name, have nothing to look up.
        if (!image->Sprite() || image->Sprite()->name.empty())
            continue;
        ++shown;
        EXPECT_TRUE(std::ranges::count(named, image->Sprite()->name))
            << image->Sprite()->name << " at " << image->GetNode().Path() << " is named by neither";
    }
    // Without a lower bound, the loop would pass on a form that shows no images.
    EXPECT_GT(shown, 20);
}

} // namespace
} // namespace Testing
