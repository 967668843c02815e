/*
 * Drives the home screen with pushed server messages, taps and stepped time, and checks what is
 * shown, opened, sent or saved. The three suite names are aliases of one fixture, so all the tests
 * share its setup and helpers. State that home must find on opening is pushed before OpenHome;
 * state pushed after it tests a live refresh. Animations, timers and the chain of automatic
 * dialogs move on only as time is stepped. Many waits are therefore placed just before and just
 * after a limit, and a changed duration in a form can need a changed wait here.
 */
#include "GameLogic/Home/GameFuncEntry.h"
#include "GameLogic/Home/UIMain.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Home/UIMainBagFly.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Passes/SeasonPass/ActivityTips.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Image.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

using MainScreen = HomeTest;
using TopBar = HomeTest;
using AutoOpen = HomeTest;

// One sign-in day that is ready to be claimed and pays 5 coins. Pushing it makes the sign-in due,
// for its red dot as well as for the automatic dialogs.
constexpr auto WaitingDay = "SignReward { key: 1 value { State: WaitSigned Reward { Counter { Coin: 5 } } } }";

TEST_F(MainScreen, TakesNoTapsWhileHiddenEvenIfTheyWereAboutToReturn) {
    const Ref<CanvasGroup> group = OpenHome()->CanvasGroup();
    EXPECT_TRUE(group->BlocksRaycasts());
    // The call stops taps at once and gives them back later. The second call is made while home is
    // hidden, and its return a moment later must not make the hidden screen take taps.
    UiMgr::BlockUIMainWaitSecond();
    EXPECT_FALSE(group->BlocksRaycasts());
    UiMgr::SetUIMainVisible(false);
    UiMgr::BlockUIMainWaitSecond();
    StepSeconds(1);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_EQ(group->Alpha(), 0);

    // Showing home does not give the taps back at once: they are still off after 0.4 s and on by
    // 0.6 s.
    UiMgr::SetUIMainVisible(true);
    StepSeconds(0.4f);
    EXPECT_FALSE(group->BlocksRaycasts());
    StepSeconds(0.2f);
    EXPECT_TRUE(group->BlocksRaycasts());
}

TEST_F(MainScreen, ClosedAtOnceItStartsNoChain) {
    // Opened directly and stepped only three frames, so that the close comes before the chain of
    // automatic dialogs has begun.
    UIExtension::OpenUIForm(EUIFormType::UIMain);
    Step(3);
    UIExtension::CloseUIForm(EUIFormType::UIMain);
    UIMainAutoOpenMgr::Instance().CacheLimitGift(FromText<S2C_LimitGiftUpdate>("GiftList { Id: 4 }"));
    StepSeconds(1);
    EXPECT_EQ(UIMainAutoOpenMgr::Instance().CachedLimitGifts().size(), 1u) << "entering the chain would empty it";
}

TEST_F(MainScreen, EntriesComeWithTheLevelsAndAreRebuiltOnlyWhenTheSetChanges) {
    OpenHome();
    EXPECT_FALSE(IsShown("RightContent/Mail"));
    ReachLevel(2);
    const Ref<Node> mail = NodeAt("UIMainFunc/Panel/RightContent/Mail");
    // The level has not changed, so the set of entries is the same. The reference taken before the
    // refresh must still hold, which it would not if the entry had been destroyed and built again.
    GameEvent::Send(Events::UIMainFuncRefreshAllEntry);
    EXPECT_TRUE(mail);

    ReachLevel(3);
    EXPECT_EQ(NodeAt("LeftContent/Sign")->SiblingIndex(), 0);
    EXPECT_FALSE(IsShown("Sign/Root/RedDot"));
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, WaitingDay);
    // The dot need not follow the push at once; the test allows it a little over two seconds.
    StepSeconds(2.1f);
    EXPECT_TRUE(IsShown("Sign/Root/RedDot"));
}

