/*
 * Keeps the times of the first run and of the last update as local time text in the preferences,
 * and derives the player's lifetime in days from the first. Written and StoredTimeOrNow share one
 * format, month first, and must be changed together.
 */
#include "GameLogic/Analytics/UserLTManager.h"

#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "Platform/Storage/KeyValueStore.h"

#include <cstdio>

namespace GameLogic {
namespace {

constexpr const char* ActivateDateKey = "ActivateDate";
constexpr const char* LastUpdateDateKey = "LastUpdateDate";
constexpr const char* LastUpdateVersionKey = "LastUpdateVersion";

DateTime Now() {
    return TimeUtils::ToLocalTime(TimeUtils::NowTimeStamp());
}

void StoreNow(const char* key) {
    Preferences().SetString(key, UserLTManager::Written(Now()));
}

DateTime StoredTimeOrNow(const char* key) {
    DateTime t;
    const int fields = std::sscanf(Preferences().GetString(key).c_str(), "%2d/%2d/%4d %2d:%2d:%2d", &t.month, &t.day,
                                   &t.year, &t.hour, &t.minute, &t.second);
    // Converting to a timestamp and back exposes impossible dates: 02/30/2026 does not return
    // unchanged, so it counts as unreadable.
    const bool isInCalendar = Utils::GetDateTimeFromTimestamp(Utils::UnixTimestamp(t)) == t;
    return fields == 6 && isInCalendar ? t : Now();
}

} // namespace

std::string UserLTManager::Written(const DateTime& t) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

void UserLTManager::RecordActivateTime() {
    StoreNow(ActivateDateKey);
}

void UserLTManager::RecordInitVersion() {
    Preferences().SetString(VersionDataHelp::ActivateVersionKey, AppVersion());
}

void UserLTManager::CheckVersionTime() {
    // Later launches of the same version leave the date alone, so it stays that of the version's
    // first launch.
    if (Preferences().GetString(LastUpdateVersionKey) == AppVersion())
        return;
    StoreNow(LastUpdateDateKey);
    Preferences().SetString(LastUpdateVersionKey, AppVersion());
}

DateTime UserLTManager::ActivateTime() const {
    return StoredTimeOrNow(ActivateDateKey);
}

DateTime UserLTManager::LastUpdateDateTime() const {
    return StoredTimeOrNow(LastUpdateDateKey);
}

int UserLTManager::LT() const {
    // Counts from midnight of the first day, not from the hour. First run at 23:50, ten minutes
    // past the next midnight: 87000 seconds, divided by 86400 gives 1, plus 1 makes day 2.
    const int64_t lived = Utils::UnixTimestamp(Now()) - Utils::UnixTimestamp(ActivateTime().Date());
    return static_cast<int>(lived / TimeUtils::SecondsPerDay) + 1;
}

} // namespace GameLogic
