/*
 * Turns rows of the notification table into scheduled device notifications when the game is
 * paused, and cancels them when it resumes. On a pause, a stored index picks one row of each
 * group; CheckNotification tests it, GenerateFireTime gives it a time, and the notification centre
 * receives it. Rows with a daily window are handled one by one, while delayed rows can compete,
 * and the first to be scheduled wins. Settings carry the daily counts, the group indexes and the
 * switches that are off. `_currentLT` must be refreshed before the tests, since both they and the
 * window arithmetic read it.
 */
#include "GameLogic/Notification/NotificationManager.h"

#include "GameBase/StringUtils.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/SignIn/DaySignDataHelper.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbNotification.h"
#include "GameProto/GenConfig/TbNotificationConfig.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Services/NotificationCenter.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>
#include <re2/re2.h>

namespace GameLogic {
namespace {

using namespace DRNotificationExt;
using TimeUtils::SecondsPerDay;
using TimeUtils::SecondsPerHour;
using TimeUtils::SecondsPerMinute;
using Rows = std::vector<const DRNotification*>;

constexpr char CHANNEL_ID[] = "Quill Hollow";
constexpr char CHANNEL_NAME[] = "Quill Hollow";
constexpr char CHANNEL_DESCRIPTION[] = "Quill Hollow Notifications";
constexpr char NOTI_IGNORE_SWITCH[] = "noti_ignore_switch";

constexpr char CONDITION_DAILY_RESET[] = "daily_reset";
constexpr char CONDITION_FULL_LIVE[] = "full_live";
constexpr char CONDITION_REACH_FULL_LIVE[] = "reach_full_live";
constexpr char CONDITION_CAN_SIGNIN[] = "can_signin";
constexpr char CONDITION_ADDITION_DAY[] = "addition_day";
constexpr char CONDITION_GIFT_DISAPPEAR[] = "gift_disappear";
constexpr char CONDITION_FREE_SHOP[] = "free_shop";
constexpr char CONDITION_FREE_SPIN[] = "free_spin";

// CheckNotification also uses this as the value for no gift, which then fails its less-than test:
// 1799 seconds left pass, 1800 do not.
constexpr int GiftWarningSeconds = 1800;

std::string DateKey(int notificationId) {
    return fmt::format("LOCAL_NOTI_{}_DATE", notificationId);
}

std::string TimesKey(int notificationId) {
    return fmt::format("LOCAL_NOTI_{}_TIMES", notificationId);
}

/// The braces are part of the stored key.
std::string IndexKey(int notificationId) {
    return "LOCAL_NOTI_{0}_INDEX" + std::to_string(notificationId);
}

void Increment(const std::string& key) {
    Settings().SetInt(key, Settings().GetInt(key) + 1);
}

constexpr int SecondOfDay(int hour, int minute, int second = 0) {
    return hour * SecondsPerHour + minute * SecondsPerMinute + second;
}

int LocalSecondOfDay(int64_t time) {
    const DateTime local = TimeUtils::ToLocalTime(time);
    return SecondOfDay(local.hour, local.minute, local.second);
}

/// Groups and their rows keep their order.
std::vector<Rows> GroupBy(const Rows& rows, int (*keyOf)(const DRNotification&)) {
    std::vector<Rows> groups;
    for (const DRNotification* row : rows) {
        // A group gets its first row in the same step that creates it, so `its[0]` exists and its
        // key stands for the group.
        const auto group = std::ranges::find_if(groups, [&](const Rows& its) { return keyOf(*its[0]) == keyOf(*row); });
        (group == groups.end() ? groups.emplace_back() : *group).push_back(row);
    }
    return groups;
}

/// The row in use of each group.
Rows CurrentRows() {
    Rows all;
    for (const DRNotification& row : TableMgr::Table().TbNotification().DataList())
        all.push_back(&row);
    Rows current;
    for (const Rows& group : GroupBy(all, [](const DRNotification& row) { return row.NotificationId; })) {
        // OnReceiveData raises the stored index without wrapping it, so that is done here: with 3
        // rows an index of 4 gives 4 % 3 = 1, the second row. The index thus stays in range when
        // the table gains or loses rows.
        const auto index = static_cast<std::size_t>(Settings().GetInt(IndexKey(group[0]->NotificationId)));
        current.push_back(group[index % group.size()]);
    }
    return current;
}

/// Of the welcome gift or else the travel pack, while one is on show.
std::optional<int64_t> GiftSecondsLeft() {
    if (GameFuncMgr::IsCanEnterFunction(EGameFuncType::GiftNewPlayer))
        return GiftDataHelper::GetGiftNewPlayerRemainSecond();
    if (GameFuncMgr::IsCanEnterFunction(EGameFuncType::GiftTravelPack))
        return GiftDataHelper::GetGiftTravelPackRemainSecond();
    return std::nullopt;
}

/// Starts a new count on a new day.
bool IsUnderDailyLimit(const DRNotification& row) {
    const std::string now = Utils::UTC0ToLocalTimeFormat(TimeUtils::NowTimeStamp());
    const std::string today = now.substr(0, now.find(' '));
    // The stored stamp holds date and time, so only its beginning is compared with today's date.
    // The count is raised by OnReceiveData, not by scheduling.
    if (Settings().GetString(DateKey(row.NotificationId)).starts_with(today))
        return Settings().GetInt(TimesKey(row.NotificationId)) < row.LimitPerDay;
    Settings().SetString(DateKey(row.NotificationId), now);
    Settings().SetInt(TimesKey(row.NotificationId), 0);
    return true;
}

int64_t TimeAfterDelay(const DRNotification& row) {
    const int64_t now = TimeUtils::NowTimeStamp();
    // A lower bound in seconds, from a value in minutes. With a ConditionValue of 30 and a
    // GetFullLiveSpan of 1200, the larger 1800 is used.
    const int64_t least = int64_t{row.ConditionValue} * SecondsPerMinute;
    if (row.Condition == CONDITION_REACH_FULL_LIVE)
        return NotificationManager::AdjustToEnableTime(now +
                                                       std::max<int64_t>(TableConfigHelper::GetFullLiveSpan(), least));
    if (row.Condition == CONDITION_GIFT_DISAPPEAR)
        return now + std::max(GiftSecondsLeft().value_or(-1), least);
    if (row.Condition == CONDITION_DAILY_RESET)
        return now + Utils::GetTodayRemainingSeconds();
    return now + int64_t{GetDelayMinutes(row)} * SecondsPerMinute;
}

std::string Localize(const std::string& key) {
    // An empty key is returned without a lookup, so a row may leave its title or body out.
    return key.empty() ? key : LocalizationSet::FormatStringByKey(key);
}

} // namespace

// Window values are clock times written as one number, hour times 100 plus minute: 930 gives hour
// 9 here and minute 30 in GetStartMinute.
int DRNotificationExt::GetStartHour(const DRNotification& row) {
    return row.ScheduleType == DailyWindow ? row.ScheduleValue1 / 100 : 0;
}

int DRNotificationExt::GetStartMinute(const DRNotification& row) {
    return row.ScheduleType == DailyWindow ? row.ScheduleValue1 % 100 : 0;
}

int DRNotificationExt::GetEndHour(const DRNotification& row) {
    return row.ScheduleType == DailyWindow ? row.ScheduleValue2 / 100 : 0;
}

int DRNotificationExt::GetEndMinute(const DRNotification& row) {
    return row.ScheduleType == DailyWindow ? row.ScheduleValue2 % 100 : 0;
}

int DRNotificationExt::GetDelayMinutes(const DRNotification& row) {
    return row.ScheduleType == AfterDelay ? row.ScheduleValue1 : 0;
}

int DRNotificationExt::GetPriority(const DRNotification& row) {
    return row.ScheduleType == AfterDelay ? row.ScheduleValue2 : 0;
}

std::string DRNotificationExt::TitleLocalize(const DRNotification& row) {
    return Localize(row.Title);
}

std::string DRNotificationExt::BodyLocalize(const DRNotification& row) {
    return Localize(row.Body);
}

bool DRNotificationExt::IsStrHavePlaceholders(std::string_view text) {
    // Looks for a number in braces anywhere in the text: {0} matches, {} and {name} do not.
    return RE2::PartialMatch(text, R"(\{\d+\})");
}

// Opens scheduling only. CleanNotification asks TableMgr::IsInit instead, so reminders from an
// earlier run can be cancelled before this is called.
void NotificationManager::SetDataReady() {
    Instance()._dataIsReady = true;
}

void NotificationManager::InitPermission() {
    try {
        // A standard exception from the request is logged and goes no further, so the caller
        // carries on without permission.
        NotificationCenter::Get().RequestPermission();
    } catch (const std::exception& error) {
        Log::Info("No permission for notifications: {}", error.what());
    }
}

bool NotificationManager::IsOpenNotification() {
    const std::string skipped = RemoteConfigManager::Instance().GetNotificationSkipOS();
    const std::string system = DeviceInfo::OperatingSystem();
    return std::ranges::none_of(Split(skipped, ','), [&](std::string_view entry) {
        // An entry excludes each system whose name contains it. Empty entries must be skipped,
        // because `find` succeeds on an empty string and a stray comma would turn notifications
        // off everywhere.
        return !entry.empty() && system.find(entry) != std::string::npos;
    });
}

void NotificationManager::OnApplicationPause(bool paused) {
    if (paused)
        SendNotification();
    else
        CleanNotification();
}

void NotificationManager::SendNotification() {
    if (!_dataIsReady || !IsOpenNotification())
        return;
    _currentLT = UserLTManager::Instance().LT();
    NotificationCenter::Get().RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION});

    const std::set<int> ignored = GetNotificationIgnoreId();
    Rows delayed;
    for (const DRNotification* row : CurrentRows()) {
        if (ignored.contains(row->NotificationId))
            continue;
        if (row->ScheduleType == DailyWindow)
            SendNotification(*row);
        else if (row->ScheduleType == AfterDelay)
            delayed.push_back(row);
    }

    const auto bucketOf = [](const DRNotification& row) { return GetDelayMinutes(row) + row.NotificationId; };
    for (Rows& rivals : GroupBy(delayed, bucketOf)) {
        // Greater priority goes first, and equal ones keep their order because the sort is stable.
        // A row that fails its tests leaves the place to the next.
        std::ranges::stable_sort(rivals, std::greater(), [](const DRNotification* row) { return GetPriority(*row); });
        for (const DRNotification* row : rivals) {
            if (SendNotification(*row))
                break;
        }
    }
    Settings().Save(); // The game may never come back from the background.
}

