/*
 * Drives the floating ad bubble in a small level built for each test, with server messages and
 * stored times in place of a real player's history. The fixture finishes the ad consent flow,
 * makes the player level 2 in a screw level and builds the bubble, which registers itself with
 * FloatAdsManager. Tests then rewrite the stored finish and reward times and call Check by hand,
 * or step the clock and send game events. Their results are read from the bubble's node, the
 * stored keys and the requests sent. The final test covers the confirmation form by itself.
 */
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/FloatAds/FloatAds.h"
#include "GameLogic/FloatAds/FloatAdsManager.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbFloatAdsReward.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Button.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

/// The shipped row: from player level 2, a 12-second flight; pauses of 120 s (300 s after a reward), or 300 s (600 s)
/// for a player without ads.
class FloatAdsTest : public HomeTest {
protected:
    // The consent flow is stepped to its end before any bubble exists. Scene type and player level
    // are set before the build, so a test that changes neither starts with both conditions for a
    // flight met.
    FloatAdsTest() {
        AdManager::Instance().Init();
        EXPECT_TRUE(StepUntil([] { return AdManager::Instance().IsConsentFlowFinished(); }));
        Step(2);
        SceneTransition::SetCurSelectSceneType(ESceneType::ScrewScene);
        SetPlayerLevel(2);
        bubble = BuildLevel();
    }

    // Gives the bubble two cameras of its own level, named by the @ references. A second call
    // builds another level beside the first, and the manager then holds the newer bubble.
    Ref<FloatAds> BuildLevel() {
        Ref<FloatAds> built = BuildUi(R"(<Node name="Level" anchor="stretch">
                              <Node name="Camera"><Camera overlay="true" cullingMask="0-23"/></Node>
                              <Node name="FloatAdsCamera"><Camera depth="200" cullingMask="29"/></Node>
                              <Node use="Level/FloatAds" inMapCamera="@Camera" dragMapCamera="@FloatAdsCamera"/>
                            </Node>)")
                                  ->Find("FloatAds")
                                  ->GetComponent<FloatAds>();
        Step();
        return built;
    }

    // The message is written in protobuf text form; the doubled braces are fmt's escape for
    // literal ones.
    static void SetPlayerLevel(int level) {
        Push<S2C_PlayerInfo>(CMD_PlayerInfo, fmt::format("Level: {} Counter {{ Diamond: 100 }}", level));
    }
    // The ad-free time ends a day (86400 s) from now, well beyond the time that a test steps
    // through.
    static void WithoutAds() {
        Push<S2C_PlayerStatistics>(CMD_PlayerStatistics,
                                   fmt::format("NoAdEndTimeStamp: {}", Utils::GetServerSeconds() + 86400));
    }
    // Writes the end of the last flight straight into the settings, so a pause can be tested to
    // the second without stepping through it.
    static void Finished(int64_t secondsAgo) {
        GameModule::Setting().SetString(FloatAdsManager::FinishKey,
                                        std::to_string(Utils::GetServerSeconds() - secondsAgo));
    }
    static std::string Stored(const char* key) { return GameModule::Setting().GetString(key); }
    // Whole seconds as text, the form in which the keys are stored. Comparing with a stored time
    // works while both fall within the same second.
    static std::string Now() { return std::to_string(Utils::GetServerSeconds()); }
    // Both halves count: a bubble that is registered but hidden, or shown without running, is not
    // flying.
    bool Flying() const { return bubble->IsRuning && bubble->GetNode().ActiveSelf(); }

    Ref<FloatAds> bubble;
};

