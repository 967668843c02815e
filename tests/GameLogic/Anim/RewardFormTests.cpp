/*
 * Opens the popups that show and pay out rewards, along with the alerts, covers and guides around
 * them, and drives them by taps and stepped time. The fixture listens to the top bar's events and
 * keeps two running values: the amounts held back from the counters and the number of raised
 * items. Most tests check that both return to nothing and that a form's action runs exactly as
 * often as it should. The last test draws the forms into pictures for a person to look at.
 */
#include "FlyFixture.h"
#include "GameLogic/Anim/ActivityFlyOverlay.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Dressing/GameTask/UIChapterFinishReward.h"
#include "GameLogic/Framework/Common/MessageDialogs.h"
#include "GameLogic/Framework/Common/UIBuyAlert.h"
#include "GameLogic/Framework/Common/UITipTransition.h"
#include "GameLogic/Framework/Reward/RandomRewardBar.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/Reward/UISimpleReward.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/GuidePointer.h"
#include "GameLogic/Guide/UnlockFeatureGuide.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "Platform/Animation/EffectRenderer.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/Text.h"

namespace Testing {
namespace {

/// Keeps the top bar's books: what it holds back, and how many of its items are raised.
class RewardFormTest : public FlyTest {
protected:
    RewardFormTest() {
        // A later hold of the same type replaces the earlier one, so the map has the latest amount
        // and not a sum. A release erases the type whatever its amount.
        GameEvent::AddEventListener(Events::AddDelayAddTopViewRes, targets,
                                    [this](const TopViewResDelayAddData& hold) { held[hold.Type] = hold.Value; });
        GameEvent::AddEventListener(Events::PlayDelayAddTopViewResAni, targets,
                                    [this](const TopViewResDelayAddAniData& release) { held.erase(release.Type); });
        // IsRemove clears the whole count at once, while the other events go up or down by one.
        // After two lifts the count is 2, and a single removal makes it 0.
        GameEvent::AddEventListener(Events::UIHighLightEvent, targets, [this](const UIHighLightArgs& lift) {
            raised = lift.IsRemove ? 0 : raised + (lift.IsLight ? 1 : -1);
        });
    }

    // Gives the stated coins and two hammers.
    static Reward CoinsAndHammer(int coins) {
        Reward reward;
        reward.mutable_counter()->set_coin(coins);
        SetGoods(reward, Hammer, 2);
        return reward;
    }

    /// Opens a form that has no row in the table.
    void OpenUnlisted(std::string_view name, UserData data = {}) {
        // Goes straight to the UI component with the asset's name and the "Dialog" group, since
        // the usual way in needs a form type.
        GameModule::UI().OpenUIForm(std::string(name), "Dialog", 0, false, std::move(data));
        Settle();
    }