TEST_F(MainScreen, AnEntryIsGreyWithAPreviewBeforeItsLevelAndCountsDownAfter) {
    // A copy, so the edits below stay out of the shared table.
    DRGameFunc row = *GameFuncMgr::GetData(EGameFuncType::Mail);
    row.Style = EGameFuncStyle::Timer;
    row.PreUnlockValue = 1;
    row.UnlockCdt = EGameFuncUnLockType::Level;
    row.PreUnlockLocalId = "life_free_notice";
    const auto entry = BuildUi(R"(<Node use="Home/TimerEntry"/>)")->GetComponent<GameFuncEntryBase>();
    entry->SetDataProvider(row);
    entry->RefreshView();
    EXPECT_EQ(TextAt("Entry/Root/Name/Label"), "Soon");
    EXPECT_EQ(TextAt("Entry/Root/Name/Time"), "");
    Step();
    Tap("Entry");
    Settle();
    EXPECT_EQ(TextAt("UIActivityPreview(Clone)/Panel/Title/Label"), "Mail");
    Screenshot("home_preview");

    // The entry shows this change without being given the row again, so it reads this very object,
    // and the row must outlive the entry's use of it.
    row.UnlockValue1 = 1;
    entry->RefreshView();
    const std::string before = TextAt("Entry/Root/Name/Time");
    StepSeconds(1.1f);
    // Compared as text, which follows the time as long as both have the same width: "00:01:04"
    // sorts before "00:01:05".
    EXPECT_LT(TextAt("Entry/Root/Name/Time"), before);
    EXPECT_EQ(TextAt("Entry/Root/Name/Label"), "");
}

TEST_F(MainScreen, PlayHiddenForTheCompulsoryGuideIsShownAgainWhenHomeCloses) {
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 1 LiveLimit: 5 Setting: 0 "
                                         "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
    const Ref<UGuiForm> home = OpenHome();
    // Play is hidden through its group, by alpha and interactability, so the node can still be
    // found while it cannot be seen.
    const Ref<CanvasGroup> play = NodeAt("BottomArea/Buttons/Play")->GetComponent<CanvasGroup>();
    ASSERT_EQ(play->Alpha(), 0);
    ASSERT_FALSE(play->Interactable());
    home->Close();
    // No frame is stepped after Close, so Play has to be restored within the close itself.
    EXPECT_EQ(play->Alpha(), 1);
    EXPECT_TRUE(play->Interactable());
}

TEST_F(MainScreen, PlayIsRefusedWithoutLevelsOrLives) {
    OpenHome();
    int played = 0;
    int cancelled = 0;
    const auto play = [&] {
        UiMgr::TryPlayScrew([&] { ++played; }, [&] { ++cancelled; });
        Settle();
    };
    SetCounters("Live: 0");
    // All 60 levels are finished and there are no lives either. The missing levels are decided
    // first: nothing is cancelled and no offer of lives appears.
    ReachLevel(60, "LastFinishedLevelId: 60");
    play();
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(IsOpen(EUIFormType::UIMoreLive));

    // Now there is a level to play, so the missing lives decide: the cancel callback runs once and
    // the offer opens.
    ReachLevel(2);
    play();
    EXPECT_EQ(cancelled, 1);
    // The counter is not reset between the two attempts, so this zero covers both.
    EXPECT_EQ(played, 0);
    EXPECT_TRUE(IsOpen(EUIFormType::UIMoreLive));
}

TEST_F(MainScreen, ALoadingCoverThatIsTakenBackEarlyNeverAppears) {
    OpenHome();
    // Shows are not counted: one CloseLoading takes back both of these, and neither brings up the
    // cover later.
    UiMgr::ShowTransparentLoading();
    UiMgr::ShowTransparentLoading();
    UiMgr::CloseLoading();
    Settle();
    EXPECT_FALSE(UiMgr::IsLoading());

    UiMgr::ShowTransparentLoading();
    Settle();
    EXPECT_TRUE(UiMgr::IsLoading());
    // The cover does not count as a dialog, so home keeps the focus beneath it.
    EXPECT_TRUE(UiMgr::IsFocusOnMainUI());
    UiMgr::CloseLoading();
    EXPECT_FALSE(UiMgr::IsLoading());
}

