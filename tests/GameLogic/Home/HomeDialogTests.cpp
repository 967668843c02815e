#include "GameLogic/Chest/UILevelChest.h"
#include "GameLogic/Framework/Common/CurrencyDialogs.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Home/UIPlayerLevelUp.h"
#include "GameLogic/Lives/UIMoreLive.h"
#include "GameLogic/Lives/UIMoreLiveBanner.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

class HomeDialogs : public HomeTest {
protected:
    /// The refill for diamonds, and a pack with the price that is given.
    static void Stock(int refillsLeft, std::string_view packCost = "StoreCost_Money") {
        Push<S2C_StoreData>(CMD_StoreData,
                            fmt::format("InfoList {{ SlotId: 1101 CostType: StoreCost_Diamond CostCnt: 30 LeftNum: {} "
                                        "Reward {{ Counter {{ Live: 5 }} }} }} "
                                        "InfoList {{ SlotId: 2501 ItemId: 250101 CostType: {} CostCnt: 80 LeftNum: 1 "
                                        "TotalNum: 1 Reward {{ Counter {{ Diamond: 50 Coin: 200 }} "
                                        "Goods {{ key: 100403 value: 2 }} Goods {{ key: 100101 value: 1 }} }} }}",
                                        refillsLeft, packCost));
    }
};

TEST_F(HomeDialogs, TheLivesDialogFollowsTheLivesAndTheStock) {
    Stock(0);
    const auto dialog = Open<UIMoreLive>(EUIFormType::UIMoreLive);
    EXPECT_EQ(dialog->State(), UIMoreLiveState::Full);
    EXPECT_TRUE(IsShown("Panel/Play"));

    SetCounters("Live: 2");
    SetNextLifeIn(2);
    EXPECT_EQ(TextAt("Clock/Countdown/Label"), "00:00:02");
    StepSeconds(3);
    EXPECT_EQ(dialog->State(), UIMoreLiveState::CountDown) << "the time is up, but lives are still missing";
    EXPECT_FALSE(IsShown("Refills/Diamonds"));
    Stock(1);
    EXPECT_EQ(TextAt("Refills/Diamonds/Gain"), "+5");
    EXPECT_FALSE(IsShown("Refills/Ad"));

    ReachLevel(1, fmt::format("InfiniteLiveEndTime: {}", Utils::GetServerSeconds() + 3 * 3600));
    StepSeconds(1);
    EXPECT_EQ(dialog->State(), UIMoreLiveState::Infinite);
    Screenshot("home_lives_unlimited");
}

TEST_F(HomeDialogs, AfterARefusedRefillAnotherReplyIsNotTakenForIt) {
    Stock(1);
    SetCounters("Live: 0 Diamond: 29");
    Open(EUIFormType::UIMoreLive);
    Tap("Refills/Diamonds/Button");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0);

    SetCounters("Diamond: 30");
    Tap("Refills/Diamonds/Button");
    Push<S2C_StoreBuy>(CMD_StoreBuy, "ErrCode: 2");
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 7");
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIMoreLive));

    Tap("Refills/Diamonds/Button");
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 1101 Reward { Counter { Live: 5 } }");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIMoreLive));
    EXPECT_TRUE(IsOpen(EUIFormType::UISimpleReward));
}

TEST_F(HomeDialogs, TheBannerSellsWhatCanBePaidFor) {
    const auto banner = BuildUi(R"(<Node use="Home/MoreLiveBanner"/>)")->GetComponent<UIMoreLiveBanner>();
    int bought = 0;
    banner->OnInit([&] { ++bought; });
    Stock(1);
    banner->RefreshGift(2501);
    Step();
    Tap("Banner/Pay");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0) << "the game takes no money";

    Stock(1, "StoreCost_Diamond");
    banner->RefreshGift(2501);
    Step();
    EXPECT_EQ(TextAt("Contents/Diamonds/Count"), "+50");
    EXPECT_EQ(NodeAt("Contents/Others")->ChildCount(), 2);
    Screenshot("home_banner");
    Tap("Banner/Pay");
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 2501");
    Push<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 7");
    EXPECT_EQ(bought, 1);
}

