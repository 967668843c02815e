/*
 * Writes a table of reminders, sets the clock, sends the game to the background and reads from the
 * notification centre's file what is waiting there. UseRows() restarts the game so that the new
 * table is read, and the clock is set after it. Leave() first brings the game to the foreground,
 * which takes back earlier reminders, so its result shows the latest schedule alone.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/Notification/NotificationManager.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Services/NotificationCenter.h"
#include "Support/TestEngine.h"

#include <nlohmann/json.hpp>

namespace GameLogic {
namespace {

using nlohmann::json;

constexpr int Hour = 3600;
constexpr int Day = 24 * Hour;

/// The game was first run at noon on day 1; times count from that day's midnight.
class NotificationTest : public Testing::EngineTest {
protected:
    static constexpr int64_t Midnight = StartTime - 12 * Hour;

    NotificationTest() { UserLTManager::Instance().RecordActivateTime(); }

    /// Each row names only what differs from a plain reminder, id 1, after an hour.
    void UseRows(const std::string& rows) {
        json table = json::array();
        // The brackets turn the bare list of rows into an array, so "{}" stands for one plain
        // reminder.
        for (const json& changes : json::parse("[" + rows + "]")) {
            table.push_back(json::parse(R"({"NotificationId": 1, "Title": "reminder/lives_title", "Body": "",
                "LtLimit": 0, "ScheduleType": 2, "ScheduleValue1": 60, "ScheduleValue2": 0, "Land": "main",
                "Condition": "", "ConditionValue": 0, "LimitPerDay": 0, "Loop": false})"));
            // The size already includes the new row, so ids count from 1. The row's own changes
            // come last and win over the defaults.
            table.back()["Id"] = table.size();
            table.back().update(changes);
        }
        WriteAsset("Configs/ConfigsV1_merge_tbnotification.json", table.dump());
        Restart();
        TableMgr::Init();
        NotificationManager::SetDataReady();
    }

    // Shift() moves the clock by an amount, so the distance from the present time is passed;
    // repeated calls therefore do not add up.
    static void SetClock(int64_t time) { WallClock::Shift(Midnight + time - WallClock::UnixSeconds()); }

    /// What waits in the centre, by id, after going to the background anew.
    json Leave() {
        engine->SetPaused(false);
        engine->SetPaused(true);
        const auto file = dataFolder.Path() / "notifications.json";
        // No file means that nothing was ever scheduled; an empty object lets callers ask for ids
        // all the same.
        return exists(file) ? json::parse(ReadFile(file))["notifications"] : json::object();
    }
};

TEST_F(NotificationTest, ReturningTakesBackWhatLeavingScheduled) {
    NotificationManager::Instance();
    EXPECT_TRUE(Leave().empty()) << "before the data is ready";

    UseRows("{}");
    const json sent = Leave()["1"];
    EXPECT_EQ(sent["title"], "Lives are full!");
    EXPECT_EQ(sent["channel"], "Quill Hollow");
    EXPECT_EQ(sent["data"], R"({"noti_type":"local","id":1,"land":"main"})");

    Restart();
    EXPECT_EQ(NotificationCenter::Get().Status(1), NotificationStatus::Scheduled);
    // Left at noon with a delay of one hour, the reminder was due at 13:00, so at 14:00 it has
    // been delivered.
    SetClock(14 * Hour);
    EXPECT_EQ(NotificationCenter::Get().Status(1), NotificationStatus::Delivered);
    TableMgr::Init();
    NotificationManager::Instance();
    engine->SetPaused(true);
    engine->SetPaused(false);
    // Coming back clears the reminder although it was already delivered, and although an earlier
    // run had scheduled it.
    EXPECT_EQ(NotificationCenter::Get().Status(1), NotificationStatus::Unknown);
}

TEST_F(NotificationTest, FireTimes) {
    // Read as 10:00 to 12:00. The cases near its end show a lead of 30 seconds: 150 seconds before
    // noon the earliest time is 120 before, and 30 before noon leaves noon itself. Later than
    // that, the window of the next day is used, unless LtLimit forbids it: with 3, the third day
    // is the last.
    const std::string window = R"({"ScheduleType": 1, "ScheduleValue1": 1000, "ScheduleValue2": 1200)";
    // The reminder falls on the next half past that is at least an hour away: 8:30:00 gives 9:30,
    // one second later gives 10:30, and 21:00 gives 22:30.
    const std::string lives = R"({"Condition": "reach_full_live", "ConditionValue": 60})";
    constexpr int Never = -1;
    const struct {
        std::string row;
        int now, earliest, latest = earliest;
    } cases[] = {
        {window + "}", 8 * Hour, 10 * Hour, 12 * Hour},
        {window + "}", 12 * Hour - 150, 12 * Hour - 120, 12 * Hour},
        {window + "}", 13 * Hour, Day + 10 * Hour, Day + 12 * Hour},
        {window + R"(, "LtLimit": 3})", Day + 13 * Hour, 2 * Day + 10 * Hour, 2 * Day + 12 * Hour},
        {window + R"(, "LtLimit": 3})", 2 * Day + 12 * Hour - 30, 2 * Day + 12 * Hour},
        {window + R"(, "LtLimit": 3})", 2 * Day + 12 * Hour, Never},
        {window + R"(, "LtLimit": 3})", 3 * Day + 8 * Hour, Never},
        {window + R"(, "Condition": "addition_day", "ConditionValue": 3})", 13 * Hour, 3 * Day + 10 * Hour,
         3 * Day + 12 * Hour},
        {R"({"ScheduleType": 1, "ScheduleValue1": 2400, "ScheduleValue2": 2500})", 8 * Hour, Never},
        {R"({"ScheduleType": 3})", 8 * Hour, Never},
        {R"({"Condition": "can_signin"})", 8 * Hour, Never},
        {R"({"Condition": "daily_reset"})", 8 * Hour, Day - 1, Day},
        {"{}", 9 * Hour, 10 * Hour},
        {lives, 8 * Hour + 1800, 9 * Hour + 1800},
        {lives, 8 * Hour + 1801, 10 * Hour + 1800},
        {lives, 21 * Hour, 22 * Hour + 1800},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", test.row, test.now));
        UseRows(test.row);
        SetClock(test.now);
        NotificationManager::Instance().CleanNotification();
        // Within a window the time may differ with each schedule, so several are tried; a fixed
        // time needs one.
        for (int draw = 0; draw < (test.earliest == test.latest ? 1 : 4); ++draw) {
            // A missing reminder reads as one second before midnight and so comes out as Never,
            // which lets the same two checks cover it.
            const int64_t time = Leave().value("/1/fireTime"_json_pointer, Midnight + Never) - Midnight;
            EXPECT_GE(time, test.earliest);
            EXPECT_LE(time, test.latest);
        }
    }
}

TEST_F(NotificationTest, OfRivalsOnlyTheBestThatPassesIsSent) {
    // ScheduleValue2 ranks the three. Row 3 ranks highest but its condition does not pass, so row
    // 2 goes out and row 1 is held back.
    UseRows(R"({"NotificationId": 1, "ScheduleValue1": 60, "ScheduleValue2": 1},
               {"NotificationId": 2, "ScheduleValue1": 59, "ScheduleValue2": 2},
               {"NotificationId": 3, "ScheduleValue1": 58, "ScheduleValue2": 3, "Condition": "free_spin"})");
    EXPECT_EQ(Leave().size(), 1u);
    EXPECT_TRUE(Leave().contains("2"));

    // With 2 switched off, 1 moves up; 99 is in no row and must change nothing. The empty list
    // below brings 2 back, so each call replaces the list before it.
    NotificationManager::Instance().SaveNotificationIgnoreSwitch({2, 99});
    EXPECT_TRUE(Leave().contains("1"));
    NotificationManager::Instance().SaveNotificationIgnoreSwitch({});
    EXPECT_TRUE(Leave().contains("2"));
}

TEST_F(NotificationTest, ADeliveryCountsForTheDayAndMovesItsGroupOn) {
    // Both rows share id 1 and form a group, of which one is sent at a time.
    UseRows(R"({"LimitPerDay": 1}, {"LimitPerDay": 1, "Title": "reminder/sign_title"})");
    EXPECT_EQ(Leave()["1"]["title"], "Lives are full!");
    NotificationManager::OnReceiveData({.id = 1});
    // The delivery uses up the day for the whole group, the second row included. After midnight it
    // is that row's turn.
    EXPECT_TRUE(Leave().empty());
    SetClock(Day);
    EXPECT_EQ(Leave()["1"]["title"], "A gift is waiting");
}

TEST_F(NotificationTest, AnExcludedSystemGetsNone) {
    // An unknown name and an empty entry stand before this platform's name, so the search has to
    // go on past both.
    WriteFileAtomically(dataFolder.Path() / "remote_config.json",
                        json{{"notification_skip_os", "Other,," + DeviceInfo::PlatformName()}}.dump());
    UseRows("{}");
    // The list takes effect once the configuration is fetched, so leaving has to wait for that.
    ASSERT_TRUE(StepUntil([] { return RemoteConfigManager::Instance().RemoteConfigFetchFinished(); }));
    EXPECT_TRUE(Leave().empty());
}

} // namespace
} // namespace GameLogic