TEST_F(MainScreen, ASideUnlockSavesOnceAndOnlyAfterItsReveal) {
    ReachLevel(3);
    OpenHome();
    int saves = 0;
    // The last member of the data is the save callback, counted here to catch a missing or a
    // repeated save.
    Open(EUIFormType::UIMainFuncUnlock, FuncUnlockData{EGameFuncType::Sign, {}, [&] { ++saves; }});
    // This tap comes during the reveal and must not be remembered: 2.2 s later nothing is saved,
    // and the entry on home is still scaled to zero.
    TapAt({540, 300});
    StepSeconds(2.2f);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(NodeAt("Sign/Root")->LocalScale().x, 0);

    // Two taps in a row once the reveal is over. The first starts the close, and the second must
    // not save again.
    TapAt({540, 300});
    TapAt({540, 300});
    StepSeconds(1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(NodeAt("Sign/Root")->LocalScale().x, 1);
}

TEST_F(MainScreen, ASideUnlockNodsATapThatComesBeforeItsCloseTakesIt) {
    ReachLevel(3);
    OpenHome();
    int saves = 0;
    UIExtension::OpenUIForm(EUIFormType::UIMainFuncUnlock, FuncUnlockData{EGameFuncType::Sign, {}, [&] { ++saves; }});
    // Both moments in the loop below are measured from here, so the frames spent watching the
    // first nod do not push back the second tap.
    const double openedAt = Time::RealNow();
    // Steps 18 frames and keeps the widest swell at each path. A swell swings through zero, so a
    // single sample could miss it; the size is taken without its sign, and a node that has no
    // TapNod yet counts as zero.
    const auto widestNods = [this](const std::array<std::string_view, 2>& paths) {
        std::array<float, 2> widest{};
        for (int frame = 0; frame < 18; ++frame, Step()) {
            for (size_t i = 0; i < paths.size(); ++i) {
                const Ref<TapNod> nod = NodeAt(paths[i])->GetComponent<TapNod>();
                widest[i] = std::max(widest[i], nod ? std::abs(nod->Swell()) : 0);
            }
        }
        return widest;
    };
    // While the padlock shakes the icon answers, and once the hint to tap has faded in the hint with it, though the
    // close waits a little longer.
    for (const double after : {0.6, 1.9}) {
        ASSERT_TRUE(StepUntil([&] { return Time::RealNow() - openedAt >= after; }, 3));
        const bool hintShows = NodeAt("UIMainFuncUnlock(Clone)/Hint")->GetComponent<CanvasGroup>()->Alpha() > 0;
        // Pins the two moments to either side of the hint's fade: hidden at 0.6 s, visible at 1.9
        // s. Without this a change in timing could leave both rounds testing the same case.
        ASSERT_EQ(hintShows, after > 1);
        TapAt({540, 300});
        const auto [icon, hint] = widestNods({"UIMainFuncUnlock(Clone)/Feature", "UIMainFuncUnlock(Clone)/Hint"});
        EXPECT_GT(icon, 0.05f) << after << " s in";
        // Holds in both directions: a visible hint must nod, and a hidden one must stay still.
        EXPECT_EQ(hint > 0.02f, hintShows) << after << " s in";
    }
    StepSeconds(0.5f);
    EXPECT_EQ(saves, 0);
    ASSERT_TRUE(IsOpen(EUIFormType::UIMainFuncUnlock));

    TapAt({540, 300});
    StepSeconds(1);
    EXPECT_EQ(saves, 1) << "the close takes the tap that comes once the reveal has ended";
    EXPECT_FALSE(IsOpen(EUIFormType::UIMainFuncUnlock));
}

// With level 12 won, home points at the piggy bank's new entry, and its cover keeps every other tap: one on Settings
// or on the top bar's level and counters opens nothing, but what was tapped nods.
TEST_F(MainScreen, ThePointerAtANewEntryOpensNothingUnderATapOnSettingsButNodsIt) {
    ReachLevel(13);
    // The end time lies far ahead, so the bank is still running when home looks at its entry.
    Push<S2C_PiggyBankInfo>(CMD_PiggyBankInfo, "PiggyBankInfo { CanBuyPiggyBank: true EndTime: 99999999999 }");
    OpenHome();
    UIExtension::OpenUIForm(EUIFormType::UIMainFuncUnlock, FuncUnlockData{EGameFuncType::PiggyBank, {}, {}});
    StepSeconds(3);
    // By now the reveal is over, so this tap closes the unlock, and the pointer at the new entry
    // follows.
    TapAt({540, 300});
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UnlockFeatureGuide); }, 3));
    StepSeconds(0.5f);
    for (const std::string_view path :
         {"Button_Setting", "UIMainTopBar/Level", "UIMainTopBar/Live", "UIMainTopBar/Coin", "UIMainTopBar/Diamond"}) {
        // Tapped by position, because the pointer's cover lies over these nodes and takes the
        // press.
        TapAt(CenterOf(path));
        StepSeconds(0.1f);
        const Ref<TapNod> nod = NodeAt(path)->GetComponent<TapNod>();
        EXPECT_TRUE(nod && std::abs(nod->Swell()) > 0.02f) << path;
        // Lets this nod die down before the next tap.
        StepSeconds(0.5f);
    }
    for (const EUIFormType form :
         {EUIFormType::UISetting, EUIFormType::UILevelPass, EUIFormType::UIMoreLive, EUIFormType::UIStore})
        EXPECT_FALSE(IsOpen(form)) << EnumName(form);
    EXPECT_TRUE(IsOpen(EUIFormType::UnlockFeatureGuide));
}

