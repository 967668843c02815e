/*
 * Tests how ads are requested, shown and reported. Most tests run on placeholder ads, whose card
 * and banner are scene nodes that can be found and tapped; those that need exact control put in
 * ScriptedAds and send or set its state by hand. Requests pass the actions made by Note, which
 * append to `heard`, and TakeHeard hands that list over and empties it, so a check sees just what
 * came since the last one. The deployment file and any replaced service must be in place before
 * StartServices.
 */
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/UserArpManager.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/ServicesTest.h"
#include "Support/Screenshot.h"

#include <thread>

namespace Testing {
namespace {

using namespace GameLogic;
using Platform::AdType;
using Kind = AdEvent::Kind;

/// A mediation that does only what the test tells it to.
struct ScriptedAds : AdMediation {
    std::string Name() const override { return "Scripted"; }
    // Keeps the config before calling `started` on the kept copy, since tests later send events
    // through its listener.
    void Start(Config given) override { (config = given).started(); }
    void Load(AdType type) override { rewardedLoads += type == AdType::Reward; }
    bool IsReady(AdType) const override { return isReady; }
    // Does nothing, so a request stays open until the test reports its events.
    void Show(AdType, const std::string&) override {}
    void CreateBanner() override {}
    bool HasBanner() const override { return true; }
    void SetBannerVisible(bool visible) override { isBannerVisible = visible; }
    std::optional<int> TabletWidth() const override { return tabletWidth; }
    void ShowDebugger() override {}

    Config config;
    int rewardedLoads = 0;
    bool isReady = false;
    bool isBannerVisible = false;
    std::optional<int> tabletWidth;
};

class AdsTest : public ServicesTest {
protected:
    static AdManager& Manager() { return AdManager::Instance(); }
    static bool IsCardShown() { return static_cast<bool>(Scene::Find("PlaceholderAd")); }
    static bool IsBannerShown() { return static_cast<bool>(Scene::Find("PlaceholderBanner")); }

    void Start(std::string_view deployment = "{}") {
        WriteData("deployment.json", deployment);
        TableMgr::Init();
        GameModule::UI();
        StartServices();
    }

    // The mediation is owned by OutsideServices, so the reference holds as long as it stays there.
    ScriptedAds& StartScripted() {
        auto& ads = OutsideServices::Get().ads = std::make_unique<ScriptedAds>();
        Start();
        return static_cast<ScriptedAds&>(*ads);
    }

    AdManager::Action Note(const char* what) {
        // Captures the pointer and not a copy of the text, so `what` has to outlive the action, as
        // a string literal does.
        return [this, what] { heard.push_back(what); };
    }

    Names TakeHeard() { return std::exchange(heard, {}); }

    void AskRewarded(Owner owner = Owner::Run()) {
        Manager().ShowRewardedAdInScrew(owner, AdPlacement::LevelRevive, Note("rewarded"), Note("closed"),
                                        Note("failed"));
        Step(2);
    }

    /// Whether one was shown; it is closed again.
    bool AskInterstitial() {
        Manager().ShowInterstitialAdInScrew(Owner::Run(), AdPlacement::LevelWin, Note("closed"), Note("failed"), true);
        Step(2);
        const bool wasShown = IsCardShown();
        if (wasShown)
            Tap("Close");
        // A request has to end in exactly one of the two callbacks. This also empties `heard`,
        // which must be empty before the request for the comparison to hold.
        EXPECT_EQ(TakeHeard(), Names{wasShown ? "closed" : "failed"});
        return wasShown;
    }

    void Tap(const std::string& button) {
        PointerTest::Tap("PlaceholderAd/Canvas/Dialog/Panel/" + button);
        Step(2);
    }