    // Has an entry just for what is still held back, so an empty map means that the counters have
    // been given everything.
    std::map<RewardType, int> held;
    int raised = 0;
    int calls = 0;
    // The action handed to most forms. It adds up over the whole test, so the loops below reset
    // calls with std::exchange after each round.
    const std::function<void()> count = [this] { ++calls; };
};

TEST_F(RewardFormTest, CountersAreSummedHeldBackAndReleasedWhenTheyLand) {
    UiMgr::OpenUISimpleReward({{RewardType::Goods, Hammer, 2},
                               {RewardType::Coin, 0, 50},
                               {RewardType::Revive, 100801, 1},
                               {RewardType::Coin, 0, 30}},
                              count);
    // From the call on, though the popup opens a frame later: the coins are in the counter already.
    EXPECT_EQ(held, (std::map<RewardType, int>{{RewardType::Coin, 80}}));
    Settle();
    // Four entries of three kinds make two cells: the coins are merged into 50 + 30 = 80, and one
    // kind gets no cell.
    EXPECT_EQ(NodeAt("Rewards/Cells")->ChildCount(), 2);
    EXPECT_EQ(TextAt("Cells/Cell(Clone)/Root/Count"), "+80");
    // The two taps are half a second apart, to give the popup time to take each. Even after the
    // second the coins stay held back, because they have yet to land.
    Tap("Continue");
    StepSeconds(0.5f);
    Tap("Continue");
    EXPECT_EQ(held, (std::map<RewardType, int>{{RewardType::Coin, 80}}));
    EXPECT_EQ(raised, 2);
    // The order at the end matters: the counters are released first, and the action runs later,
    // once the form is gone.
    StepSeconds(0.55f);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(calls, 0);
    StepSeconds(0.3f);
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UISimpleReward));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardFormTest, NothingStaysHeldOrRaisedHoweverThePopupEnds) {
    // Three ways to end: closed without a tap, closed in the same frame as the tap that sends the
    // rewards off, and tapped while the bar they fly to is hidden. The last one has to stay last,
    // since it leaves home switched off.
    const std::function<void()> endings[] = {
        [] { UIExtension::CloseUIForm(EUIFormType::UISimpleReward); },
        [this] {
            Tap("Continue");
            UIExtension::CloseUIForm(EUIFormType::UISimpleReward);
        },
        [this] {
            targets->SetActive(false);
            Tap("Continue");
        },
    };
    for (const auto& end : endings) {
        UiMgr::OpenUISimpleReward({{RewardType::Coin, 0, 5}, {RewardType::Diamond, 0, 5}}, count);
        Settle();
        ASSERT_EQ(held.size(), 2u);
        end();
        StepSeconds(2);
        EXPECT_TRUE(held.empty());
        EXPECT_EQ(raised, 0);
        // Takes the count and sets it back to zero for the next round.
        EXPECT_EQ(std::exchange(calls, 0), 1);
    }
}

TEST_F(RewardFormTest, TheGameQuittingRunsNoActionOfTheFormsItCloses) {
    UiMgr::OpenUISimpleReward({{RewardType::Coin, 0, 5}}, count);
    Settle();
    // The first call fetches what quitting triggers and the second pair of parentheses runs it.
    // The form has to be closed by that, yet its action would start new play in a game that is
    // ending.
    Engine::Quitting()();
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UISimpleReward));
    EXPECT_EQ(calls, 0);
}

TEST_F(RewardFormTest, TheFlyPopupRunsItsActionOnceWheneverItIsClosed) {
    // Closed before the goods take off, while they are in the air, and after they have landed. A
    // tenth of a second later the effect is there in the middle case alone: closing early prevents
    // the flight, and closing halfway does not cut it off.
    for (const float closeAfter : {0.05f, 0.5f, 2.0f}) {
        UiMgr::FlyReward(CoinsAndHammer(100), count);
        StepSeconds(closeAfter);
        // The popup may have closed by itself when the last round gets here, so this goes through
        // the call that tries to close it.
        UIExtension::TryCloseUIFrom(EUIFormType::UISimpleRewardFly);
        StepSeconds(0.1f);
        EXPECT_EQ(static_cast<bool>(Scene::Find("effect_spine_goodsfly")), closeAfter == 0.5f);
        StepSeconds(2);
        EXPECT_EQ(std::exchange(calls, 0), 1);
    }
}