// With level 1 won, home points at the tasks' new entry. A press on Play while it points, held until the pointer has
// closed by itself on time, reaches nothing once let go, but Play nods.
TEST_F(MainScreen, APointerThatClosesByItselfUnderAPressOnPlayLeavesPlayToNod) {
    ReachLevel(2);
    OpenHome();
    UIExtension::OpenUIForm(EUIFormType::UIMainFuncUnlock, FuncUnlockData{EGameFuncType::Task, {}, {}});
    StepSeconds(3);
    TapAt({540, 300});
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UnlockFeatureGuide); }, 3));
    const double openedAt = Time::Now();
    // The pointer closes 5 s after opening. Pressing at 4.5 s puts the press under its cover and
    // leaves the release for after it has gone.
    StepSeconds(4.5f);
    Input::FeedPointerDown(CenterOf("Button_Play"));
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UnlockFeatureGuide); }, 1));
    EXPECT_NEAR(Time::Now() - openedAt, 5, 0.1) << "the finger held down keeps it no longer";
    // One frame without the pointer, so that the release finds Play uncovered. Only the earlier
    // press then keeps it from being a click.
    Step();
    Input::FeedPointerUp(CenterOf("Button_Play"));
    StepSeconds(0.1f);
    const Ref<TapNod> nod = NodeAt("Button_Play")->GetComponent<TapNod>();
    EXPECT_TRUE(nod && std::abs(nod->Swell()) > 0.02f);
    // Time enough for a level to begin loading, had the release counted as a click on Play.
    StepSeconds(1);
    EXPECT_FALSE(SceneTransition::Instance().InTransition()) << "no level starts";
    EXPECT_TRUE(IsOpen(EUIFormType::UIMain));
}

