/*
 * Tests what reaches the analytics services when the game records something. The fixture reads
 * back what each of them wrote as `events`, `app` and `attribution`, so a test can show that a
 * filter holds back one and spares the others. Remote config, tables and settings are written
 * first, and a StartServices or Restart follows where they have to be read anew. The later tests
 * turn to the remote config itself: what it answers before a fetch, after one, in the next run,
 * and with a broken file or service.
 */
#include "GameLogic/Analytics/AttributionManager.h"
#include "GameLogic/Analytics/UserArpManager.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/Analytics/UserOnlineTicker.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/GameLogic/ServicesTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace GameLogic;
using namespace VemtRecord;
using testing::HasSubstr;
using UserArpManager::ArpType;

using AnalyticsTest = ServicesTest;

TEST_F(AnalyticsTest, EarlyEventsWaitAndKeepTheirOrder) {
    Record_AccountLoginClick("mail");
    Record_CosPullArchieve(true, "");
    EXPECT_EQ(events.Events(), Names{});
    EXPECT_EQ(app.Events(), Names{});

    StartServices();
    VemtRecord::Init();
    Record_time_unreliable("late");
    const Names expected{"account_login_click", "cos_pull_archieve", "time_unreliable"};
    EXPECT_EQ(events.Events(), expected);
    EXPECT_EQ(app.Events(), expected);
    // A bool goes out as the text "True".
    EXPECT_EQ(app.Find("cos_pull_archieve").at(0).dump(), R"({"result":"True","msg":""})");
}

TEST_F(AnalyticsTest, ALevelIsRecordedWithItsCountersAndMilestone) {
    StartServices();
    // The counters from 1 to 14 all differ, so two of them swapped would show up in the
    // comparison.
    LevelRecord level{35, 2, 135, 61, {1, 2, 3, 4}, 5, 6, 7, 8, 9, {10, 11, 12, 13}, 14};
    Record_level_end("success", level);
    Record_level_success(level);
    // Level 35 brings a milestone event, 36 brings none.
    level.level = 36;
    Record_level_success(level);

    EXPECT_EQ(app.Events(), (Names{"level_end", "level_success", "gamelevel_35", "level_success"}));
    Json expected = Json::parse(R"({"start_state":"success","current_level":35,"win_steak":2,"level_config":135,
        "time_spend":61,"hummer":1,"clean":2,"box":3,"coil":4,"revive_cnt":5,"refresh_cnt":6,"screw_cnt":7,
        "screw_layer_cnt":8,"ad_revive_cnt":9,"ad_buy_hummer":10,"ad_buy_clean":11,"ad_buy_box":12,"ad_buy_coil":13,
        "first_fail_progress":14})");
    EXPECT_EQ(events.Find("level_end").at(0), expected);
    // The success event carries the same fields except these three.
    for (const char* key : {"start_state", "screw_cnt", "screw_layer_cnt"})
        expected.erase(key);
    EXPECT_EQ(events.Find("level_success").at(0), expected);
}

TEST_F(AnalyticsTest, RepeatsAreFiltered) {
    StartServices();
    Record_launch_err("socket", "1");
    StepSeconds(0.5f);
    Record_launch_err("socket", "dropped");
    // The same kind is dropped after 0.5 seconds and recorded again 1.1 seconds after the first.
    // The kind "login" is not held up by "socket".
    StepSeconds(0.6f);
    Record_launch_err("socket", "2");
    Record_launch_err("login", "3");
    EXPECT_EQ(events.Find("launch_error").size(), 3u);

    for (const int count : {1000, 1000, 1500, 1500, 2000, 2000}) {
        Record_localserver_log_batch_large_id(count);
        Record_home_show();
    }
    EXPECT_EQ(events.Find("localserver_log_batch_large_id").size(), 4u);
    EXPECT_EQ(events.Find("home_show").size(), 1u);
}

TEST_F(AnalyticsTest, OnlyPagesAreRecordedAsShown) {
    StartServices();
    // An alert opens through the same event but is not a page.
    GameEvent::Send(Events::UGUIFormOpen, EUIFormType::UIAlert);
    GameEvent::Send(Events::UGUIFormOpen, EUIFormType::UIStore);
    const Json expected{{"page_name", "UIStore"}};
    EXPECT_EQ(events.Find("page_show"), std::vector<Json>(1, expected));
}

TEST_F(AnalyticsTest, TheVersionFilterSparesNewerInstallsAndOtherServices) {
    WriteData("remote_config.json", R"({"ta_switch_version": {"version": "1.3.6", "events": "login, level_exit"}})");
    StartServices();
    // An install that began with 1.3.6, the configured version itself, still loses `level_exit`;
    // one from 1.3.7 keeps it. `show_play` is not on the list and passes both times.
    for (const char* firstVersion : {"1.3.6", "1.3.7"}) {
        Preferences().SetString(VersionDataHelp::ActivateVersionKey, firstVersion);
        Record_level_exit({});
        Record_show_play();
    }
    EXPECT_EQ(events.Events(), (Names{"show_play", "level_exit", "show_play"}));
    EXPECT_EQ(app.Find("level_exit").size(), 2u);
}