TEST_F(FloatAdsTest, TheBubbleWaitsForItsLevelItsPauseAndAnAd) {
    FloatAdsManager& manager = FloatAdsManager::Instance();
    ASSERT_EQ(manager.FloatAdsPanel(), bubble);
    EXPECT_FALSE(bubble->GetNode().ActiveSelf()) << "registered hidden";

    // The last flight is 10000 s old, far past the longest pause, so the level alone can hold the
    // bubble back.
    SetPlayerLevel(1);
    Finished(10000);
    manager.Check();
    EXPECT_FALSE(Flying()) << "a level below the opening one";

    SetPlayerLevel(2);
    // The comparison is strict: with a pause of 120 s, a flight that ended 120 s ago still blocks
    // and one of 121 s ago does not.
    Finished(120);
    manager.Check();
    EXPECT_FALSE(Flying()) << "exactly the pause ago";
    Finished(121);
    manager.Check();
    EXPECT_TRUE(Flying());

    // The flight ends by itself after its twelve seconds, and the pause begins.
    StepSeconds(12.5f);
    EXPECT_FALSE(Flying());
    EXPECT_EQ(Stored(FloatAdsManager::FinishKey), Now());

    // After a reward the pause is the longer one, and a new bubble forgets the reward.
    GameModule::Setting().SetString(FloatAdsManager::ClickKey, "17");
    // A stored reward time of 17 is long past but not zero, which is enough for the 300 s pause:
    // 300 still blocks, 301 flies. The start then writes 0 to the key, so the following pause is
    // the short one again.
    Finished(300);
    manager.Check();
    EXPECT_FALSE(Flying());
    Finished(301);
    manager.Check();
    EXPECT_TRUE(Flying());
    EXPECT_EQ(Stored(FloatAdsManager::ClickKey), "0");

    // The running flight has to end first, or Flying would still be true from it and say nothing
    // about the scene.
    StepSeconds(12.5f);
    SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
    Finished(10000);
    manager.Check();
    EXPECT_FALSE(Flying()) << "only in a level";
}

TEST_F(FloatAdsTest, TheBubbleHoldsWhatItPaysWhileItsRowIsKnownAndAGiftWhenItIsDrawn) {
    // Counted from the loaded table, so the test follows the rows when they change. With 3 such
    // rows, counts 0, 1 and 2 would show a reward and count 3 a gift.
    const int known =
        static_cast<int>(std::ranges::count_if(TableMgr::Table().TbFloatAdsReward().DataList(),
                                               [](const auto& row) { return row.Vip == 0 && row.Group == "new"; }));
    ASSERT_GE(known, 1) << "the shipped rows give a newcomer's first bubbles in order";
    // Starts a fresh bubble and tells whether it shows a known reward instead of a gift. Hiding
    // comes first because a bubble still in flight would keep its old content; the finish time is
    // set after it, so nothing stored on hiding can block the check. An empty text sends no
    // statistics and leaves the count as it stands.
    const auto fly = [&](const std::string& statistics) {
        if (!statistics.empty())
            Push<S2C_PlayerStatistics>(CMD_PlayerStatistics, statistics);
        bubble->Hide();
        Finished(10000);
        FloatAdsManager::Instance().Check();
        EXPECT_TRUE(Flying());
        return IsShown("Bubble/Reward") && !IsShown("Bubble/Gift");
    };
    EXPECT_TRUE(fly("FloatAdsCount: 0"));
    Screenshot("float_ads_known_reward");
    const std::string first = TextAt("Bubble/Reward/Count");
    EXPECT_FALSE(fly(fmt::format("FloatAdsCount: {}", known))) << "drawn by weight";

    // Each reward that comes counts, until the next statistics bring the count.
    EXPECT_TRUE(fly("FloatAdsCount: 0"));
    for (int given = 0; given < known; ++given)
        Push<S2C_FloatAdsReward>(CMD_FloatAdsReward, "");
    // No statistics are sent here, so the gift can come only from the rewards counted since the
    // last message.
    EXPECT_FALSE(fly(""));
    // New statistics replace the count instead of adding to it: back at 0, the first row's reward
    // returns.
    EXPECT_TRUE(fly("FloatAdsCount: 0"));
    EXPECT_EQ(TextAt("Bubble/Reward/Count"), first);
}