TEST_F(MainScreen, ABottomUnlockSavesAndClosesWithOrWithoutItsTab) {
    int saves = 0;
    // The round without a tab has to come first, since the tab built for the second stays in the
    // scene.
    for (const bool hasTab : {false, true}) {
        if (hasTab)
            BuildUi(R"(<Node name="BottomTabArea"><Node name="Items"><Node name="Store" pos="0 -800"/></Node></Node>)");
        Open(EUIFormType::UIMainBtmUnlock, FuncUnlockData{EGameFuncType::Store, {}, [&] { ++saves; }});
        StepSeconds(2.2f);
        Screenshot("home_bottom_unlock");
        // No tap is sent: unlike the side unlock, this one closes by itself.
        EXPECT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UIMainBtmUnlock); }, 3));
    }
    EXPECT_EQ(saves, 2);
    // The tab must not keep a Canvas after the unlock, as it would go on being sorted apart from
    // its neighbours.
    EXPECT_FALSE(NodeAt("Items/Store")->GetComponent<Canvas>());
    // Without its data the form refuses to open.
    EXPECT_FALSE(Open(EUIFormType::UIMainBtmUnlock));
}

TEST_F(MainScreen, ASettleTipOpensOnceADayAndEndsWithItsCountdown) {
    // The end is taken as three seconds from the server time of each call, so the later calls are
    // not refused for an end that has already passed.
    const auto tryOpen = [] {
        return UISettleTip::TryOpenSettleTip(SettleTipType::PetArenaRank, Utils::GetServerSeconds() + 3, "The fair");
    };
    EXPECT_TRUE(tryOpen());
    Settle();
    EXPECT_EQ(TextAt("Panel/Countdown/Label"), "00:00:03");
    Screenshot("home_settle_tip");
    StepSeconds(4);
    EXPECT_FALSE(IsOpen(EUIFormType::UISettleTip));
    EXPECT_FALSE(tryOpen());
    // Moves the server's clock on by a whole day, which lifts the once-a-day limit.
    Utils::SetServerSecondsOffset(TimeUtils::SecondsPerDay);
    EXPECT_TRUE(tryOpen());
}

TEST_F(MainScreen, ASecondFlightKeepsTheBagOut) {
    BuildUi(R"(<Node use="Home/BagFly"/>)")->GetComponent<UIMainBagFly>()->OnInit();
    const auto isOut = [] { return NodeAt("Root/Bag")->AnchoredPosition().x > 0; };
    // The bag goes back between 1.2 and 1.9 s after a flight starts. The second starts at 1.2 s,
    // so a return left over from the first would fall within its first 0.7 s, and the bag would be
    // in at the second check.
    for (int flight = 0; flight < 2; ++flight) {
        UIMainBagFly::PlayFly({540, 960}, 100101, {}, 10, 2);
        StepSeconds(1.2f);
        EXPECT_TRUE(isOut());
    }
    StepSeconds(0.7f);
    EXPECT_FALSE(isOut());
}

TEST_F(MainScreen, AMixedBadgeShowsOneMarker) {
    const auto badge = BuildUi(R"(<Node use="Home/MixPoint"/>)")->GetComponent<GameEntryMixPoint>();
    badge->SetPointType(MixPointType::Count);
    badge->SetCount(12);
    EXPECT_EQ(TextAt("MixPoint/Count/Label"), "12");
    // Counts the active children, so a marker of another type left on beside the count would fail.
    EXPECT_EQ(std::ranges::count_if(badge->GetNode().Children(), [](auto node) { return node->ActiveSelf(); }), 1);
}

TEST_F(TopBar, ShowsLivesWithTheirCountdownOrUnlimitedTime) {
    OpenHome();
    const auto lives = [] { return TextAt("Live/Image_LiveBg/Label"); };
    SetNextLifeIn(65);
    // Seven lives are shown as 5, and with a full stock the timer is hidden though a next life has
    // been set.
    SetCounters("Live: 7");
    EXPECT_EQ(lives(), "5");
    EXPECT_FALSE(IsShown("Live/Timer"));

    SetCounters("Live: 3");
    EXPECT_EQ(lives(), "3");
    EXPECT_EQ(TextAt("Live/Timer/Label"), "00:01:05");

    // 26 hours are 93600 seconds, shown as one day and two hours. Unlimited time takes the place
    // of the number and hides the timer, though only three lives are left.
    ReachLevel(1, fmt::format("InfiniteLiveEndTime: {}", Utils::GetServerSeconds() + 26 * 3600));
    EXPECT_EQ(lives(), "1d 2h");
    EXPECT_TRUE(IsShown("Image_Live/Infinite"));
    EXPECT_FALSE(IsShown("Live/Timer"));
}