TEST_F(RewardFormTest, TheChapterGiftTakesTwoTapsAndReportsItsBonus) {
    std::vector<int> bonuses;
    const auto popup = Open<UIChapterFinishReward>(
        EUIFormType::UIChapterFinishReward,
        UIChapterFinishRewardData::Create(1, CoinsAndHammer(50), [&](int bonus) { bonuses.push_back(bonus); }));
    // A tap that comes before the box or its rewards take one makes the prompt that shows nod.
    const auto nods = [this](std::string_view prompt) {
        Step(6);
        const Ref<TapNod> nod = NodeAt(prompt)->GetComponent<TapNod>();
        return nod && std::abs(nod->Swell()) > 0.02f;
    };
    Tap("Continue");
    EXPECT_TRUE(nods("TapToOpen"));
    Settle();
    // The first of these taps opens the box. The second follows in the same frame, before the
    // rewards can be taken, so it makes the prompt nod and takes nothing.
    Tap("Continue");
    Tap("Continue");
    EXPECT_TRUE(nods("Prompt"));
    EXPECT_EQ(TextAt("Cells/Coin/Root/Count"), "+50");
    EXPECT_FALSE(Scene::Find("Cells/Diamond"));
    // Stands in for the reward bar, which would report the segment that its arrow stopped on. The
    // 7 turns up as a new diamond cell and again as the bonus reported at the end.
    const RandomRewardBarSegmentData segment{.RewardCount = 7};
    popup->RewardFinishAction(true, {}, &segment);
    EXPECT_EQ(TextAt("Cells/Diamond/Root/Count"), "X7");
    StepSeconds(0.6f);
    Tap("Continue");
    // Both effects must be in the air together. The bonus is not reported until they are done, 1.6
    // s later, when the raised items are down again.
    EXPECT_TRUE(Scene::Find("coin_fly_0") && Scene::Find("effect_spine_goodsfly"));
    EXPECT_EQ(raised, 2);
    StepSeconds(1.6f);
    EXPECT_EQ(bonuses, std::vector{7});
    EXPECT_EQ(raised, 0);
}

/// A form's nodes in the order in which its canvas draws them: each before its children, children in order.
void InDrawingOrder(const Node& node, std::vector<Ref<Node>>& order) {
    // A Ref needs a node that is not const; the cast serves that alone, and nothing here changes
    // the node.
    order.push_back(&const_cast<Node&>(node));
    for (int i = 0; i < node.ChildCount(); ++i)
        InDrawingOrder(*node.Child(i), order);
}

TEST_F(RewardFormTest, WhatFliesOverAPopupGoesUnderItsTitle) {
    // Each popup that bursts into confetti, and the node whose words stay clear of it.
    const std::pair<EUIFormType, std::string_view> popups[] = {
        {EUIFormType::UISimpleReward, "Title"},
        {EUIFormType::UIChapterFinishReward, "Title"},
        {EUIFormType::UIChapterReveal, "Ribbon"},
    };
    for (const auto& [type, titleName] : popups) {
        // The simple popup is opened by its own helper. Of the other two, the chapter gift needs
        // its data and the reveal is opened with none.
        if (type == EUIFormType::UISimpleReward)
            UiMgr::OpenUISimpleReward(CoinsAndHammer(50));
        else
            UIExtension::OpenUIForm(type, type == EUIFormType::UIChapterFinishReward
                                              ? UserData(UIChapterFinishRewardData::Create(1, CoinsAndHammer(50), {}))
                                              : UserData());
        Settle();
        const Ref<UGuiForm> form = UIExtension::GetUIForm<UGuiForm>(type);
        ASSERT_TRUE(form) << EnumName(type);
        std::vector<Ref<Node>> order;
        InDrawingOrder(form->GetNode(), order);
        // The name alone is not enough: the node must also have a text somewhere below it.
        // Inactive ones count, because the words may not have been revealed yet.
        const auto title = std::ranges::find_if(order, [&](const Ref<Node>& node) {
            return node->Name() == titleName && node->GetComponentInChildren<Text>(Inactive::Include);
        });
        ASSERT_NE(title, order.end()) << EnumName(type);
        int bursts = 0;
        // Both iterators point into the same vector, so being earlier means being drawn earlier,
        // and therefore underneath.
        for (auto node = order.begin(); node != order.end(); ++node) {
            if (!(*node)->GetComponent<EffectRenderer>())
                continue;
            ++bursts;
            EXPECT_LT(node, title) << (*node)->Path() << " is drawn over " << (*title)->Path();
        }
        // Without this the test would pass for a popup that has no effects at all.
        EXPECT_GT(bursts, 0) << EnumName(type);
        UIExtension::CloseUIForm(*form);
        Settle();
    }
}