bool NotificationManager::SendNotification(const DRNotification& row) {
    if (!CheckNotification(row))
        return false;
    const std::optional<int64_t> fireTime = GenerateFireTime(row);
    // Empty for a window that is not valid or an unknown schedule type. The log names the row by
    // its own id, since its group shares the NotificationId.
    if (!fireTime) {
        Log::Warning("Notification row {} has no valid time", row.Id);
        return false;
    }
    SendNotification(*fireTime, TitleLocalize(row), BodyLocalize(row), row.NotificationId, row.Land);
    return true;
}

void NotificationManager::SendNotification(int64_t fireTime, std::string title, std::string text, int id,
                                           std::string land) {
    const NotificationLandData data{.id = id, .land = std::move(land)};
    // Travels with the notification as its intent data. `dump` throws if `land` is not valid
    // UTF-8.
    const nlohmann::ordered_json json{{"noti_type", data.noti_type}, {"id", data.id}, {"land", data.land}};
    Log::Info("Notification {} fires at {}", id, Utils::UTC0ToLocalTimeFormat(fireTime));
    NotificationCenter::Get().Send({.id = id,
                                    .channelId = CHANNEL_ID,
                                    .title = std::move(title),
                                    .text = std::move(text),
                                    .fireTime = fireTime,
                                    .autoCancel = true,
                                    .intentData = json.dump()});
}