TEST_F(HomeDialogs, FreeLivesCanBeLeftOnlyAfterARefusal) {
    const auto staysAfterATapBeside = [&] {
        TapAt({20, 20});
        Settle();
        return IsOpen(EUIFormType::UIFiniteLive);
    };
    Open(EUIFormType::UIFiniteLive);
    Screenshot("home_free_lives");
    EXPECT_TRUE(staysAfterATapBeside());
    Tap("Panel/Free");
    Push<S2C_StoreFiniteLiveGet>(CMD_StoreFiniteLiveGet, "ErrCode: 29");
    Step(); // Taps wait for the frame that finds what the reply led to on the screen.
    EXPECT_FALSE(staysAfterATapBeside());
}

TEST_F(HomeDialogs, TheCoinsDialogPointsAtPlayOnlyTheFirstTime) {
    EXPECT_FALSE(UiMgr::IsLessCoin(1000));
    int plays = 0;
    Open(EUIFormType::UIMoreCoin, UIMoreCoinData{.OnPlayAction = [&] { ++plays; }});
    EXPECT_TRUE(IsShown("Panel/Finger"));
    Screenshot("home_more_coins");
    Tap("Panel/Play");
    Settle();

    EXPECT_TRUE(UiMgr::IsLessCoin(1001));
    Settle();
    EXPECT_FALSE(IsShown("Panel/Finger"));
    Tap("Panel/Play");
    EXPECT_EQ(plays, 1);
}

TEST_F(HomeDialogs, AWaivedDiamondQuestionReturnsTheNextDay) {
    int confirmed = 0;
    const auto asks = [&] {
        UiMgr::ShowDiamondUseConfirm("spend", 30, [&] { ++confirmed; });
        Settle();
        return IsOpen(EUIFormType::UIDiamondUseConfirm);
    };
    ASSERT_TRUE(asks());
    Tap("Panel/Waive");
    Screenshot("home_diamond_confirm");
    Tap("Panel/Confirm");
    Settle();
    EXPECT_FALSE(asks());
    Utils::SetServerSecondsOffset(TimeUtils::SecondsPerDay);
    EXPECT_TRUE(asks());
    EXPECT_EQ(confirmed, 2);
}

TEST_F(HomeDialogs, AChestHoldsItsCoinsBackUntilTheyLandAndGoesOnOnce) {
    OpenHome();
    int closes = 0;
    Open(EUIFormType::UILevelChestReward, UILevelChestReward::Data{.levelId = 5, .callback = [&] { ++closes; }});
    SetCounters("Coin: 1200");
    Push<S2C_ScrewLevelChest>(CMD_ScrewLevelChest,
                              "Reward { Counter { Coin: 200 Diamond: 9 } Goods { key: 100101 value: 1 } }");
    StepSeconds(2);
    Screenshot("home_chest_won");
    // Just before it would go on by itself.
    StepSeconds(4.6f);
    EXPECT_EQ(Coins(), "1000");
    Tap("UILevelChestReward(Clone)/Continue");
    StepSeconds(0.4f);
    EXPECT_TRUE(IsOpen(EUIFormType::UILevelChestReward));
    StepSeconds(4);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Coins(), "1200");
    EXPECT_FALSE(NodeAt("UIMainTopBar/Coin")->GetComponent<Canvas>());
}

TEST_F(HomeDialogs, AChestClosesWhenItsRewardsHaveNowhereToFly) {
    Open(EUIFormType::UILevelChestReward, UILevelChestReward::Data{.levelId = 5, .isAuto = true});
    Push<S2C_ScrewLevelChest>(CMD_ScrewLevelChest, "Reward { Counter { Coin: 200 } }");
    StepSeconds(4);
    Tap("UILevelChestReward(Clone)/Continue");
    Step();
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelChestReward));
}

