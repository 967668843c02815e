#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

struct NotificationChannel {
    enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    /// Unix seconds of the device's clock. A time in the past is delivered at once.
    int64_t fireTime = 0;
    /// Whether a tap removes it.
    bool autoCancel = false;
    /// Handed back to the game when it is opened by a tap.
    std::string intentData;
};

enum class NotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2 };

/// Where reminders wait to be shown while the game is not. Main thread only.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;

    /// The centre that a host has installed for this run. Without one, a centre that shows nothing and keeps its
    /// notifications in "notifications.json" in the data folder.
    static NotificationCenter& Get();
    static void Install(std::unique_ptr<NotificationCenter> center);

    virtual void RequestPermission() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;

    /// Replaces a notification of the same id.
    virtual void Send(const LocalNotification& notification) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    virtual void Cancel(int id) = 0;

    /// Notes that the player came in through this notification.
    virtual void RecordOpened(int id) = 0;
};

} // namespace Platform