TEST_F(TopBar, CountsAHeldBackAmountInAndReleasesOneThatNeverLands) {
    OpenHome();
    // The 100 coins are already in the player's 1000 but are held back from the display, which
    // shows 1000 - 100 = 900.
    UiMgr::AddTopViewDelayAddReward(RewardType::Coin, 100);
    EXPECT_EQ(Coins(), "900");
    UiMgr::PlayTopViewDelayAddAni(RewardType::Coin, 1);
    StepSeconds(0.5f);
    // Halfway through the one-second count, half of the 100 has been added: 900 + 50. The margin
    // of 4 allows for the length of a frame.
    EXPECT_NEAR(std::stoi(Coins()), 950, 4);
    StepSeconds(0.6f);
    EXPECT_EQ(Coins(), "1000");

    const Ref<UGuiForm> dialog = Open(EUIFormType::UIMoreCoin);
    UiMgr::AddTopViewDelayAddReward(RewardType::Coin, 100);
    StepSeconds(10);
    EXPECT_EQ(Coins(), "900") << "the dialog may still send it";
    // With the dialog gone nothing is left to send the coins, so the bar gives them up by itself
    // within the next 4.5 s.
    dialog->Close();
    StepSeconds(4.5f);
    EXPECT_EQ(Coins(), "1000");
}

TEST_F(TopBar, ACountUpShowsEachCoinOnceItsShareOfTheTimeHasRun) {
    OpenHome();
    UiMgr::AddTopViewDelayAddReward(RewardType::Coin, 1);
    EXPECT_EQ(Coins(), "999");
    UiMgr::PlayTopViewDelayAddAni(RewardType::Coin, 1);
    StepSeconds(0.25f);
    // After a quarter of the second 0.75 of the coin is still held back, and that part is cut to
    // 0, so the bar shows 1000 - 0.
    EXPECT_EQ(Coins(), "1000") << "three quarters of a coin still to come is no whole coin";
}

TEST_F(TopBar, ANewGameShowsItsOwnLevelThoughTheBarLastShowedAHigherOne) {
    const Ref<UGuiForm> home = OpenHome();
    SetCounters("Exp: 85");
    StepSeconds(2);
    ASSERT_EQ(TextAt("Level/Number"), "2");
    home->Close();
    // Replaces the player while home is closed. The bar must start from the new level and not from
    // the 2 it showed last.
    Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Level: 1 LiveLimit: 5 Setting: 1048575 "
                                         "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 0 }");
    OpenHome();
    StepSeconds(2);
    EXPECT_EQ(TextAt("Level/Number"), "1");
    EXPECT_EQ(NodeAt("Level/Exp/Fill")->GetComponent<Image>()->FillAmount(), 0);
}

TEST_F(TopBar, LiftsNest) {
    OpenHome();
    const Ref<Node> coin = NodeAt("UIMainTopBar/Coin");
    UiMgr::HighlightUiItem(true, EHighLightType::Coin, 10);
    UiMgr::HighlightUiItem(true, EHighLightType::Coin, 20);
    // Takes off only the latest lift: order 20 goes and the coin is back at 10, not at its place
    // in the bar.
    UiMgr::RecoverHighLightUiItem(EHighLightType::Coin);
    EXPECT_EQ(coin->GetComponent<Canvas>()->SortingOrder(), 10);
    UiMgr::HighlightUiItem(true, EHighLightType::Coin, 30);
    // Two lifts, 10 and 30, are still stacked here. One call clears both and takes away the
    // components that they needed.
    UiMgr::RemoveAllHighLightUiItem();
    EXPECT_FALSE(coin->GetComponent<Canvas>());
    EXPECT_FALSE(coin->GetComponent<CanvasGroup>());
}