TEST_F(HomeDialogs, ALevelUpIgnoresEarlyTapsAndGivesTheCountersBack) {
    OpenHome();
    UIMainAutoOpenMgr::Instance().SetPlayerNewLevel(2);
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    StepSeconds(1);
    TapAt({540, 300});
    StepSeconds(1.2f);
    ASSERT_TRUE(IsOpen(EUIFormType::UIPlayerLevelUp));
    EXPECT_EQ(Coins(), "930");
    EXPECT_EQ(NodeAt("Panel/Rewards")->ChildCount(), 3);
    Screenshot("home_level_up");
    TapAt({540, 300});
    StepSeconds(3);
    EXPECT_TRUE(UiMgr::IsFocusOnMainUI());
    EXPECT_EQ(Coins(), "1000");
    EXPECT_FALSE(NodeAt("UIMainTopBar/Coin")->GetComponent<Canvas>());

    Open(EUIFormType::UIPlayerLevelUp, UIPlayerLevelUpData{2, {}});
    UIExtension::CloseUIForm(EUIFormType::UIPlayerLevelUp);
    EXPECT_EQ(Coins(), "1000") << "closed without a flight";
}

TEST_F(HomeDialogs, ATapThatAWaitRefusesMakesWhatItLandedOnNod) {
    // Over the next 0.6 s: the widest nod of what is drawn of the node, and how often looks at the screen a tenth of a
    // second apart see it nod, at the phase that sees it least; it comes back to rest. A nod seen in one look only
    // reads as a press that did nothing.
    struct Nod {
        float widest = 0;
        int timesSeen = 0;
    };
    const auto watchNod = [this](std::string_view path) {
        const Ref<Node> node = NodeAt(path);
        constexpr int FramesApart = 6;
        Nod seen;
        std::vector<int> timesSeen(FramesApart);
        for (int frame = 0; frame < 36; ++frame, Step()) {
            const Ref<TapNod> nod = node->GetComponent<TapNod>();
            const float swell = nod ? std::abs(nod->Swell()) : 0;
            seen.widest = std::max(seen.widest, swell);
            timesSeen[frame % FramesApart] += swell >= 0.02f;
        }
        const Ref<TapNod> nod = node->GetComponent<TapNod>();
        EXPECT_EQ(nod ? nod->Swell() : 0, 0) << path << " comes back to rest";
        seen.timesSeen = std::ranges::min(timesSeen);
        return seen;
    };
    constexpr auto Play = "BottomArea/Buttons/Play/Button_Play";

    // Home takes no taps in its first half second, and a tap on Play then shows that it was seen.
    Open(EUIFormType::UIMain);
    ASSERT_FALSE(EventSystem::ClickTarget(EventSystem::ScreenCenterOf(*NodeAt(Play))));
    TapAt(EventSystem::ScreenCenterOf(*NodeAt(Play)));
    EXPECT_GE(watchNod(Play).timesSeen, 3);
    EXPECT_TRUE(UiMgr::IsFocusOnMainUI());
    EXPECT_EQ(watchNod(Play).widest, 0) << "nothing nods by itself";

    // The level-up, as it opens by itself and in its first seconds: its panel nods.
    UIMainAutoOpenMgr::Instance().SetPlayerNewLevel(2);
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 1));
    for (const float after : {0.0f, 1.0f}) {
        StepSeconds(after);
        TapAt({540, 300});
        EXPECT_GE(watchNod("UIPlayerLevelUp(Clone)/Panel").timesSeen, 3) << after << " s after it opened";
        EXPECT_TRUE(IsOpen(EUIFormType::UIPlayerLevelUp));
    }
    StepSeconds(1);
    TapAt({540, 300});
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp));

    // A tap beside the chest before it may be tapped.
    Settle();
    Open(EUIFormType::UILevelChestReward, UILevelChestReward::Data{.levelId = 5});
    Push<S2C_ScrewLevelChest>(CMD_ScrewLevelChest, "Reward { Counter { Coin: 200 } }");
    StepSeconds(0.5f);
    ASSERT_FALSE(IsShown("UILevelChestReward(Clone)/Continue"));
    TapAt({540, 100});
    EXPECT_GE(watchNod("UILevelChestReward(Clone)/Panel").timesSeen, 3);
    EXPECT_TRUE(IsOpen(EUIFormType::UILevelChestReward));
}