TEST_F(FloatAdsTest, TheChecksSleepAwayFromTheLevelAndKeepTheirBeat) {
    FloatAdsManager& manager = FloatAdsManager::Instance();
    Finished(10000);
    // A change of scene starts the schedule over: checks at 5, 6, 7 ... seconds from now.
    GameEvent::Send(Events::SceneChangeStart, SceneChangeArgs{ESceneType::UnKnown, ESceneType::ScrewScene});
    // Scene type and exit event go together: the event stops the checks, and the type would forbid
    // a flight anyway.
    SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
    GameEvent::Send(Events::ScrewExitLevelEvent, Events::Action{});
    EXPECT_FALSE(manager.IsChecking()) << "home never wakes for a check";

    // The beats at 5 s and 6 s pass while the checks sleep. On the return at 6.5 s the old
    // schedule goes on, so the next check is due at 7 s and not five seconds after the return.
    StepSeconds(6.5f);
    SceneTransition::SetCurSelectSceneType(ESceneType::ScrewScene);
    GameEvent::Send(Events::ScrewStartLevelEvent);
    EXPECT_TRUE(manager.IsChecking());
    // 6.5 + 0.3 = 6.8 s is still short of the beat; the next 0.4 s lead to 7.2 s, just past it.
    StepSeconds(0.3f);
    EXPECT_FALSE(Flying()) << "no check between two beats";
    StepSeconds(0.4f);
    EXPECT_TRUE(Flying()) << "the beat at 7 s";
}

TEST_F(FloatAdsTest, ThePauseDependsOnTheLastRewardAndOnNoAds) {
    EXPECT_EQ(FloatAdsManager::GetAdsInterval(), 120);
    GameModule::Setting().SetString(FloatAdsManager::ClickKey, Now());
    EXPECT_EQ(FloatAdsManager::GetAdsInterval(), 300);
    WithoutAds();
    EXPECT_EQ(FloatAdsManager::GetAdsInterval(), 600);
    // The player is still without ads, so 300 is here the pause without a reward, not the ordinary
    // player's pause after one.
    GameModule::Setting().SetString(FloatAdsManager::ClickKey, "not a time");
    EXPECT_EQ(FloatAdsManager::GetAdsInterval(), 300) << "unreadable counts as never";
}

TEST_F(FloatAdsTest, ATapPlaysTheAdAndOnlyAWatchedAdAsksForTheReward) {
    Finished(10000);
    FloatAdsManager::Instance().Check();
    ASSERT_TRUE(Flying());
    Tap("FloatAds/Bubble");
    Step(2);
    // The tap hides the bubble at once, but the request has to wait until the ad has been watched.
    EXPECT_FALSE(bubble->GetNode().ActiveSelf());
    EXPECT_EQ(Sent(CMD_FloatAdsReward), 0);

    // The level is left while the ad plays: the manager still asks for the reward.
    ASSERT_TRUE(StepUntil([] { return Scene::Find("PlaceholderAd/Canvas/Dialog/Panel/Finished") != nullptr; }, 40));
    // The parent is the whole level, so the bubble goes with it and cannot be the one to handle
    // the end of the ad.
    bubble->GetNode().Parent()->Destroy();
    Step();
    Tap("PlaceholderAd/Canvas/Dialog/Panel/Finished");
    Step(3);
    EXPECT_EQ(Sent(CMD_FloatAdsReward), 1);
    EXPECT_EQ(LastSent(CMD_FloatAdsReward), "") << "Vip 0, which the wire leaves out";
    // A watched ad stores both times: the reward time picks the longer pause, and the finish time
    // is where that pause begins.
    EXPECT_EQ(Stored(FloatAdsManager::ClickKey), Now());
    EXPECT_EQ(Stored(FloatAdsManager::FinishKey), Now());
    EXPECT_FALSE(FloatAdsManager::Instance().FloatAdsPanel()) << "the destroyed bubble has left the manager";
}