TEST_F(RewardFormTest, TheBarPaysTheSegmentUnderItsArrow) {
    const auto bar = Templates::Instantiate("Rewards/RandomRewardBar", targets)->GetComponent<RandomRewardBar>();
    std::vector<int> extras;
    // Records the extra amount of the segment that was won, or -1 when the plain reward was taken.
    // The segment is read just in the winning case.
    bar->RewardFinishEvent.Connect(
        bar, [&](bool won, const auto&, const auto* segment) { extras.push_back(won ? segment->RewardCount : -1); });
    // The base is 10 and each segment's second number is its extra. After one slide the arrow is
    // on the last segment, so the label reads 10 + 5 = 15.
    bar->RefreshUI(RandomRewardBarData::Create("", false, 10, {{1, 0}, {3, 10}, {2, 5}}));
    bar->StartSliding();
    StepSeconds(RandomRewardBar::SlidingDuration);
    EXPECT_EQ(TextAt("More/Label"), "15");
    // Taking the plain reward does not end the bar's run: 0.7 s later the arrow is on another
    // segment, and "More" pays that one's 10, with 10 + 10 = 20 on the label.
    Tap("Take");
    StepSeconds(0.7f);
    Tap("More");
    StepSeconds(0.8f);
    EXPECT_EQ(TextAt("More/Label"), "20");
    EXPECT_EQ(extras, (std::vector{-1, 10}));
    // A segment whose first number is 4 is refused when the data is applied, not when the arrow
    // reaches it.
    EXPECT_THROW(bar->RefreshUI(RandomRewardBarData::Create("", false, 0, {{4, 0}})), Error);
}

TEST_F(RewardFormTest, ARewardRowShowsOnlyItsLatestBody) {
    const auto row = Templates::Instantiate("Rewards/RewardTemplate", targets)->GetComponent<RewardTemplate>();
    Reward body = CoinsAndHammer(120);
    // Goods with a count of zero, which must not get a view of their own.
    SetGoods(body, 100101, 0);
    row->SetDataProvider(body);
    // The same body is set twice. If the row added to what it showed before, there would be four
    // active views; it has to be two, the coins and the hammers. Views kept for reuse do not
    // count, as they are inactive.
    row->SetDataProvider(body);
    EXPECT_EQ(std::ranges::count_if(row->GetNode().Children(), [](Ref<Node> view) { return view->ActiveSelf(); }), 2);
    EXPECT_EQ(TextAt("Goods(Clone)/Count"), "+2");
}

TEST_F(RewardFormTest, TheCoverBlocksUnseenShowsLateAndTimesOutOnlyByItself) {
    // A click that gets through to home fails the test.
    NodeAt("Button_Play")->GetComponent<Button>()->onClick.Connect(targets, [] { ADD_FAILURE(); });
    // The cover blocks from the start but shows its content after one second: nothing is seen at
    // 0.5 s, it is visible without a close button at 1.5 s, and at 2.1 s the two-second limit has
    // closed it and run the action.
    UiMgr::ShowTransparentLoading(2, UiMgr::NoButton, count, true, 1);
    StepSeconds(0.5f);
    TapAt(CenterOf("Button_Play"));
    EXPECT_FALSE(Scene::Find("UILoading(Clone)/Content"));
    StepSeconds(1);
    EXPECT_TRUE(Scene::Find("UILoading(Clone)/Content"));
    EXPECT_FALSE(Scene::Find("UILoading(Clone)/Close"));
    StepSeconds(0.6f);
    EXPECT_FALSE(UiMgr::IsLoading());
    EXPECT_EQ(calls, 1);

    UiMgr::ShowLoading(2, 0.5f, count);
    StepSeconds(1);
    // The next two covers go away through the button and through code, before their time is up.
    // Neither may run the action, and three more seconds show that no timer was left behind to run
    // it late.
    Tap("UILoading(Clone)/Close");
    UiMgr::ShowLoading(2, 0.5f, count);
    UiMgr::CloseLoading();
    StepSeconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardFormTest, ARetryThatFailsAtOnceBringsTheTipBack) {
    // The second tip is asked for inside the first one's own action, while the first is still
    // being answered. It must neither be dropped as a repeat nor be closed together with the
    // first.
    UiMgr::ShowNetErrTip({.MsgText = "First", .ConfirmAction = [this] {
                              UiMgr::ShowNetErrTip({.MsgText = "Again", .ConfirmAction = count});
                          }});
    Settle();
    Tap("UINetErrTip(Clone)/Panel/Confirm");
    StepSeconds(1);
    EXPECT_EQ(TextAt("UINetErrTip(Clone)/Panel/Message"), "Again");
    // Closing the tip from outside is not an answer, so the confirm action does not run.
    UIExtension::CloseUIForm(EUIFormType::UINetErrTip);
    Settle();
    EXPECT_EQ(calls, 0);
}