TEST_F(HomeDialogs, WhatComesByItselfLetsTheNodOfARefusedTapPlayOut) {
    // Home comes back from a won level that brought a level, and the player taps Play while home still refuses taps:
    // the level-up that its chain offers meanwhile comes neither between the press and its release nor over Play's
    // nod before it has been seen.
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 3 LiveLimit: 5 Setting: 1048575 "
                                         "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
    UIMainAutoOpenMgr::Instance().OnPlayerLevelUp(3);
    UIExtension::OpenUIForm(EUIFormType::UIMain);
    StepSeconds(0.2f);
    const Ref<Node> play = NodeAt("BottomArea/Buttons/Play/Button_Play");
    ASSERT_FALSE(EventSystem::ClickTarget(EventSystem::ScreenCenterOf(*play))) << "home still refuses taps";
    // Held over the moment when the chain looks first, and let go while home still refuses taps.
    Input::FeedPointerDown(EventSystem::ScreenCenterOf(*play));
    StepSeconds(0.15f);
    ASSERT_FALSE(UIExtension::IsExist(EUIFormType::UIPlayerLevelUp)) << "under the finger";
    Input::FeedPointerUp(EventSystem::ScreenCenterOf(*play));
    Step();
    const double tappedAt = Time::RealNow();
    ASSERT_TRUE(play->GetComponent<TapNod>());
    for (; Time::RealNow() - tappedAt < 0.5; Step())
        ASSERT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp))
            << "over Play's nod, " << Time::RealNow() - tappedAt << " s in";
    EXPECT_EQ(play->GetComponent<TapNod>()->Swell(), 0);
    EXPECT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 1)) << "once the nod has ended";
}

TEST_F(HomeDialogs, WhatCameByItselfKeepsThePressesMadeAsItCameAndNeverVanishesForThem) {
    // Home comes back from a won level that brought a level, and the player taps Play again and again, a tenth of a
    // second apart, as the chain puts up the level-up, the first press in the frame after it first shows. Every press
    // is the dialog's, whose panel nods: from its first frame to its close it never vanishes, nothing leaves home, and
    // the coins it will fly in stay off the bar.
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 3 LiveLimit: 5 Setting: 1048575 "
                                         "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
    UIMainAutoOpenMgr::Instance().OnPlayerLevelUp(3);
    UIExtension::OpenUIForm(EUIFormType::UIMain);
    const auto isLevelUpShown = [] { return IsShown("UIPlayerLevelUp(Clone)/Panel"); };
    ASSERT_TRUE(StepUntil(isLevelUpShown, 1));
    const Ref<Node> play = NodeAt("BottomArea/Buttons/Play/Button_Play");
    const Vec2 at = EventSystem::ScreenCenterOf(*play);
    const std::string coins = Coins();
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 6 == 0)
            Input::FeedPointerDown(at);
        else if (frame % 6 == 3)
            Input::FeedPointerUp(at);
        Step();
        ASSERT_TRUE(isLevelUpShown()) << "frame " << frame;
        ASSERT_FALSE(SceneTransition::Instance().InTransition()) << "nothing leaves home";
        ASSERT_EQ(Coins(), coins);
    }
    EXPECT_TRUE(NodeAt("UIPlayerLevelUp(Clone)/Panel")->GetComponent<TapNod>()) << "the dialog showed the taps seen";
    EXPECT_FALSE(play->GetComponent<TapNod>()) << "under the dialog from the first press on";
    EXPECT_TRUE(IsOpen(EUIFormType::UIMain));
}

TEST_F(HomeDialogs, ALevelGainedBehindAScreenThatLeavesHomeShowsOnTheNextVisit) {
    // A task's reward brings the level while the task's own screen stands in front; the player then goes to a level.
    const Ref<UGuiForm> home = OpenHome();
    Settle();
    Open(EUIFormType::UIMoreCoin);
    UIMainAutoOpenMgr::Instance().OnPlayerLevelUp(3);
    StepSeconds(1);
    UIExtension::CloseUIForm(*home);
    UIExtension::CloseUIForm(EUIFormType::UIMoreCoin);
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp));

    OpenHome();
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 2));
    EXPECT_EQ(TextAt("UIPlayerLevelUp(Clone)/Panel/Level"), "3");
}