TEST_F(TopBar, ExperienceGainedBehindADialogFillsTheBarAfterIt) {
    OpenHome();
    const Ref<UGuiForm> dialog = Open(EUIFormType::UIMoreCoin);
    SetCounters("Exp: 85");
    StepSeconds(2);
    // The experience is already enough for level 2, but the bar holds still for as long as the
    // dialog covers it.
    EXPECT_EQ(TextAt("Level/Number"), "1");
    dialog->Close();
    StepSeconds(1);
    // The change does not come with the close: it is still to come after 1 s and done by 2.2 s.
    EXPECT_EQ(TextAt("Level/Number"), "1");
    StepSeconds(1.2f);
    EXPECT_EQ(TextAt("Level/Number"), "2");
    EXPECT_FLOAT_EQ(NodeAt("Level/Exp/Fill")->GetComponent<Image>()->FillAmount(), 0.5f);
}

TEST_F(AutoOpen, WaitsForTheLastDialogAndStartsEachGuideOnce) {
    OpenHome();
    const Ref<UGuiForm> lower = Open(EUIFormType::UIMoreCoin);
    const Ref<UGuiForm> upper = Open(EUIFormType::UIMoreLive);
    std::string started;
    UIMainAutoOpenMgr::Instance().SetFunctionalGuideId("a", [&] { started += "first"; });
    // The same id again while the first waits: the second callback is dropped and does not replace
    // the first.
    UIMainAutoOpenMgr::Instance().SetFunctionalGuideId("a", [&] { started += "again"; });
    upper->Close();
    StepSeconds(2);
    // Closing the upper dialog was not enough, as the lower one still covered home. The wait
    // starts from this last close, with nothing after 0.4 s and the guide by 0.6 s.
    UIExtension::CloseUIForm(*lower);
    StepSeconds(0.4f);
    EXPECT_EQ(started, "");
    StepSeconds(0.2f);
    // Asks the chain once more. A guide that started twice would leave "firstfirst".
    UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
    EXPECT_EQ(started, "first");
}

TEST_F(AutoOpen, RefusedClaimsCanBeLeftAndDoNotComeBack) {
    StartServices();
    ReachLevel(6);
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, WaitingDay);
    OpenHome();
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIDaySign));
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelChestReward));
    // The first tap on Close sends the claim instead of leaving. Once the server has refused it,
    // the second tap closes the dialog.
    Tap("Panel/Close");
    EXPECT_EQ(Sent(CMD_DaySign), 1);
    Push<S2C_DaySign>(CMD_DaySign, "ErrCode: 2");
    Step();
    Tap("Panel/Close");

    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UILevelChestReward); }, 1));
    // Recorded as the chest is offered, before its claim is answered.
    ASSERT_EQ(events.Find("level_chest_claim").size(), 1);
    // The player is at level 6, so the chest is the one for level 5, the last level finished.
    EXPECT_EQ(events.Find("level_chest_claim")[0]["level"], 5);
    Push<S2C_ScrewLevelChest>(CMD_ScrewLevelChest, "ErrCode: 2");
    // Long enough for the chain to come round again. The counts below must all stay at one, though
    // both claims were refused.
    StepSeconds(12);
    EXPECT_TRUE(UiMgr::IsFocusOnMainUI());
    EXPECT_EQ(Sent(CMD_DaySign), 1);
    EXPECT_EQ(Sent(CMD_ScrewLevelChest), 1);
    EXPECT_EQ(events.Find("level_chest_claim").size(), 1);
}