TEST_F(RewardFormTest, AnAlertMakesWayForTheNextOnlyOnceItIsAnswered) {
    // The next alert is asked for either inside the first one's answer or a tenth of a second
    // later.
    for (const float failsAfter : {0.0f, 0.1f}) {
        UiMgr::ShowAlert("First", "", [&] {
            const auto again = [this] { UiMgr::ShowAlert("Again", "", count); };
            // The cast to void gives both branches of the conditional the same type.
            failsAfter > 0 ? void(Timer::After(targets, failsAfter, again)) : again();
        });
        Settle();
        // Comes while the first alert is unanswered and is ignored. The two taps below therefore
        // answer "First" and "Again", and the second of them is what makes the count one.
        UiMgr::ShowAlert("Intruder", "");
        for (int answers = 0; answers < 2; ++answers) {
            Tap("Buttons/Confirm");
            StepSeconds(1);
        }
        EXPECT_EQ(std::exchange(calls, 0), 1);
    }
}

/// Every dress of the one reward cell shows what it is given, and a flown reward leaves its place empty but kept.
TEST_F(RewardFormTest, EveryRewardCellShowsItsRewardAndKeepsItsPlaceWhenItFlies) {
    for (const std::string_view dress :
         {"Kit/RewardCell", "Kit/RewardIcon", "Rewards/Cell", "ui_reward_item_base", "Home/ChestReward",
          "Level/WinReward", "Rewards/RowItem", "Pass/PassTipsCell"}) {
        SCOPED_TRACE(dress);
        const auto cell = Templates::Instantiate(dress, targets)->GetComponent<UIRewardBase>();
        ASSERT_TRUE(cell);
        std::vector<RewardItem> flown;
        // The same cell takes both rewards in turn, so the second must replace the picture, the
        // text and the callback of the first. One that kept the old callback would show up as an
        // extra entry in flown.
        for (const RewardItem& reward : {RewardItem{RewardType::Diamond, 0, 20}, {RewardType::Goods, Hammer, 3}}) {
            cell->SetDataProvider(reward, [&](RewardType type, int id, int count, Ref<Node> from) {
                flown.push_back({type, id, count});
                // The flight has to start from the icon, so the cell hands over that node and not
                // itself.
                EXPECT_EQ(from, cell->IconNode());
            });
            EXPECT_EQ(cell->GetIconSprite(), ResourceHelper::GetRewardSprite(reward.type, reward.id));
            EXPECT_EQ(cell->GetNode().GetComponentInChildren<Text>(Inactive::Include)->GetText(),
                      "+" + std::to_string(reward.cnt));
            cell->DoFly();
            // The cell stays active after its reward has flown; a hidden one would let a layout
            // close the gap.
            EXPECT_TRUE(cell->GetNode().ActiveSelf());
        }
        EXPECT_EQ(flown, (std::vector<RewardItem>{{RewardType::Diamond, 0, 20}, {RewardType::Goods, Hammer, 3}}));
        cell->GetNode().DestroyImmediate();
    }
}