TEST_F(HomeDialogs, ALevelUpThatATapLeavingHomeTakesAlongShowsOnTheNextVisit) {
    // Home's chain asks for the level-up of a level just reached, and a finger comes down on Play before it opens: it
    // waits for the release, which leaves home and takes it along.
    const Ref<UGuiForm> home = OpenHome();
    Settle();
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 3 LiveLimit: 5 Setting: 1048575 "
                                         "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
    UIMainAutoOpenMgr::Instance().OnPlayerLevelUp(3);
    ASSERT_TRUE(StepUntil([] { return UIExtension::IsExist(EUIFormType::UIPlayerLevelUp); }, 2));
    const Vec2 play = EventSystem::ScreenCenterOf(*NodeAt("BottomArea/Buttons/Play/Button_Play"));
    Input::FeedPointerDown(play);
    StepSeconds(0.5f);
    ASSERT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp)) << "it waits for the release";
    GameModule::UI().RemoveFormsHeldForTap();
    Input::FeedPointerUp({play.x, 1});
    UIExtension::CloseUIForm(*home);
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp));

    OpenHome();
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 2));
    EXPECT_EQ(TextAt("UIPlayerLevelUp(Clone)/Panel/Level"), "3");
}

TEST_F(HomeDialogs, ALevelThatComesAsATaskOpensItsDressingScreenWaitsForTheTasksToStandAloneAgain) {
    OpenHome();
    Settle();
    Open(EUIFormType::UITaskPanel);
    // The player taps the next task: the tasks leave, and its dressing screen is on its way, as the reply of the task
    // before brings a level.
    UIExtension::GetUIForm(EUIFormType::UITaskPanel)->Close();
    UIExtension::OpenUIForm(EUIFormType::UIHumanDress);
    UIMainAutoOpenMgr::Instance().OnPlayerLevelUp(3);
    StepSeconds(2);
    ASSERT_TRUE(IsOpen(EUIFormType::UIHumanDress));
    EXPECT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp)) << "over the dressing screen";

    // As the dressing screen ends: the tasks come back, and the level shows over them.
    UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
    UIExtension::GetUIForm(EUIFormType::UIHumanDress)->Close();
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 3));
    EXPECT_TRUE(IsOpen(EUIFormType::UITaskPanel));
    EXPECT_FALSE(IsOpen(EUIFormType::UIHumanDress));
}

TEST_F(HomeDialogs, TheChainWaitsForTheLastTaskThatHoldsIt) {
    OpenHome();
    Settle();
    UIMainAutoOpenMgr& chain = UIMainAutoOpenMgr::Instance();
    // Two finished tasks' changes of idle overlap; the first to end must not free the chain under the second.
    chain.HoldForTasks(true);
    chain.HoldForTasks(true);
    chain.SetPlayerNewLevel(2);
    chain.HoldForTasks(false);
    chain.CheckAutoOpenDlg();
    StepSeconds(2);
    EXPECT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp)) << "one task still holds the chain";

    chain.HoldForTasks(false);
    EXPECT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 3));
}

TEST_F(HomeDialogs, ALevelUpHoldsItsCoinsDiamondsAndLivesBackInThatOrder) {
    std::string levels = ReadFile(SourceFolder() / "assets/Configs/ConfigsV1_merge_tblevel.json");
    const std::string two = R"({"Id": 2, "Exp": 50, "Counter": {"Exp": 0, "Diamond": 5, "Coin": 70, "Live": 0})";
    ASSERT_NE(levels.find(two), std::string::npos);
    WriteAsset("Configs/ConfigsV1_merge_tblevel.json",
               levels.replace(levels.find(two), two.size(),
                              R"({"Id": 2, "Exp": 50, "Counter": {"Exp": 30, "Diamond": 5, "Coin": 70, "Live": 2})"));
    Reboot();
    Connect();
    OpenHome();
    std::vector<std::pair<RewardType, int>> held;
    const Lifetime listening;
    GameEvent::AddEventListener(Events::AddDelayAddTopViewRes, listening,
                                [&](const TopViewResDelayAddData& hold) { held.emplace_back(hold.Type, hold.Value); });
    Open(EUIFormType::UIPlayerLevelUp, UIPlayerLevelUpData{2, {}});
    StepSeconds(2);
    EXPECT_EQ(NodeAt("Panel/Rewards")->ChildCount(), 5) << "coins, diamonds, experience, lives and the goods";
    const std::vector<std::pair<RewardType, int>> expected{
        {RewardType::Coin, 70}, {RewardType::Diamond, 5}, {RewardType::Live, 2}};
    EXPECT_EQ(held, expected);
}