TEST_F(AnalyticsTest, TheCountryLimitHoldsBackOnlyTheEventAnalytics) {
    WriteData("remote_config.json", R"({"thinking_data_country_limit_android": 1})");
    StartServices();
    // The list leaves out the current region, so level 5 is kept from `events`. Once the region is
    // appended, level 10 gets through.
    Settings().SetString(Constant::Setting::WhiteCountryStr, "QQ");
    Record_GameLevelEvent(5);
    Settings().SetString(Constant::Setting::WhiteCountryStr, "QQ," + Utils::GetCurrentRegionName());
    Record_GameLevelEvent(10);
    EXPECT_EQ(events.Events(), Names{"gamelevel_10"});
    EXPECT_EQ(app.Events(), (Names{"gamelevel_5", "gamelevel_10"}));
    EXPECT_EQ(attribution.Events(), (Names{"lvl005", "lvl010"}));
}

TEST_F(AnalyticsTest, AttributionTakesTheFirstRowWhoseConditionHolds) {
    // Rows are tried in order. The blank key of the second makes it fit any parameters, so it
    // takes what the first refuses.
    WriteAsset("Data/cmn_adjust_record_cfg.json", R"({"config": [
        {"originalEvent": "won", "adjustEvent": "seven", "conditionKey": "K", "conditionValue": "7"},
        {"originalEvent": "won", "adjustEvent": "any", "conditionKey": " ", "conditionValue": "7"}]})");
    Restart();
    Record("won", {{"K", "7"}}, false, true);
    // The number 7 is not the text "7", so the first row does not hold and the second is used.
    Record("won", {{"K", 7}}, false, true);
    Record("won", {}, false, true);
    // The last argument keeps this call from attribution; "lost" below allows it but has no row.
    Record("won", {}, false, false);
    Record("lost", {}, false, true);
    EXPECT_EQ(attribution.Events(), (Names{"seven", "any", "any"}));
}

TEST_F(AnalyticsTest, TheGuidIsWrittenOnlyAsItsHash) {
    StartServices();
    TD_UserSetOnce_UserGuid("abc");
    ThinkingDataHelper::UpdateAccountId("abc");
    AttributionManager::Instance().Login("abc");
    Record_login();

    // The SHA-256 of "abc", led by the quotes that end the key, so that each search ties the hash
    // to its field.
    const std::string hash = R"(":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")";
    EXPECT_THAT(events.Text(), HasSubstr("user_guid" + hash));
    EXPECT_THAT(events.Text(), HasSubstr("account_id" + hash));
    EXPECT_THAT(attribution.Text(), HasSubstr("ta_account_id" + hash));
    EXPECT_EQ((events.Text() + app.Text() + attribution.Text()).find(R"("abc")"), std::string::npos);
}

TEST_F(AnalyticsTest, WithoutAProviderNothingIsWritten) {
    WriteData("deployment.json", R"({"analyticsProvider": "none"})");
    StartServices();
    Record_GameLevelEvent(5);
    EXPECT_FALSE(std::filesystem::exists(dataFolder.Path() / "analytics"));
}

TEST_F(AnalyticsTest, OnlineTimeIsRecordedOnPauseAndQuit) {
    StartServices();
    UserOnlineTicker::Instance();
    StepSeconds(3.1f);
    Engine::PauseChanged()(true);
    // The 3.1 seconds before this leave no span. The 61.5 after it give 61 on the pause, and the
    // remainder comes out as 1 when Restart ends the run.
    UserOnlineTicker::Instance().Initial();
    StepSeconds(61.5f);
    Engine::PauseChanged()(true);
    StepSeconds(0.7f);
    Restart();

    const std::vector<Json> spans = events.Find("game_span");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0]["duration"], 61);
    EXPECT_EQ(spans[1]["duration"], 1);
}

TEST_F(AnalyticsTest, RevenueMilestonesFireOnceForAnInstall) {
    WriteAsset("Data/cmn_user_arp_event_cfg.json", R"({
        "arpEvents": [{"adjustEventAndroid": "ads", "targetArp": 0.021, "arpType": 1},
                      {"adjustEventAndroid": "", "targetArp": 0, "arpType": 1},
                      {"adjustEventAndroid": "iap", "targetArp": 1.0, "arpType": 2},
                      {"adjustEventAndroid": "both", "targetArp": 1.011, "arpType": 3}],
        "arpEventsDay0": [{"adjustEventAndroid": "early", "targetArp": 0.01, "arpType": 1},
                          {"adjustEventAndroid": "missed", "targetArp": 0.5, "arpType": 3}]})");
    Restart();
    UserLTManager::Instance().RecordActivateTime();
    // 0.012 passes the 0.01 of `early`, -1 is not counted, and 0.009 more makes 0.021, exactly the
    // target of `ads`. The row without an event name sends nothing, although its target is 0.
    for (const double revenue : {0.012, -1.0, 0.009})
        UserArpManager::RecordArp(ArpType::AD, revenue);
    EXPECT_EQ(Preferences().GetString("user_arp_AD"), "0.021");
    EXPECT_EQ(attribution.Events(), (Names{"early", "ads"}));

    Restart();
    WallClock::Shift(TimeUtils::SecondsPerDay);
    // Both kinds of revenue add up to 0.021 + 0.99 = 1.011, the target of `both`, which float
    // rounding must not miss. `iap` stays below its 1.0, and `missed` is passed a day too late for
    // the rows of day 0.
    UserArpManager::RecordArp(ArpType::IAP, 0.99f);
    EXPECT_EQ(Preferences().GetString("user_arp_IAP"), "0.99");
    // 19 shown ads pass the marks at 10 and 15. `ads`, sent in the earlier run, does not come
    // again.
    UserArpManager::CheckAdShownMilestones(19);
    EXPECT_EQ(attribution.Events(), (Names{"early", "ads", "both", "ads010", "ads015"}));
}