void NotificationManager::CleanNotification() {
    if (!TableMgr::IsInit() || !IsOpenNotification())
        return;
    // One row of each group is enough, since cancelling goes by the NotificationId that the group
    // shares, even if the group has moved on to another row since. Switched-off ids are included,
    // which SaveNotificationIgnoreSwitch relies on.
    for (const DRNotification* row : CurrentRows())
        CleanNotification(row->NotificationId);
}

void NotificationManager::CleanNotification(int notificationId) {
    if (NotificationCenter::Get().Status(notificationId) == NotificationStatus::Unknown)
        return;
    NotificationCenter::Get().Cancel(notificationId);
    Log::Info("Notification {} is cancelled", notificationId);
}

bool NotificationManager::CheckNotification(const DRNotification& row) const {
    // For a window row LtLimit is the day on which it fires, for a delayed row the last day on
    // which it may be scheduled; 0 sets no limit. With 3, day 4 fails and day 2 passes.
    if (row.LtLimit != 0 && row.LtLimit < _currentLT)
        return false;
    // On its own day, a row whose window has ended has no minute left to draw. With an end of
    // 21:00, TimeInWindow at 21:05 would start from minute 1266, past the end at 1260.
    if (row.ScheduleType == DailyWindow && row.LtLimit == _currentLT &&
        LocalSecondOfDay(TimeUtils::NowTimeStamp()) >= SecondOfDay(GetEndHour(row), GetEndMinute(row)))
        return false;
    // This test can write to the settings although the method is const: on a new day it stores the
    // date and zeroes the count. A LimitPerDay of 0 means no limit.
    if (row.LimitPerDay > 0 && !IsUnderDailyLimit(row))
        return false;

    if (row.Condition == CONDITION_FULL_LIVE) {
        const std::optional<int64_t> fireTime = GenerateFireTime(row);
        return fireTime && TableConfigHelper::CheckIfFullLive(*fireTime);
    }
    if (row.Condition == CONDITION_CAN_SIGNIN)
        return DaySignDataHelper::IsNeedShowRedPoint();
    if (row.Condition == CONDITION_FREE_SHOP)
        return StoreDataHelper::IsNeedTriggerNotification();
    if (row.Condition == CONDITION_FREE_SPIN) {
        const auto spins = GameData::Instance().GetLuckySpinInfo();
        return spins && spins->usediamondcount() + spins->useadcount() == 0;
    }
    if (row.Condition == CONDITION_GIFT_DISAPPEAR)
        return GiftSecondsLeft().value_or(GiftWarningSeconds) < GiftWarningSeconds;
    return true;
}