TEST_F(HomeDialogs, ADialogThatOpensWhileTheLevelUpsRewardsFlyCoversTheirTargets) {
    OpenHome();
    UIMainAutoOpenMgr::Instance().SetPlayerNewLevel(2);
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    StepSeconds(1);
    TapAt({540, 300});
    StepSeconds(1.2f);
    TapAt({540, 300});
    Settle();
    ASSERT_FALSE(IsOpen(EUIFormType::UIPlayerLevelUp));
    ASSERT_TRUE(NodeAt("UIMainTopBar/Coin")->GetComponent<Canvas>()) << "lifted to meet its flight";

    // As the chain does with the next dialog that is due, while the flights are still on their way.
    const Ref<UGuiForm> next = Open(EUIFormType::UIGiftNoAd);
    ASSERT_TRUE(next);
    for (const std::string_view path : {"UIMainTopBar/Coin", "UIMainTopBar/Diamond", "BottomArea/Buttons/Play"}) {
        const Ref<Canvas> lift = NodeAt(path)->GetComponent<Canvas>();
        EXPECT_TRUE(!lift || lift->SortingOrder() < next->Depth()) << path << " shows above the dialog";
    }
    StepSeconds(2);
    EXPECT_EQ(Coins(), "1000") << "the flights still count in";
}

TEST_F(HomeDialogs, TheSignInStaysOpenForABoxThatItsDayHasEarned) {
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, "SignedIn: 6 SignReward { key: 6 value { State: Signed } } "
                                           "SignReward { key: 7 value { State: WaitSigned } } "
                                           "AccumulateReward { key: 7 value { State: NotSignedNotBegin } }");
    Open(EUIFormType::UIDaySign);
    EXPECT_FLOAT_EQ(NodeAt("Bar/Box1")->AnchoredPosition().x, NodeAt("Panel/Bar")->Size().x / 4);
    EXPECT_FALSE(IsShown("Panel/Day3"));
    StepSeconds(0.1f);
    Tap("Panel/Day1");
    Push<S2C_DaySign>(CMD_DaySign, "ErrCode: 2");
    EXPECT_EQ(TextAt("Panel/Hint"), "Tap to collect") << "another day's refusal";
    Step();

    Tap("Panel/Day2");
    Push<S2C_DaySign>(CMD_DaySign, "Day: 7 SignedIn: 7");
    Settle();
    ASSERT_TRUE(IsShown("Box1/Ready"));
    Tap("Bar/Box1");
    Push<S2C_DaySignAccumulate>(CMD_DaySignAccumulate, "Day: 7");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIDaySign));
}

TEST_F(HomeDialogs, TheSignInsCloseCollectsTheWaitingDayBeforeItCloses) {
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, "SignedIn: 2 SignReward { key: 1 value { State: Signed } } "
                                           "SignReward { key: 2 value { State: Signed } } "
                                           "SignReward { key: 3 value { State: WaitSigned } }");
    Open(EUIFormType::UIDaySign);
    StepSeconds(0.1f); // up for a moment, as a player sees it
    Tap("UIDaySign(Clone)/Panel/Close");
    EXPECT_EQ(LastSent(CMD_DaySign), "Day: 3");
    Push<S2C_DaySign>(CMD_DaySign, "Day: 3 SignedIn: 3 reward { Counter { Coin: 300 } }");
    StepSeconds(2);
    ASSERT_TRUE(IsOpen(EUIFormType::UISimpleReward));
    EXPECT_TRUE(IsOpen(EUIFormType::UIDaySign)) << "under the reward";
    Tap("UISimpleReward(Clone)/Continue");
    StepSeconds(3);
    EXPECT_FALSE(IsOpen(EUIFormType::UIDaySign));

    // With no day waiting, the close only closes.
    Open(EUIFormType::UIDaySign);
    StepSeconds(0.1f);
    Tap("UIDaySign(Clone)/Panel/Close");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIDaySign));
    EXPECT_EQ(Sent(CMD_DaySign), 1);
}

