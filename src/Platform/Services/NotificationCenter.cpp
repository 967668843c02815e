/*
 * Keeps reminders in one JSON document that is read once at construction and written back whole
 * after each change. Nothing is ever shown: whether a notification counts as delivered is worked
 * out from its fire time when asked. `Get` creates this centre on first use, unless `Install` has
 * put another in its place.
 */
#include "Platform/Services/NotificationCenter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;

/// The file has three objects: "channels" and "notifications" by id, and "opened", the time of each id's last tap.
class FileNotificationCenter final : public NotificationCenter {
public:
    FileNotificationCenter() {
        // A missing file is the normal first run and leaves the three sections empty without a
        // warning.
        if (std::error_code ignored; std::filesystem::exists(_path, ignored)) {
            try {
                const Json stored = Json::parse(ReadFile(_path));
                // Walks the known sections, so anything else in the file is ignored. If one is
                // missing, `at` throws: those before it stay loaded and the rest stay empty.
                for (auto [name, section] : _file.items())
                    section.update(stored.at(name));
            } catch (const std::exception& error) {
                Log::Warning("Ignoring {}: {}", _path.string(), error.what());
            }
        }
    }

    void RequestPermission() override {}

    void RegisterChannel(const NotificationChannel& channel) override {
        _file["channels"][channel.id] = {
            {"name", channel.name}, {"description", channel.description}, {"importance", channel.importance}};
        Save();
    }

    void Send(const LocalNotification& notification) override {
        // The id as text is the key, so sending id 7 twice leaves one entry, "7", with the later
        // content.
        _file["notifications"][std::to_string(notification.id)] = {{"channel", notification.channelId},
                                                                   {"title", notification.title},
                                                                   {"text", notification.text},
                                                                   {"fireTime", notification.fireTime},
                                                                   {"autoCancel", notification.autoCancel},
                                                                   {"data", notification.intentData}};
        Save();
    }

    NotificationStatus Status(int id) const override {
        const Json::json_pointer fireTime(fmt::format("/notifications/{}/fireTime", id));
        // Also covers a cancelled notification, whose entry is gone; `at` would throw for it.
        if (!_file.contains(fireTime))
            return NotificationStatus::Unknown;
        // With a fire time of 1000, the status is Scheduled at 999 and Delivered from 1000 on.
        return _file.at(fireTime) > WallClock::UnixSeconds() ? NotificationStatus::Scheduled
                                                             : NotificationStatus::Delivered;
    }

    void Cancel(int id) override {
        // `erase` returns how many entries it removed, so an unknown id causes no write.
        if (_file["notifications"].erase(std::to_string(id)) > 0)
            Save();
    }

    void RecordOpened(int id) override {
        _file["opened"][std::to_string(id)] = WallClock::UnixSeconds();
        Save();
    }

private:
    /// A reminder that is lost is no reason to stop the game.
    void Save() const {
        // `dump` throws on text that is not UTF-8, so it belongs inside the try as well. After a
        // failure the change still stands in memory, and the next save that succeeds includes it.
        try {
            WriteFileAtomically(_path, _file.dump(2));
        } catch (const std::exception& error) {
            Log::Warning("The notifications were not recorded: {}", error.what());
        }
    }

    const std::filesystem::path _path = Engine::DataFolder() / "notifications.json";
    Json _file{{"channels", Json::object()}, {"notifications", Json::object()}, {"opened", Json::object()}};
};

PerRun<std::unique_ptr<NotificationCenter>> installed;

} // namespace

NotificationCenter& NotificationCenter::Get() {
    if (!*installed)
        *installed = std::make_unique<FileNotificationCenter>();
    return **installed;
}

// Destroys the centre held before, so a reference from an earlier `Get` must not be used
// afterwards. After a null one, `Get` creates the file centre again.
void NotificationCenter::Install(std::unique_ptr<NotificationCenter> center) {
    *installed = std::move(center);
}

} // namespace Platform
