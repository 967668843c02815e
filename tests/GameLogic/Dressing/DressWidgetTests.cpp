/*
 * Checks the beauty and reward configs with plain lookups on hand-built data, then the dressing
 * widgets in a running test scene. The config tests need no scene: they fill a struct and compare
 * what its getters return. The widget tests build a node or open a form, drive it by direct calls
 * or taps, and step time forward, because animations and callbacks finish only as frames pass.
 * Callbacks count into local variables, so a report that comes twice, early or not at all shows up
 * as a wrong number.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Dressing/Beauty/NailArtDialog.h"
#include "GameLogic/Dressing/BeautyTask/BeautyParams.h"
#include "GameLogic/Dressing/BeautyTask/TaskWidgets.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Skeleton.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

using DressWidgets = UiTest;

// Fills in just the id and type. The rest keeps its defaults, which is why an accessory made here
// starts out free to unlock.
BeautyAccessoryConfig Accessory(int id, AccessoryType type) {
    BeautyAccessoryConfig config;
    config.AccessoryId = id;
    config.AccType = type;
    return config;
}

// Models 0 and 1 share id 7, and accessory 70 sits in both model 7 and model 8, so the lookups
// have a duplicate to decide on.
TEST(BeautyConfigTest, LookupsTakeTheFirstOfEachIdAndPairsNameTheOtherKind) {
    BeautyConfig config;
    config.Models.resize(3);
    config.Models[0].ModelId = 7;
    config.Models[0].Name = "first";
    config.Models[0].Accessories = {Accessory(70, AccessoryType::Hair)};
    config.Models[1].ModelId = 7;
    config.Models[1].Name = "second";
    config.Models[2].ModelId = 8;
    config.Models[2].Accessories = {Accessory(70, AccessoryType::Hair), Accessory(80, AccessoryType::Shoe)};
    config.MutexPairs = {{AccessoryType::Hair, AccessoryType::Headgear}, {AccessoryType::Veil, AccessoryType::Hair}};

    EXPECT_EQ(config.GetModelById(7)->Name, "first");
    EXPECT_EQ(config.GetModelIdOfAcc(70), 7);
    EXPECT_EQ(config.GetModelIdOfAcc(80), 8);
    // An accessory that no model lists gives 0, not an error.
    EXPECT_EQ(config.GetModelIdOfAcc(90), 0);
    // Hair stands first in one pair and second in the other. The lookup has to search both sides
    // and return the opposite type, in the order of the pairs.
    EXPECT_EQ(config.GetMutexAccessoryTypes(AccessoryType::Hair),
              (std::vector{AccessoryType::Headgear, AccessoryType::Veil}));
    EXPECT_FALSE(config.IsSimpleModeType(AccessoryType::Hair));
    // This model was given no icon, and the id that comes back is its own ModelId, 7.
    EXPECT_EQ(config.Models[1].GetIconAssetId(), 7);
    // Model 8 holds 70 and 80, so asking it for 0 matches nothing and gives null.
    EXPECT_EQ(config.Models[2].GetAccessory(0), nullptr);
}

// Here the larger id, 8, is listed before 7, so a lookup that went by the smallest id would give
// itself away.
TEST(BeautyConfigTest, AnAccessoryBelongsToTheModelListedFirstWhateverTheIds) {
    BeautyConfig config;
    config.Models.resize(3);
    config.Models[0].ModelId = 8;
    config.Models[0].Accessories = {Accessory(70, AccessoryType::Hair)};
    config.Models[1].ModelId = 7;
    config.Models[1].Accessories = {Accessory(70, AccessoryType::Shoe), Accessory(71, AccessoryType::Shoe)};
    config.Models[2].ModelId = 8;
    config.Models[2].Accessories = {Accessory(72, AccessoryType::Hair)};

    EXPECT_EQ(config.GetModelIdOfAcc(70), 8);
    // The type tells the two copies of 70 apart: Hair comes from the first model, Shoe from the
    // second.
    EXPECT_EQ(config.GetAccessoryById(70)->AccType, AccessoryType::Hair);
    EXPECT_EQ(config.GetModelIdOfAcc(71), 7);
    // The second model 8 lost its id to the first, so what only it holds is not found.
    EXPECT_EQ(config.GetModelIdOfAcc(72), 0);
    EXPECT_EQ(config.GetAccessoryById(72), nullptr);
}

// One accessory gathers its prices step by step, and the unlock type is read again after each
// change.
TEST(BeautyConfigTest, AnAdUnlocksBeforeAPriceAndOnlyItExpires) {
    BeautyAccessoryConfig config = Accessory(1, AccessoryType::Hair);
    EXPECT_EQ(config.GetUnlockType(), AccessoryUnlockType::Free);
    config.Counter.Diamond = 5;
    EXPECT_EQ(config.GetUnlockType(), AccessoryUnlockType::Buy);
    // A bought accessory stays unlocked whatever duration is passed in; -1 stands for no expiry.
    EXPECT_EQ(config.GetUnlockExpireTime(3600), -1);
    // The 5 diamonds are still set, so the next check shows that the ad takes precedence over the
    // price.
    config.Counter.Ad = 1;
    EXPECT_EQ(config.GetUnlockType(), AccessoryUnlockType::Ads);
    // The clock is read once inside the call and once here, so a second may tick over between the
    // two; hence the tolerance of 1.
    EXPECT_NEAR(config.GetUnlockExpireTime(3600), Utils::GetServerSeconds() + 3600, 1);
    config.UpdateSort();
    EXPECT_EQ(config.Sort, 510);
}

// The entries for 0, 1 and 2 daily times give a loser 10, 20 and 30 coins, so the amount shows
// which entry was used.
TEST(BeautyRewardTest, AnEntryOfTheDayElseTheFallback) {
    BeautyRewardConfig config;
    config.Items.resize(3);
    for (int i = 0; i < 3; ++i) {
        config.Items[i].DailyTimes = i;
        config.Items[i].LoserReward.Coin = 10 * (i + 1);
    }
    EXPECT_EQ(config.GetReward(2, false)->Coin, 30);
    // No entry has 5 daily times, so the one for 0 is used and gives 10 coins.
    EXPECT_EQ(config.GetReward(5, false)->Coin, 10);
    EXPECT_EQ(config.GetReward(2, true), nullptr) << "a win with nothing to draw from";
    // The leading 0 and 1 leave the second reward as the expected one, so the check does not hang
    // on chance although a winner's reward is drawn.
    config.Items[2].WinnerRewards = {{0, {.Diamond = 1}}, {1, {.Diamond = 2}}};
    EXPECT_EQ(config.GetReward(2, true)->Diamond, 2);
}

TEST_F(DressWidgets, AFeedbackEndsAfterItsLastLineOrAtOnceWithoutAny) {
    const Ref<UIGTaskFeedBack> feedback = BuildUi(R"(<Node use="Task/FeedBack"/>)")->GetComponent<UIGTaskFeedBack>();
    // The row is copied, so shortening and clearing its lines below leaves the shared table alone.
    DRDressTask task = TableMgr::Table().TbDressTask().Get(102);
    task.FeedbackLocalIds.resize(1);
    int finished = 0;
    feedback->ShowFeedBack(&task, [&] { ++finished; });
    StepSeconds(0.5f);
    EXPECT_EQ(TextAt("Monologue/Line"), "Oh my, look at the wall!");
    EXPECT_EQ(TextAt("Name/Label"), "Poppy");
    // With one line left in the task, a single tap is enough to end it. The node hides at once,
    // while the callback is given half a second.
    feedback->OnClickBodyButton();
    EXPECT_FALSE(feedback->GetNode().ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_EQ(finished, 1);

    // The same widget is used again without a tap. The counter going from 1 to 2 shows that an
    // empty list finishes by itself.
    task.FeedbackLocalIds.clear();
    feedback->ShowFeedBack(&task, [&] { ++finished; });
    StepSeconds(0.5f);
    EXPECT_EQ(finished, 2) << "a speaker with no lines must not read line 0";
}

TEST_F(DressWidgets, TheAccessoryDialogShowsThePriceOrTheAdAndPaysOnce) {
    // The balance has to cover the 30 diamonds asked for below before the purchase is tapped.
    NetworkManager::Instance().FireEventLocal(CMD_PlayerInfo, FromText<S2C_PlayerInfo>("Counter { Diamond: 100 }"));
    int free = 0, paid = 0;
    const auto action = [&](bool byDiamonds) { ++(byDiamonds ? paid : free); };
    // A price of 0 brings up the ad button and hides the buy button; the house piece below, at 30,
    // does the reverse.
    Open(EUIFormType::UIBuyAccessory, UIBuyAccessoryData::Human(0, 1003, nullptr, action));
    EXPECT_TRUE(Scene::Find("Panel/Ad"));
    EXPECT_FALSE(Scene::Find("Panel/Buy"));
    UIExtension::CloseUIForm(EUIFormType::UIBuyAccessory);
    Settle();

    Open(EUIFormType::UIBuyAccessory, UIBuyAccessoryData::House(30, 1009, nullptr, action));
    EXPECT_FALSE(Scene::Find("Panel/Ad"));
    EXPECT_EQ(TextAt("Panel/Buy/Price"), "30");
    Tap("Panel/Buy");
    // The diamonds' flight and the closing of the dialog take time, so payment is checked only
    // after both could end.
    StepSeconds(1.5f);
    EXPECT_EQ(paid, 1) << "a flight with no counter to start from must not lock the dialog";
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIBuyAccessory));

    Open(EUIFormType::UIBuyAccessory);
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIBuyAccessory)) << "no data, no dialog";
}

TEST_F(DressWidgets, ABubbleIsAsWideAsItsRewardsAndHidesItself) {
    const Ref<UITaskBubbleTip> bubble = BuildUi(R"(
        <Node name="Tip"><UITaskBubbleTip rootObj="@Root" bgRect="@Root/Bg">
            <UiRewardItems bodyObj="@Root/A" iconSprite="@Root/A" countText="@Root/A/Count"/>
            <UiRewardItems bodyObj="@Root/B" iconSprite="@Root/B" countText="@Root/B/Count"/>
            <UiRewardItems bodyObj="@Root/C" iconSprite="@Root/C" countText="@Root/C/Count"/>
            <UiRewardItems bodyObj="@Root/D" iconSprite="@Root/D" countText="@Root/D/Count"/>
          </UITaskBubbleTip>
          <Node name="Root"><Node name="Bg" size="10 120"/>
            <Node name="A"><Image/><Node name="Count"><Text/></Node></Node>
            <Node name="B"><Image/><Node name="Count"><Text/></Node></Node>
            <Node name="C"><Image/><Node name="Count"><Text/></Node></Node>
            <Node name="D"><Image/><Node name="Count"><Text/></Node></Node>
          </Node>
        </Node>)")
                                            ->GetComponent<UITaskBubbleTip>();
    // Three rewards go into four slots, so one slot must stay hidden. The last number of each is
    // its count: 2 diamonds read as X2.
    bubble->ShowBubble({{RewardType::Coin, 0, 5}, {RewardType::Diamond, 0, 2}, {RewardType::Live, 0, 1}});
    // The background is built 10 wide, so a width of 400 can only have been set by ShowBubble for
    // these three rewards.
    EXPECT_EQ(NodeAt("Root/Bg")->SizeDelta().x, 400);
    EXPECT_EQ(TextAt("Root/B/Count"), "X2");
    EXPECT_FALSE(Scene::Find("Root/D"));
    EXPECT_TRUE(bubble->IsShowing());
    // Nothing here closes the bubble; its own timer must have run out within 3.1 seconds.
    StepSeconds(3.1f);
    EXPECT_FALSE(bubble->IsShowing());
}

TEST_F(DressWidgets, TheNailPanelDressesTheHandAndReportsAfterItsConfirm) {
    const Ref<NailArtDialog> panel = BuildUi(R"(<Node use="Beauty/NailArtPanel"/>)")->GetComponent<NailArtDialog>();
    int confirmed = 0;
    panel->data.ConfirmBlock = [&] { ++confirmed; };
    panel->RefreshUI();
    const auto hand = NodeAt("NailArtPanel/Hand")->GetComponent<NailArtSkeletonManager>();
    // No accessory has been set on the panel yet, so these are the skins it falls back on.
    EXPECT_EQ(hand->NailSkin(), "nail9-1");
    EXPECT_EQ(hand->HandSkin(), "Hand");
    BeautyAccessoryConfig nails = Accessory(9001, AccessoryType::Manicure);
    // The nail skin is named after the accessory's id, so 9001 becomes "9001".
    panel->ClickCollectionCell(nails);
    EXPECT_EQ(hand->NailSkin(), "9001");

    // Confirming hides the bottom bar at once but holds the report back: it is still missing after
    // 4.5 seconds and has come once by 5.5, with the panel hidden.
    panel->OnClickConfirm();
    EXPECT_FALSE(Scene::Find("NailArtPanel/Bottom"));
    StepSeconds(4.5f);
    EXPECT_EQ(confirmed, 0);
    StepSeconds(1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(panel->GetNode().ActiveSelf());
}

TEST_F(DressWidgets, TheNailPanelStartsItsHandAfreshAtARefreshAndKeepsTheNailsOnIt) {
    const Ref<NailArtDialog> panel = BuildUi(R"(<Node use="Beauty/NailArtPanel"/>)")->GetComponent<NailArtDialog>();
    panel->RefreshUI();
    const auto graphic = NodeAt("NailArtPanel/Hand")->GetComponent<SkeletonAnimation>();
    // Puts an animation on track 0, so that the refresh has something to clear. Without it the
    // empty track checked later would prove nothing.
    graphic->Play("animation");
    StepSeconds(0.2f);
    ASSERT_TRUE(graphic->State().GetCurrent(0));

    BeautyAccessoryConfig nails = Accessory(9001, AccessoryType::Manicure);
    nails.HandId = "Hand";
    // The panel is handed a pointer to this local, so the accessory must stay alive as long as the
    // panel may read it.
    panel->data.data = &nails;
    panel->RefreshUI();
    EXPECT_FALSE(graphic->State().GetCurrent(0)) << "the hand's graphic starts afresh";
    EXPECT_EQ(graphic->GetSkeleton().Skin(), graphic->Data()->FindSkin("Hand")) << "in the hand it was given";
    // The refresh left the track empty; OnInit is what sets the hand moving again, with its
    // "start" animation.
    panel->OnInit();
    ASSERT_TRUE(graphic->State().GetCurrent(0));
    EXPECT_EQ(graphic->State().GetCurrent(0)->animation->name, "start");
}

} // namespace
} // namespace Testing