TEST_F(HomeDialogs, TheSignInThatCameByItselfCollectsNothingForATapOnItsWayToWhatLayBeneath) {
    // Home's chain opens it, say as a guide's finger has just left the entry that it pointed at, while the player
    // hurries on with taps meant for home, a sixth of a second apart. A tap that lands in its first half second, once
    // it takes taps, on its backdrop, its close or its waiting day, or goes on from such taps at that pace, was on its
    // way to home and saw no day: the panel nods, and nothing is collected. Once the finger has rested a moment, a tap
    // collects the day as ever.
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, "SignedIn: 0 SignReward { key: 1 value { State: WaitSigned } } "
                                           "SignReward { key: 2 value { State: NotSignedNotBegin } }");
    UIExtension::OpenUIForm(EUIFormType::UIDaySign);
    const double openedAt = Time::Now();
    ASSERT_TRUE(StepUntil(
        [] {
            const Ref<Node> close = Scene::Find("UIDaySign(Clone)/Panel/Close");
            return close && EventSystem::ClickTarget(EventSystem::ScreenCenterOf(*close));
        },
        1));
    const Ref<Node> panel = NodeAt("UIDaySign(Clone)/Panel");
    // The backdrop where the sign-in's entry lies at home, beside the panel.
    const Vec2 backdrop{60, 1700};
    ASSERT_EQ(EventSystem::ClickTarget(backdrop), NodeAt("UIDaySign(Clone)/Dim"));
    const auto nods = [&](Vec2 at) {
        TapAt(at);
        StepSeconds(0.05f);
        const Ref<TapNod> nod = panel->GetComponent<TapNod>();
        return Sent(CMD_DaySign) == 0 && nod && nod->Swell() != 0;
    };
    for (const Vec2 at : {backdrop, CenterOf("UIDaySign(Clone)/Panel/Close"), CenterOf("Panel/Day1")})
        EXPECT_TRUE(nods(at)) << at.x << ", " << at.y;
    // The run goes on past the half second, to a tap 0.7 s after it showed and on.
    while (Time::Now() - openedAt < 1.2) {
        StepSeconds(0.1f);
        EXPECT_TRUE(nods(backdrop)) << Time::Now() - openedAt << " s after it showed";
    }
    StepSeconds(0.6f);
    TapAt(backdrop);
    EXPECT_EQ(LastSent(CMD_DaySign), "Day: 1");
}

TEST_F(HomeDialogs, TheSignInThatCameByItselfTakesTheFirstTapOfARunThatBeginsOnceItIsSeen) {
    // Up half a second with the finger at rest, it was seen: a run of taps that begins then collects at its first.
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, "SignedIn: 0 SignReward { key: 1 value { State: WaitSigned } }");
    UIExtension::OpenUIForm(EUIFormType::UIDaySign);
    StepSeconds(0.55f);
    Tap("Panel/Day1");
    EXPECT_EQ(LastSent(CMD_DaySign), "Day: 1");
}

TEST_F(HomeDialogs, ALockedPortraitSaysInWordsWhereItIsWon) {
    // One head from an event, one whose source names its own text, and one for diamonds.
    WriteAsset("Configs/ConfigsV1_merge_tbuserhead.json", R"([
        {"Id": 1000000, "AssetName": "1000000", "HeadType": 0, "IsRandom": true, "UnlockCost": 0, "UseType": 0,
         "LightEffect": 0, "LocalizationId": 0},
        {"Id": 1000001, "AssetName": "1000001", "HeadType": 2, "IsRandom": false, "UnlockCost": 0, "UseType": 0,
         "LightEffect": 0, "LocalizationId": 0},
        {"Id": 1000002, "AssetName": "1000002", "HeadType": 4, "IsRandom": false, "UnlockCost": 0, "UseType": 0,
         "LightEffect": 0, "LocalizationId": 86173},
        {"Id": 1000003, "AssetName": "1000003", "HeadType": 1, "IsRandom": false, "UnlockCost": 50, "UseType": 0,
         "LightEffect": 0, "LocalizationId": 0},
        {"Id": 2000000, "AssetName": "2000000", "HeadType": 0, "IsRandom": false, "UnlockCost": 0, "UseType": 1,
         "LightEffect": 0, "LocalizationId": 0}])");
    Reboot();
    Connect();
    Open(EUIFormType::UISettingHead, GameLogic::UISettingHeadData{});
    for (const char* head : {"1000001", "1000002"}) {
        Tap(std::string("Heads/Viewport/Content/") + head);
        EXPECT_EQ(TextAt("UISettingHead(Clone)/Panel/Source"), Localization::Translate("86173")) << head;
        EXPECT_FALSE(IsShown("UISettingHead(Clone)/Panel/Buy"));
    }
    Tap("Heads/Viewport/Content/1000003");
    EXPECT_FALSE(IsShown("UISettingHead(Clone)/Panel/Source"));
    EXPECT_TRUE(IsShown("UISettingHead(Clone)/Panel/Buy"));

    // A pick that was not confirmed is taken back on a change of tab, as a confirm puts on only the visible tab's.
    EXPECT_TRUE(IsShown("Heads/Viewport/Content/1000003/Selected"));
    Tap("UISettingHead(Clone)/Panel/Tabs/Bar/FrameTab");
    Tap("UISettingHead(Clone)/Panel/Tabs/Bar/AvatarTab");
    EXPECT_FALSE(IsShown("Heads/Viewport/Content/1000003/Selected"));
    EXPECT_FALSE(IsShown("UISettingHead(Clone)/Panel/Buy"));
}