std::optional<int64_t> NotificationManager::GenerateFireTime(const DRNotification& row) const {
    if (row.ScheduleType == DailyWindow)
        return TimeInWindow(row);
    if (row.ScheduleType == AfterDelay)
        return TimeAfterDelay(row);
    return std::nullopt;
}

std::optional<int64_t> NotificationManager::TimeInWindow(const DRNotification& row) const {
    const int start = SecondOfDay(GetStartHour(row), GetStartMinute(row));
    const int end = SecondOfDay(GetEndHour(row), GetEndMinute(row));
    // A window must lie within one day: 2200 to 100 is refused, and so is an end of 2400. Equal
    // start and end are accepted.
    if (start < 0 || start > end || end >= SecondsPerDay)
        return std::nullopt;

    const int64_t now = TimeUtils::NowTimeStamp();
    const int second = LocalSecondOfDay(now);
    // True when the row fires today and its window is already running. A row with a later day
    // keeps its whole window, whatever the time is now.
    const bool hasBegun = second > start && (row.LtLimit == 0 ? second <= end : row.LtLimit == _currentLT);
    // Once the window has begun, the next full minute is the earliest choice, so that the time
    // drawn is not already past. From 1900 to 2100 at 19:10:20, 69020 / 60 + 1 gives 1151, which
    // is 19:11; before the start it is 1140.
    const int firstMinute = hasBegun ? second / SecondsPerMinute + 1 : start / SecondsPerMinute;
    const int minute = Random::Shared().Range(firstMinute, end / SecondsPerMinute + 1);

    // Tomorrow if today's window is over. A fixed day takes precedence: 5 on day 3 gives 2 days.
    // It cannot go negative here, because CheckNotification has already turned past days away.
    int64_t days = second > end ? 1 : 0;
    if (row.LtLimit != 0)
        days = row.LtLimit - _currentLT;
    else if (row.Condition == CONDITION_ADDITION_DAY)
        days = row.ConditionValue;

    // Counted on the calendar, so that a change to summer time does not shift the window.
    const int64_t midnight = Utils::UnixTimestamp(TimeUtils::ToLocalTime(now).Date());
    return TimeUtils::FromLocalTime(
        Utils::GetDateTimeFromTimestamp(midnight + days * SecondsPerDay + minute * SecondsPerMinute));
}