TEST_F(FloatAdsTest, ADialogPutsTheBubbleBeneathTheScreensAndTheLoadingCoverDoesNot) {
    EXPECT_EQ(bubble->GetNode().Layer(), FloatAdsLayer::DragMapUI);
    UIExtension::OpenUIForm(EUIFormType::UILoading);
    Step(2);
    EXPECT_EQ(bubble->GetNode().Layer(), FloatAdsLayer::DragMapUI);
    UIExtension::CloseUIForm(EUIFormType::UILoading);
    Open(EUIFormType::UISimpleReward, std::vector<RewardItem>{{RewardType::Coin, 0, 5}});
    EXPECT_EQ(bubble->GetNode().Layer(), FloatAdsLayer::InMapUI);
    // The child is checked as well, because the visible part hangs below the node and has to move
    // to the new layer with it.
    EXPECT_EQ(bubble->GetNode().Find("Bubble")->Layer(), FloatAdsLayer::InMapUI);

    // A change of scene hides a flying bubble at once.
    Finished(10000);
    FloatAdsManager::Instance().Check();
    ASSERT_TRUE(Flying());
    // Just the event is sent and the scene type stays as it was, so it is the event that hides the
    // bubble.
    GameEvent::Send(Events::SceneChangeStart, SceneChangeArgs{ESceneType::ScrewScene, ESceneType::DressUpScene});
    EXPECT_FALSE(Flying());
}

TEST_F(FloatAdsTest, ALevelThatComesInUnderAnOpenDialogStartsItsBubbleBeneathIt) {
    // The dialog is open before the new bubble exists, so no opening event can reach it; it has to
    // look for open dialogs when it starts.
    Open(EUIFormType::UISimpleReward, std::vector<RewardItem>{{RewardType::Coin, 0, 5}});
    const Ref<FloatAds> late = BuildLevel();
    ASSERT_EQ(FloatAdsManager::Instance().FloatAdsPanel(), late);
    EXPECT_EQ(late->GetNode().Layer(), FloatAdsLayer::InMapUI);
    EXPECT_EQ(late->GetNode().Find("Bubble")->Layer(), FloatAdsLayer::InMapUI);
}

TEST_F(FloatAdsTest, APlayerWithoutAdsSaysSoOnTheWire) {
    WithoutAds();
    // Asks directly, without a bubble or an ad, since just the content of the request matters
    // here.
    FloatAdsManager::Instance().RequestReward();
    EXPECT_EQ(LastSent(CMD_FloatAdsReward), "Vip: 1");
}

TEST_F(FloatAdsTest, TheConfirmationShowsTodaysBoxAndAnswersOnce) {
    int confirmed = 0, closed = 0;
    // The same data serves both openings. The two counters show that an answer runs its own action
    // once and leaves the other alone.
    const auto data = UIFloatAdsAlertData::Create([&] { ++confirmed; }, [&] { ++closed; });
    Open(EUIFormType::UIFloatAdsAlert, data);
    Screenshot("float_ads_alert");
    EXPECT_FALSE(NodeAt("UIFloatAdsAlert(Clone)/Panel/NotToday")->GetComponent<Toggle>()->IsOn());
    // Ticking the box stores the time immediately, before the form is answered.
    Tap("UIFloatAdsAlert(Clone)/Panel/NotToday");
    EXPECT_EQ(Stored(UIFloatAdsAlert::SaveKey), Now());
    Tap("UIFloatAdsAlert(Clone)/Panel/Confirm");
    Settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(IsOpen(EUIFormType::UIFloatAdsAlert));

    // Ticked today: the box shows it on the next opening; the close button answers with the other action.
    Open(EUIFormType::UIFloatAdsAlert, data);
    EXPECT_TRUE(NodeAt("UIFloatAdsAlert(Clone)/Panel/NotToday")->GetComponent<Toggle>()->IsOn());
    Tap("UIFloatAdsAlert(Clone)/Panel/Close");
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(confirmed, 1);

    // An int is not the data that the form expects, so it closes itself instead of staying open
    // without actions.
    Open(EUIFormType::UIFloatAdsAlert, 5);
    EXPECT_FALSE(IsOpen(EUIFormType::UIFloatAdsAlert)) << "opened with anything else it closes";
}

} // namespace
} // namespace Testing