TEST_F(RewardFormTest, AGreyRewardViewIsGreyInEveryPart) {
    const auto view = UIRewardMgr::CreateItem(RewardType::Goods, Hammer, 2, targets);
    for (const bool gray : {true, false}) {
        view->SetGray(gray);
        // Gray is a material set on each graphic, and turning it off must leave none behind. Text
        // and pictures are both graphics, so a part that was missed shows up by name.
        for (const Ref<Graphic>& part : view->GetComponentsInChildren<Graphic>())
            EXPECT_EQ(part->Material() != nullptr, gray) << part->DebugName();
    }
}

TEST_F(RewardFormTest, TheBuyAlertCanBeWaivedForTheDayAndRefusesWhatIsNotForSale) {
    const BuyData offer{.GoodsId = Hammer, .BuyCount = 3, .ConfirmAction = count, .DontShowAgainKey = "Waiver"};
    ASSERT_TRUE(Open(EUIFormType::UIBuyAlert, offer));
    EXPECT_EQ(raised, 1);
    Tap("DontShowAgain");
    Tap("Buttons/Confirm");
    Settle();
    // After the waiver Open returns false because no form is shown, but the purchase still goes
    // ahead: the confirm action runs at once, which makes the second of the two calls.
    EXPECT_FALSE(Open(EUIFormType::UIBuyAlert, offer));
    // Goods 5 are refused altogether, with no form and no action, so the count stays at two.
    EXPECT_FALSE(Open(EUIFormType::UIBuyAlert, BuyData{.GoodsId = 5, .BuyCount = 1, .ConfirmAction = count}));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(raised, 0);
}

TEST_F(RewardFormTest, ThePointerLetsTapsThroughOnlyToItsTargetAndLeavesByItself) {
    using Pointed = UnlockFeatureGuide::Data;
    // Without its target in the scene the guide does not open.
    EXPECT_FALSE(Open(EUIFormType::UnlockFeatureGuide, Pointed{"Nowhere", EGameFuncType::Sign}));
    for (const char* button : {"Button_Play", "UIMainTopBar/Coin"})
        NodeAt(button)->GetComponent<Button>()->onClick.Connect(targets, count);
    ASSERT_TRUE(Open(EUIFormType::UnlockFeatureGuide, Pointed{"Button_Play", EGameFuncType::Sign}));
    // A tap that the cover takes makes the finger jab at the target and the light around it swell, so that the player
    // sees why it did nothing and where to tap instead.
    const Node& form = UIExtension::GetUIForm(EUIFormType::UnlockFeatureGuide)->GetNode();
    const Ref<Node> light = form.Find("Area");
    const Ref<Node> finger = form.Find("Finger");
    // Read before the tap, while the finger is at rest, since the jabs are measured from here.
    const Vec2 rest = finger->LocalPosition();
    // The reach is multiplied by the local scale so that a finger mirrored by a negative scale
    // points the mirrored way.
    const Vec2 way = glm::normalize(finger->LocalScale() * GuidePointer::HandReach());
    TapAt(CenterOf("UIMainTopBar/Coin"));
    StepSeconds(0.1f);
    EXPECT_GT(light->LocalScale().x, 1.05f);
    // And the button that the tap was meant for nods: seen, but not taken while the finger points elsewhere.
    const Ref<TapNod> nod = NodeAt("UIMainTopBar/Coin")->GetComponent<TapNod>();
    EXPECT_TRUE(nod && std::abs(nod->Swell()) > 0.02f);
    // Two jabs, the second smaller, each far enough to be seen; never sideways or back.
    std::array<float, 2> reach{};
    // The move is split into a part along the pointing direction and a part across it, by a dot
    // product with each. Frames 0 to 8 belong to the first jab and 9 to 23 to the second, and the
    // greatest reach of each is kept. A change to the jab's length moves this border.
    for (int frame = 0; frame < 24; ++frame) {
        const Vec2 moved = finger->LocalPosition() - rest;
        EXPECT_GE(glm::dot(moved, way), -0.01f);
        EXPECT_NEAR(glm::dot(moved, Vec2(-way.y, way.x)), 0, 0.01f);
        reach[frame < 9 ? 0 : 1] = std::max(reach[frame < 9 ? 0 : 1], glm::dot(moved, way));
        Step();
    }
    EXPECT_GT(reach[0], 30) << "the finger jabs the way it points";
    EXPECT_GT(reach[1], 15) << "and again";
    StepSeconds(0.2f);
    EXPECT_EQ(finger->LocalPosition(), rest);
    // The target takes this tap. A count of one also shows that the earlier tap on the coin
    // counter did not get through.
    Tap("Button_Play");
    EXPECT_EQ(calls, 1);
    StepSeconds(5);
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UnlockFeatureGuide));

    // A tap just before it came put a dialog over home: there is nothing left to point at.
    ASSERT_TRUE(Open(EUIFormType::UISetting));
    EXPECT_FALSE(Open(EUIFormType::UnlockFeatureGuide, Pointed{"Button_Play", EGameFuncType::Sign}));
}