int64_t NotificationManager::AdjustToEnableTime(int64_t time) {
    const int second = LocalSecondOfDay(time);
    for (const int end : {SecondOfDay(10, 30), SecondOfDay(22, 30)}) {
        // Both bounds are exclusive: 10:00 is moved by 1800 seconds to 10:30, while 09:30 exactly
        // stays.
        if (second > end - SecondsPerHour && second < end)
            return time + end - second;
    }
    return time;
}

std::set<int> NotificationManager::GetNotificationIgnoreSwitchId() {
    const std::string stored = Settings().GetString(NOTI_IGNORE_SWITCH);
    std::set<int> ids;
    for (const std::string_view entry : Split(stored, ';')) {
        if (const std::optional<int> id = StringUtils::ParseInt(entry))
            ids.insert(*id);
    }
    return ids;
}

void NotificationManager::SaveNotificationIgnoreSwitch(const std::set<int>& configIds) {
    Settings().SetString(NOTI_IGNORE_SWITCH, fmt::format("{}", fmt::join(configIds, ";")));
    Settings().SaveSoon();
    // Cancels what is already scheduled, so that a switch takes effect at once; the next pause
    // schedules again under the new set.
    CleanNotification();
}

std::set<int> NotificationManager::GetNotificationIgnoreId() {
    std::set<int> ids;
    for (const int configId : GetNotificationIgnoreSwitchId()) {
        // A stored switch that the table no longer has is passed over. A notification id under
        // several switches is ignored as soon as one of them is off.
        if (const DRNotificationConfig* config = TableMgr::Table().TbNotificationConfig().GetOrDefault(configId))
            ids.insert(config->NotificationIds.begin(), config->NotificationIds.end());
    }
    return ids;
}

void NotificationManager::OnReceiveData(const NotificationLandData& data) {
    const DRNotification* row = TableMgr::Table().TbNotification().FindFirst(
        [&](const DRNotification& candidate) { return candidate.NotificationId == data.id; });
    if (!row)
        return;
    if (row->LimitPerDay > 0)
        Increment(TimesKey(data.id));
    // With 3 rows and an index of 2 the stored value becomes 3, which CurrentRows wraps to the
    // first row.
    Increment(IndexKey(data.id));
}

void NotificationManager::OnLandPage(const NotificationLandData& data) {
    NotificationCenter::Get().RecordOpened(data.id);
}

} // namespace GameLogic
