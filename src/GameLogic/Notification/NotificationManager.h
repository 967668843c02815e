#pragma once

#include "GameBase/SceneSingleton.h"

#include <optional>
#include <set>

namespace GameConfig {
struct DRNotification;
}

namespace GameLogic {

/// What a notification carries, and what comes back when it is tapped.
struct NotificationLandData {
    std::string noti_type = "local";
    int id = 0;
    std::string land;
};

/// A row's two schedule values mean different things by its type. What does not apply to the type is 0.
namespace DRNotificationExt {

inline constexpr int DailyWindow = 1;
inline constexpr int AfterDelay = 2;

int GetStartHour(const DRNotification& row);
int GetStartMinute(const DRNotification& row);
int GetEndHour(const DRNotification& row);
int GetEndMinute(const DRNotification& row);
int GetDelayMinutes(const DRNotification& row);
int GetPriority(const DRNotification& row);

std::string TitleLocalize(const DRNotification& row);
std::string BodyLocalize(const DRNotification& row);
bool IsStrHavePlaceholders(std::string_view text);

} // namespace DRNotificationExt

/// Schedules the reminders of the notification table when the game goes to the background, and takes them back when
/// it returns. Rows that share a `NotificationId` are a group, of which one is used at a time. Times are Unix seconds
/// of the device's clock; windows and days are those of its time zone.
class NotificationManager : public SceneSingleton<NotificationManager> {
public:
    /// Nothing is scheduled before this.
    static void SetDataReady();
    static void InitPermission();
    /// False on an operating system that the remote values exclude.
    static bool IsOpenNotification();

    void SendNotification();
    /// False when the row's tests fail or it has no fire time.
    bool SendNotification(const DRNotification& row);
    static void SendNotification(int64_t fireTime, std::string title, std::string text, int id, std::string land);
    void CleanNotification();
    static void CleanNotification(int notificationId);

    /// The switches that are off: ids of `TbNotificationConfig`.
    static std::set<int> GetNotificationIgnoreSwitchId();
    void SaveNotificationIgnoreSwitch(const std::set<int>& configIds);
    /// The notification ids under those switches.
    static std::set<int> GetNotificationIgnoreId();

    /// For a host whose notifications can be tapped: the first counts a delivery and moves its group on to the next
    /// row, the second tells the centre.
    static void OnReceiveData(const NotificationLandData& data);
    static void OnLandPage(const NotificationLandData& data);

    /// Moves a time out of the hours from 09:30 to 10:30 and from 21:30 to 22:30, to their end.
    static int64_t AdjustToEnableTime(int64_t time);

private:
    void OnApplicationPause(bool paused) override;

    bool CheckNotification(const DRNotification& row) const;
    std::optional<int64_t> GenerateFireTime(const DRNotification& row) const;
    std::optional<int64_t> TimeInWindow(const DRNotification& row) const;

    bool _dataIsReady = false;
    /// The player's lifetime day, as of the last scheduling.
    int _currentLT = 1;
};

} // namespace GameLogic