TEST_F(AutoOpen, AFinishedLimitGiftIsForgottenWithEveryRepeatAndANonIdRemovesNothing) {
    UIMainAutoOpenMgr& chain = UIMainAutoOpenMgr::Instance();
    chain.CacheLimitGift(FromText<S2C_LimitGiftUpdate>("GiftList { Id: 7 } GiftList { Id: 0 } GiftList { Id: 3 } "
                                                       "GiftList { Id: 7 }"));
    // Both 7s go and the rest keep their order, 0 then 3. Zero is not an id, so the next call
    // leaves even the 0 that is in the list.
    chain.RemoveCacheLimitGift(7);
    EXPECT_EQ(chain.CachedLimitGifts(), (std::vector<int>{0, 3}));
    chain.RemoveCacheLimitGift(0);
    EXPECT_EQ(chain.CachedLimitGifts(), (std::vector<int>{0, 3}));
}

TEST_F(AutoOpen, NothingOpensUnderATapOnItsWay) {
    // A finger rests on a button as home comes and its chain would offer the sign-in: the chain waits for the
    // release, which clicks the button, and offers the sign-in after it.
    const Ref<Node> button = BuildUi(R"(<Node name="Target" size="200 200"><Image/><Button/></Node>)");
    int clicks = 0;
    button->GetComponent<Platform::Button>()->onClick.Connect(button, [&clicks] { ++clicks; });
    const Vec2 at = EventSystem::ScreenCenterOf(*button);
    ReachLevel(6);
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, WaitingDay);
    // The press has to come before home opens, so that the chain finds the finger already down.
    Input::FeedPointerDown(at);
    Step();
    OpenHome();
    StepSeconds(2);
    EXPECT_FALSE(IsOpen(EUIFormType::UIDaySign));
    Input::FeedPointerUp(at);
    Step();
    EXPECT_EQ(clicks, 1);
    // The frame that delivers the click must not open the dialog as well; it comes within the next
    // second.
    EXPECT_FALSE(IsOpen(EUIFormType::UIDaySign));
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIDaySign); }, 1));
}

TEST_F(AutoOpen, AStepWhoseScreenIsMissingLetsTheNextOnesCome) {
    // The sign-in names a form that has no row, and the chest's claim is recorded under the chest's own form.
    std::string functions = ReadFile(SourceFolder() / "assets/Configs/ConfigsV1_merge_tbgamefunc.json");
    const std::string sign = R"("ParamStr": "UIDaySign")";
    // If the text were not found, the replace below would be given npos and throw; this stops the
    // test with a plain failure instead.
    ASSERT_NE(functions.find(sign), std::string::npos);
    WriteAsset("Configs/ConfigsV1_merge_tbgamefunc.json",
               functions.replace(functions.find(sign), sign.size(), R"("ParamStr": "UILuckySpin")"));
    // The changed table is read only at start, so the game is started again, and the player's
    // state is pushed after the new connection.
    Reboot();
    Connect();
    ReachLevel(6);
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, WaitingDay);
    OpenHome();
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIDaySign));
    ASSERT_TRUE(IsOpen(EUIFormType::UILevelChestReward));
    EXPECT_TRUE(UIMainAutoOpenMgr::Instance().IsRecorded(EUIFormType::UILevelChest));
}

TEST_F(AutoOpen, NothingOpensInALevelOrWhileAChapterWaitsForItsReward) {
    OpenHome();
    ReachLevel(3);
    Push<S2C_DaySignInfo>(CMD_DaySignInfo, WaitingDay);
    // Asks the chain directly and looks at once, without stepping, so the answer is the chain's
    // decision at that moment.
    const auto opens = [&] {
        UIMainAutoOpenMgr::Instance().CheckAutoOpenDlg();
        return UIExtension::IsExist(EUIFormType::UIDaySign);
    };
    SceneTransition::SetCurSelectSceneType(ESceneType::ScrewScene);
    EXPECT_FALSE(opens());
    SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo,
                            "TaskInfo { CurChapterId: 1 CurChapterState: ChapterState_CanGetReward }");
    EXPECT_FALSE(opens());
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 CurChapterState: ChapterState_Doing }");
    // Only the chapter's state has changed since the last refusal. That the sign-in opens now
    // shows it was due all along, and that the scene and the waiting reward were what held it
    // back.
    EXPECT_TRUE(opens());
}

} // namespace
} // namespace Testing