TEST_F(RewardFormTest, TheTipCoversTheChangeOfSceneAndIsWaitedFor) {
    const auto tip = Templates::Instantiate("Transition/UITipTransition")->GetComponent<UITipTransition>();
    // Opened once with other scenes and hidden again, so that the transition below has to
    // overwrite what the tip remembers.
    tip->DoOpen(ESceneType::ScrewScene, ESceneType::DressUpScene);
    EXPECT_EQ(tip->ToScene(), ESceneType::DressUpScene);
    tip->Hide();
    GameEvent::AddEventListener(Events::SceneTransitionEnd, targets, count);
    SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
    bool changed = false;
    // The tip now comes from DressUpScene, the current type set above, and no longer from the
    // ScrewScene of its first opening.
    SceneTransition::Instance().TipTransition(ESceneType::UnKnown, 0, [&](ESceneType) { changed = true; });
    StepSeconds(1.5f);
    EXPECT_TRUE(Scene::Find("UITipTransition/Content/Tip"));
    EXPECT_EQ(tip->FromScene(), ESceneType::DressUpScene);
    EXPECT_EQ(tip->ToScene(), ESceneType::UnKnown);
    // At 1.5 s the tip covers the screen and the change has not been reported. By 2.3 s the
    // callback and the end event have both run, and the tip is gone.
    EXPECT_FALSE(changed);
    StepSeconds(0.8f);
    EXPECT_TRUE(changed);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Scene::Find("UITipTransition/Back"));
}

TEST_F(RewardFormTest, AHowToPlayDialogThatIsCutShortRevealsInPlaceNextTime) {
    // The first showing is closed after 0.1 s, in the middle of its reveal. The second is left
    // open, so the checks after the loop look at that one.
    for (const float shownFor : {0.1f, 2.0f}) {
        OpenUnlisted("HowToPlay");
        EXPECT_FALSE(Scene::Find("Panel/Continue"));
        StepSeconds(shownFor);
        if (shownFor < 1)
            NodeAt("HowToPlay(Clone)")->GetComponent<UGuiForm>()->Close();
        Settle();
    }
    // A reveal that started from wherever the interrupted one had stopped would leave this part
    // off its place.
    EXPECT_EQ(NodeAt("Panel/First")->LocalPosition(), Vec2(0, 220));
    Tap("Panel/Continue");
    Settle();
    EXPECT_FALSE(Scene::Find("HowToPlay(Clone)"));
}