using RemoteConfigTest = ServicesTest;

RemoteConfigManager& Remote() {
    return RemoteConfigManager::Instance();
}

TEST_F(RemoteConfigTest, ValuesApplyAfterTheFetchAndSomeOutlastTheRun) {
    WriteData("remote_config.json", R"({"ad_banner_limit_level_android": 3, "has_ad_buy_booster_android": "3",
        "thinking_data_country_limit_android": 1})");
    // The file is written, but until it is fetched the built-in values answer.
    EXPECT_EQ(Remote().GetBannerLevelLimit(), 31);
    EXPECT_FALSE(Remote().HasAdBuyBooster());
    EXPECT_EQ(Remote().GetValueString("kOpenAppStore"), "");
    StartServices();
    EXPECT_EQ(Remote().GetBannerLevelLimit(), 3);
    EXPECT_EQ(Remote().GetLevelFreeToolCount(), 3);
    EXPECT_TRUE(Remote().IsAnalyticsCountryLimited());

    WriteData("remote_config.json", R"({"has_ad_buy_booster_android": 0, "thinking_data_country_limit_android": 0})");
    Restart();
    // Before the new fetch this still answers from the last run, while the tool count has fallen
    // back to 1.
    EXPECT_TRUE(Remote().HasAdBuyBooster());
    EXPECT_EQ(Remote().GetLevelFreeToolCount(), 1);
    StartServices();
    EXPECT_FALSE(Remote().HasAdBuyBooster());
    // The limit was on in the last run and stays on, although the file now fetched holds 0.
    EXPECT_TRUE(Remote().IsAnalyticsCountryLimited());
}

TEST_F(RemoteConfigTest, AMissingOrMalformedFileLeavesTheDefaults) {
    // The empty text stands for no file at all and has to come first, since the files written
    // after it would still be there. A missing file is not logged; a malformed one is.
    for (const std::string_view content : {"", "{\"ad_revive_limit_android\": 1,", "[1]"}) {
        SCOPED_TRACE(content);
        if (!content.empty())
            WriteData("remote_config.json", content);
        Restart();
        const LogCapture log;
        StartServices();
        EXPECT_TRUE(Remote().RemoteConfigFetchSuccessed());
        // True once a fetch has ended without a value, though the same question gives false before
        // a fetch.
        EXPECT_TRUE(Remote().HasAdBuyBooster());
        EXPECT_EQ(Remote().GetLevelFreeReviveCount(), 5);
        EXPECT_EQ(log.Contains("remote_config.json"), !content.empty());
    }
}

TEST_F(RemoteConfigTest, WhatIsNoNumberReadsAsZeroAndStopsNothing) {
    WriteData("remote_config.json", R"({"kSoftGuideLevel": "x", "has_ad_buy_booster_android": [],
        "thinking_data_country_limit_android": "yes", "ta_switch_version": "{", "kOpenAppStore": "1"})");
    StartServices();
    EXPECT_EQ(Remote().SoftGuideLevel(), 0);
    EXPECT_FALSE(Remote().HasAdBuyBooster());
    EXPECT_EQ(Remote().OpenAppStore(), "1");
    // The country limit reads as off and the malformed version filter holds nothing back, so the
    // event goes through.
    Record_login();
    EXPECT_EQ(events.Events(), Names{"login"});
}

TEST_F(RemoteConfigTest, AnUnavailableServiceLeavesTheFallbacksAndDropsItsEvents) {
    struct Unavailable : RemoteConfigFile {
        using RemoteConfigFile::RemoteConfigFile;
        // The text handed to `done` is the reason why the service is unavailable.
        void CheckAvailability(std::function<void(std::optional<std::string>)> done) override { done("too old"); }
    };
    OutsideServices::Get().remoteConfig = std::make_unique<Unavailable>("");
    VemtRecord::Init();
    Record_level_exit({});
    Step(5);
    Record_level_exit({});
    // Both exits reach `events`, the one recorded before the steps and the one after, while `app`
    // receives neither.
    EXPECT_EQ(events.Events().size(), 2u);
    EXPECT_EQ(app.Events(), Names{});
    // In milliseconds: three minutes.
    EXPECT_EQ(Remote().GetInterstitialIntervalTime(), 180000);
    EXPECT_FALSE(Remote().HasAdBuyBooster());
}

} // namespace
} // namespace Testing