    Names heard;
};

TEST_F(AdsTest, AWatchedAdRewardsOnceAndOneClosedEarlyDoesNot) {
    Start();
    AskRewarded();
    StepSeconds(2.2f);
    Screenshot("ad_running");
    Tap("Close");
    EXPECT_EQ(TakeHeard(), Names{"closed"});
    EXPECT_FALSE(IsCardShown());

    AskRewarded();
    StepSeconds(5);
    Screenshot("ad_finished");
    Tap("Finished");
    // Gives a second reward or close time to turn up before the list is compared.
    StepSeconds(1);
    EXPECT_EQ(TakeHeard(), (Names{"rewarded", "closed"}));
    // The ad closed early counts as shown too; in the events below, `ad_reward_call` is what sets
    // the watched one apart.
    EXPECT_EQ(Manager().UserAdShownCount(), 2);
    EXPECT_EQ(app.Events(), (Names{"ad_impression", "Ad_Impression_Revenue", "ad_close", "ad_impression",
                                   "Ad_Impression_Revenue", "ad_reward_call", "ad_close"}));
    EXPECT_EQ(events.Find("ad_should_show").at(0)["ad_scene_name"], "qvb_level_revive");
    EXPECT_EQ(attribution.Events(), (Names{"adrewd", "adrewd"}));
}

TEST_F(AdsTest, WithoutAnAdTheRequestFailsAndTheGameGoesOn) {
    // The flag tells whether the "no ad" toast is expected: it is with rewarded ads switched off,
    // but not where a placeholder ad fails.
    const std::pair<const char*, bool> cases[] = {{R"({"placeholderRewardedAds": false})", true},
                                                  {R"({"adProvider": "none"})", true},
                                                  {R"({"placeholderAdsFail": true})", false}};
    for (const auto& [deployment, showsToast] : cases) {
        SCOPED_TRACE(deployment);
        Restart();
        Start(deployment);
        AskRewarded();
        EXPECT_EQ(TakeHeard(), Names{"failed"});
        EXPECT_FALSE(IsCardShown());

        StepSeconds(0.4f);
        EXPECT_FALSE(UiMgr::IsLoading());
        const auto isToast = [](Ref<Platform::Text> text) {
            return text->GetText() == LocalizationSet::FormatStringByKey("comm_noad");
        };
        EXPECT_EQ(std::ranges::any_of(Scene::FindComponents<Platform::Text>(), isToast), showsToast);
    }
}

TEST_F(AdsTest, ADoubleTapAsksOnceAndCallbacksEndWithTheirOwner) {
    Start();
    Lifetime dialog;
    AskRewarded(dialog);
    // The first ad is still open, so this request fails without another `ad_should_show`.
    AskRewarded();
    EXPECT_EQ(TakeHeard(), Names{"failed"});
    EXPECT_EQ(events.Find("ad_should_show").size(), 1u);

    dialog.Cancel();
    // The ad is watched to its end, yet neither callback comes, as both belonged to the cancelled
    // dialog.
    StepSeconds(5);
    Tap("Finished");
    EXPECT_EQ(TakeHeard(), Names{});
}

TEST_F(AdsTest, InterstitialsBeginAfterLevel21AndKeepTheirInterval) {
    Start(R"({"placeholderInterstitials": true})");
    ReachLevel(21);
    EXPECT_FALSE(AskInterstitial());
    EXPECT_EQ(GameModule::Setting().GetInt(NoAdOfferTrigger::SaveShowAdKey), 1);
    ReachLevel(22);
    EXPECT_TRUE(AskInterstitial());
    // The interval is 180 seconds: after 179 the request is refused, and one second more lets it
    // through.
    WallClock::Shift(179);
    EXPECT_FALSE(AskInterstitial());
    WallClock::Shift(1);
    EXPECT_TRUE(AskInterstitial());

    WallClock::Shift(100);
    AskRewarded();
    Tap("Close");
    heard.clear();
    // The rewarded ad has restarted the interval. 200 seconds after the last interstitial, but 100
    // after that ad, is too soon; 80 more reach 180.
    WallClock::Shift(100);
    EXPECT_FALSE(AskInterstitial());
    WallClock::Shift(80);
    GameModule::Setting().SetInt(NoAdOfferTrigger::SaveShowAdKey, -1);
    EXPECT_TRUE(AskInterstitial());
    // The value -1 outlasts a shown ad and does not turn back to 1.
    EXPECT_EQ(GameModule::Setting().GetInt(NoAdOfferTrigger::SaveShowAdKey), -1);
}

TEST_F(AdsTest, ByDefaultOnlyRewardedAdsShowEvenAfterTheClockIsSetBack) {
    Start();
    SceneTransition::SetCurSelectSceneType(ESceneType::ScrewScene);
    ReachLevel(50);
    Manager().ShowBannerAdInScrew();
    EXPECT_FALSE(IsBannerShown());
    EXPECT_FALSE(AskInterstitial());

    AskRewarded();
    Tap("Close");
    // With the clock an hour back, the last ad lies in the future; a rewarded ad must not wait for
    // the clock to catch up.
    WallClock::Shift(-3600);
    AskRewarded();
    EXPECT_TRUE(IsCardShown());
}

TEST_F(AdsTest, TheBannerShowsInLevelsFrom31AndMakesWayForOtherAds) {
    Start(R"({"placeholderBanners": true})");
    // Scene and level both count: level 30 in the right scene is refused, and so is 31 in another.
    // The refusals are tried first, while no banner is up that could be mistaken for a new one.
    const auto showsAt = [](ESceneType scene, int level) {
        SceneTransition::SetCurSelectSceneType(scene);
        ReachLevel(level);
        Manager().ShowBannerAdInScrew();
        return IsBannerShown();
    };
    EXPECT_FALSE(showsAt(ESceneType::ScrewScene, 30));
    EXPECT_FALSE(showsAt(ESceneType::DressUpScene, 31));
    EXPECT_TRUE(showsAt(ESceneType::ScrewScene, 31));
    Step();
    Screenshot("ad_banner");
    AskRewarded();
    EXPECT_FALSE(IsBannerShown());
    Tap("Close");
    EXPECT_TRUE(IsBannerShown());
    EXPECT_FALSE(events.Find("ad_impression_banner").empty());
}

TEST_F(AdsTest, WideTabletsGetNoBanner) {
    ScriptedAds& ads = StartScripted();
    // The limit lies between these two widths. The wider one goes first, while the flag is still
    // false, so that a refusal can be told from a banner left visible.
    for (const int width : {1707, 1706}) {
        ads.tabletWidth = width;
        Manager().ShowBannerAd();
        EXPECT_EQ(ads.isBannerVisible, width == 1706);
    }
}

TEST_F(AdsTest, ANoAdsPlayerSeesOnlyRewardedAds) {
    // Level 50 and both switches would allow interstitials and banners, so the refusals below come
    // from the end time, 1000 seconds after the start.
    Start(R"({"placeholderInterstitials": true, "placeholderBanners": true})");
    ReachLevel(50);
    S2C_PlayerStatistics statistics;
    statistics.set_noadendtimestamp(StartTime + 1000);
    Receive(CMD_PlayerStatistics, statistics);

    Manager().ShowBannerAd();
    EXPECT_FALSE(IsBannerShown());
    EXPECT_FALSE(AskInterstitial());
    AskRewarded();
    EXPECT_TRUE(IsCardShown());
}

TEST_F(AdsTest, FailedLoadsBackOffUntilOneSucceeds) {
    ScriptedAds& ads = StartScripted();
    // Waits for the count of loads to rise, and rounds the time, since the retry falls on a step
    // and not on the exact second.
    const auto secondsToRetry = [&] {
        const double start = Time::Now();
        const int loads = ads.rewardedLoads;
        ads.config.listener({AdType::Reward, Kind::LoadFailed});
        EXPECT_TRUE(StepUntil([&] { return ads.rewardedLoads > loads; }, 100));
        return std::lround(Time::Now() - start);
    };
    // The wait doubles from 2 to 64 and stays there, within the 100 seconds that StepUntil is
    // given. A successful load sets it back to 2.
    for (const int expected : {2, 4, 8, 16, 32, 64, 64})
        EXPECT_EQ(secondsToRetry(), expected);
    ads.config.listener({AdType::Reward, Kind::Loaded});
    EXPECT_EQ(secondsToRetry(), 2);
}

TEST_F(AdsTest, CallbacksOfAnotherThreadRunOnTheMainThreadInOrder) {
    ScriptedAds& ads = StartScripted();
    ads.isReady = true;
    AskRewarded();
    std::thread([&] {
        for (const Kind kind : {Kind::Displayed, Kind::RevenuePaid, Kind::Rewarded, Kind::Rewarded, Kind::Hidden})
            ads.config.listener({AdType::Reward, kind, "Net", "Video", -1});
    }).join();
    // The thread has ended, so all its events have been sent; none may take effect before the main
    // thread steps.
    EXPECT_EQ(Manager().UserAdShownCount(), 0);
    EXPECT_EQ(app.Events(), Names{});

    Step(2);
    // Two Rewarded events give one reward.
    EXPECT_EQ(TakeHeard(), (Names{"rewarded", "closed"}));
    EXPECT_EQ(Manager().UserAdShownCount(), 1);
    // A revenue of -1 adds nothing to the player's total. `events` keeps the raw -1, while `app`
    // gets 0.
    EXPECT_EQ(UserArpManager::GetCurrentArpValue(UserArpManager::ArpType::AD), 0);
    EXPECT_EQ(events.Find("ad_impression").at(0)["value"], -1);
    EXPECT_EQ(app.Find("ad_impression").at(0)["value"], 0);
}

TEST_F(AdsTest, TheServicesStartHoweverTheConsentEndsAndOnlySuccessIsKept) {
    struct Failing : ConsentNotRequired {
        State Current() const override { return {Status::Required}; }
        // Fails in two ways: by throwing for `cmp init`, and by answering with a Failure for `cmp
        // update`.
        void Update(Done done) override {
            if (stage == "cmp init")
                throw Error("broken");
            done(FailureAt("cmp update"));
        }
        void ShowFormIfRequired(Done done) override { done(FailureAt("cmp form")); }
        std::optional<Failure> FailureAt(std::string_view here) const {
            return stage == here ? std::optional(Failure{7, "no"}) : std::nullopt;
        }

        std::string stage;
    };
    // The empty stage matches no failure, so the fourth run succeeds. The fifth would fail again
    // but makes no request, because the success is kept; five runs therefore leave four results.
    for (const char* stage : {"cmp init", "cmp update", "cmp form", "", "cmp update"}) {
        Restart();
        auto consent = std::make_unique<Failing>();
        consent->stage = stage;
        OutsideServices::Get().consent = std::move(consent);
        StartServices();
        EXPECT_TRUE(Manager().IsRewardedAdReady()) << stage;
    }

    Names results;
    for (const Json& result : events.Find("ump_result"))
        results.push_back(result["stage"].get<std::string>() + " " + result["result"].dump());
    EXPECT_EQ(results, (Names{"cmp init 0", "cmp update 0", "cmp form 0", "cmp form 1"}));
    const std::vector<Json> requests = events.Find("ump_req");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0]["first_time"], 1);
    EXPECT_EQ(requests[1]["first_time"], 0);
}

} // namespace
} // namespace Testing