/// For the eye: screenshots/rewards_*.png.
TEST_F(RewardFormTest, EveryFormIsDrawnOnAPhoneAndATablet) {
    for (const auto& [shape, size] : {std::pair("phone", Phone), {"tablet", Tablet}}) {
        Reboot(size);
        BuildTargets();
        // The pictures are drawn at a third of the screen's size in each direction.
        OffscreenHost host(static_cast<int>(size.x / 3), static_cast<int>(size.y / 3));
        // Gives the form 0.7 s to settle before the picture is taken, then closes every loaded
        // form so that the next one is drawn alone. With thenClose false the form stays, as for
        // the gift, which is shot closed and again after the tap that opens it.
        const auto shoot = [&, shape = shape](std::string_view name, bool thenClose = true) {
            StepSeconds(0.7f);
            host.Screenshot(BuildFolder() / "screenshots" / fmt::format("rewards_{}_{}.png", shape, name));
            for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
                if (thenClose)
                    UIExtension::CloseUIForm(*form);
            }
        };
        // A reward with several kinds and one large count, to show how the layouts cope with a
        // full row.
        Reward rich = CoinsAndHammer(2500);
        rich.mutable_counter()->set_diamond(40);
        rich.mutable_counter()->set_exp(30);
        SetGoods(rich, 100403, 1);
        SetGoods(rich, 700105, 15);

        UiMgr::OpenUISimpleReward(rich);
        shoot("popup");
        Open(EUIFormType::UIChapterFinishReward, UIChapterFinishRewardData::Create(1, rich, {}));
        shoot("gift", false);
        Tap("Continue");
        shoot("gift_open");
        UiMgr::ShowLoading(9, 0.1f);
        shoot("loading");
        UiMgr::ShowNetErrTip({.MsgText = "We could not reach the server. Please check your connection."});
        shoot("error");
        Open(EUIFormType::UIAnnouncement,
             UIAnnouncementData::Create("The spring fair opens on Monday!\n\nBring your best wool.", {}, true));
        shoot("news");
        OpenUnlisted("UINotice", UINoticeOpenArgs{.TextContent = "This week's pass has ended."});
        shoot("notice");
        Open(EUIFormType::UIBuyAlert, BuyData{.GoodsId = Hammer, .BuyCount = 3, .DontShowAgainKey = "Waiver"});
        shoot("buy");
        Open(EUIFormType::UnlockFeatureGuide, UnlockFeatureGuide::Data{"Button_Play", EGameFuncType::Sign});
        shoot("pointer");
        OpenUnlisted("HowToPlay");
        // With the 0.7 s that shoot adds, the dialog has 2.2 s for its reveal, so that the picture
        // shows it complete.
        StepSeconds(1.5f);
        shoot("how_to_play");
        UiMgr::FlyReward(rich);
        shoot("fly");

        // These widgets are not forms, so they are placed on a sheet of their own and filled by
        // hand.
        const Ref<Node> sheet = BuildUi(R"(<Node><Node use="Rewards/RandomRewardBar" pos="0 -380"/>
                                             <Node use="Rewards/RewardTemplate"/><Node name="Item" pos="200 300"/></Node>)");
        sheet->GetComponentInChildren<RewardTemplate>()->SetDataProvider(rich);
        sheet->GetComponentInChildren<RandomRewardBar>()->RefreshUI(
            RandomRewardBarData::Create("", true, 10, {{1, 0}, {2, 5}, {3, 10}, {2, 5}, {1, 0}}));
        sheet->GetComponentInChildren<RandomRewardBar>()->StartSliding();
        UIRewardMgr::CreateItem(RewardType::Goods, Hammer, 2, sheet->Find("Item"))
            ->SetInfoButton(RewardType::Goods, Hammer);
        Templates::Instantiate("UIFashionShowFly", targets)->GetComponent<ActivityFlyOverlay>()->Show();
        shoot("widgets");

        Templates::Instantiate("Transition/UITipTransition")
            ->GetComponent<UITipTransition>()
            ->DoOpen(ESceneType::DressUpScene, ESceneType::ScrewScene);
        shoot("tip");
    }
}

} // namespace
} // namespace Testing