TEST_F(HomeDialogs, TheSettingsShowNoSpriteThatIsNotDecodedAheadThePlayersHeadIncluded) {
    // A head and a frame that the template does not show.
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 1 LiveLimit: 5 Setting: 1048575 Avatar: 1000003 Frame: 2000001 "
                                         "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
    const Ref<UGuiForm> settings = Open(EUIFormType::UISetting);
    ASSERT_TRUE(settings);
    const std::set<std::string> shown = ShownSprites(settings->GetNode());
    const std::set<std::string> ahead = SpritesNamedAhead(EUIFormType::UISetting);
    std::vector<std::string> missed;
    std::ranges::set_difference(shown, ahead, std::back_inserter(missed));
    EXPECT_THAT(missed, testing::IsEmpty());
    EXPECT_TRUE(
        std::ranges::any_of(shown, [](const std::string& name) { return name.starts_with("atlas_ic_head_frame/"); }));
}

TEST_F(HomeDialogs, AnAvatarTakesATapFromTheFrameItsDialogHasGrownToFullSize) {
    // A tap as a finger makes it: pressed for about a tenth of a second. The dialog swells past its size and settles;
    // from the frame it first reaches its size, through the frame it comes to rest and after, each tap picks.
    const std::string cell = "Heads/Viewport/Content/1000002";
    // The player opens it, with a tap on the settings' avatar: it takes taps as it appears.
    const Ref<Node> avatar = BuildUi(R"(<Node name="Avatar" size="10 10"><Image/><Button/></Node>)");
    avatar->GetComponent<Platform::Button>()->onClick.Connect(
        avatar, [] { UIExtension::OpenUIForm(EUIFormType::UISettingHead, GameLogic::UISettingHeadData{}); });
    const auto open = [this, avatar] {
        EventSystem::ExecuteClick(*avatar);
        Step();
    };
    const auto close = [this] {
        UIExtension::CloseUIForm(EUIFormType::UISettingHead);
        Settle();
    };
    open();
    Settle();
    const Vec2 at = CenterOf(cell);
    ASSERT_FALSE(IsShown(cell + "/Selected"));
    close();

    int landed = 0;
    for (int frame = 0;; ++frame) {
        open();
        const Ref<BaseDialog> dialog = UIExtension::GetUIForm<BaseDialog>(EUIFormType::UISettingHead);
        Step(frame);
        const bool rested = dialog->AnimationFinish();
        if (NodeAt("UISettingHead(Clone)/Panel")->LocalScale().x >= 1) {
            Input::FeedPointerDown(at);
            Step(6);
            Input::FeedPointerUp(at);
            Step(2);
            EXPECT_TRUE(IsShown(cell + "/Selected")) << "pressed " << frame << " frames after the dialog opened";
            ++landed;
        }
        close();
        if (rested && landed > 0)
            break;
        ASSERT_LT(frame, 60) << "the dialog never came to rest";
    }
    EXPECT_GE(landed, 3) << "the dialog swells past its size for some frames";
}

} // namespace
} // namespace Testing
