/*
 * Turns analytics calls into lines of JSON on the device. The three providers differ only in which
 * fields they collect; each hands them to its own `JsonLines`, which adds the time and type,
 * starts a new file when the old one is full, and flushes after each line. `EventFile` also keeps
 * super properties, running timers and the foreground state in memory, and merges them into the
 * events it tracks.
 */
#include "Platform/Services/AnalyticsFiles.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace Platform::AnalyticsFiles {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* InstallRecordedKey = "analytics_install_recorded";

// The visit keeps each value's own JSON type. When a key occurs twice, the later value wins.
Json ToJson(const Properties& properties) {
    Json object = Json::object();
    for (const Property& property : properties)
        std::visit([&](const auto& value) { object[property.key] = value; }, property.value);
    return object;
}

// Opens its file at the first write. An empty path means that nothing is written, whether it was
// given so or cleared after a failure.
class JsonLines {
public:
    explicit JsonLines(fs::path path) : _path(std::move(path)) {}

    void Append(std::string_view type, const Json& fields) {
        if (_path.empty())
            return;
        Json line{{"time", WallClock::UnixMilliseconds()}, {"type", type}};
        // Merged last, so a field called "time" or "type" would replace the one set above.
        line.update(fields);
        try {
            // Error texts from outside need not be UTF-8.
            Write(line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
        } catch (const std::system_error& error) {
            // File system and stream errors both derive from `std::system_error`, so this catches
            // either. Clearing the path makes later calls return early, which keeps the warning to
            // one.
            Log::Warning("{} is not written any more: {}", _path.string(), error.what());
            _path.clear();
        }
    }

private:
    void Write(const std::string& line) {
        // Such a line would not fit even in a new file.
        if (line.size() > MaxFileBytes)
            return;
        if (!_stream.is_open())
            Open();
        // With a limit of 524288 bytes, 524200 already written and a line of 100, the sum of
        // 524300 starts a new file, whose size is then 100. A sum of exactly 524288 still fits.
        if (_size + line.size() > MaxFileBytes) {
            // Must be closed before `Open`, since opening a stream that is already open fails.
            _stream.close();
            fs::rename(_path, fs::path(_path) += ".old");
            Open();
        }
        _stream << line << std::flush;
        _size += line.size();
    }

    void Open() {
        fs::create_directories(_path.parent_path());
        // Set before opening, so that a failure to open throws and reaches `Append`.
        _stream.exceptions(std::ios::failbit | std::ios::badbit);
        _stream.open(_path, std::ios::app | std::ios::binary);
        fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
        // The file may continue from an earlier run, so the count starts from what is on disk.
        _size = fs::file_size(_path);
    }

    fs::path _path;
    std::ofstream _stream;
    std::uintmax_t _size = 0;
};

class EventFile final : public EventAnalytics, public Object {
public:
    EventFile(fs::path file, std::string distinctId, std::string deviceId)
        : _lines(std::move(file)), _distinctId(std::move(distinctId)), _deviceId(std::move(deviceId)) {}

    // Matters only for the automatic events; `Track` and the other calls write without it.
    void Start(const Config& config) override {
        if (!config.automaticEvents)
            return;
        // The flag is kept in the preferences, so "app_install" is tracked only at the first start
        // that finds it unset.
        if (!Preferences().GetBool(InstallRecordedKey)) {
            Preferences().SetBool(InstallRecordedKey, true);
            Track("app_install", {});
        }
        SetInForeground(true);
        Engine::PauseChanged().Connect(this, [this](bool paused) { SetInForeground(!paused); });
        Engine::Quitting().Connect(this, [this] { SetInForeground(false); });
    }

    void Login(const std::string& accountId) override {
        _lines.Append("login", {{"account_id", accountId}, {"distinct_id", _distinctId}});
    }

    void SetSuperProperties(const Properties& properties) override { _superProperties = properties; }

    void Track(std::string_view event, const Properties& properties) override {
        Json line{{"event", event}, {"properties", ToJson(_superProperties)}};
        // An event's own property replaces a super property of the same key: a super "level" of 3
        // and an event "level" of 4 give 4.
        line["properties"].update(ToJson(properties));
        // Extracting removes the timer, so only the next event of that name carries a duration.
        // Without a timer the field is left out.
        if (const auto timer = _timers.extract(std::string(event)))
            line["duration"] = Time::RealNow() - timer.mapped();
        _lines.Append("track", line);
    }

    void TimeEvent(std::string_view event) override { _timers[std::string(event)] = Time::RealNow(); }

    void UserSet(const Properties& properties) override {
        _lines.Append("user_set", {{"properties", ToJson(properties)}});
    }

    void UserSetOnce(const Properties& properties) override {
        _lines.Append("user_set_once", {{"properties", ToJson(properties)}});
    }

    std::string DistinctId() const override { return _distinctId; }
    std::string DeviceId() const override { return _deviceId; }
    bool IsEmulator() const override { return false; }

private:
    // Tracks changes only, so a pause followed by quitting gives one "app_end". The timer is set
    // after "app_start", and thus "app_end" carries the length of this stay in the foreground.
    void SetInForeground(bool inForeground) {
        if (std::exchange(_inForeground, inForeground) == inForeground)
            return;
        Track(inForeground ? "app_start" : "app_end", {});
        if (inForeground)
            TimeEvent("app_end");
    }

    JsonLines _lines;
    std::string _distinctId;
    std::string _deviceId;
    Properties _superProperties;
    std::map<std::string, double> _timers;
    bool _inForeground = false;
};

class AppFile final : public AppAnalytics {
public:
    explicit AppFile(fs::path file) : _lines(std::move(file)) {}

    void LogEvent(std::string_view event, const Properties& parameters) override {
        // Unlike `EventFile`, this adds no super properties or durations.
        _lines.Append("track", {{"event", event}, {"properties", ToJson(parameters)}});
    }

    void SetUserId(const std::string& id) override { _lines.Append("login", {{"user_id", id}}); }

private:
    JsonLines _lines;
};

class AttributionFile final : public Attribution {
public:
    explicit AttributionFile(fs::path file) : _lines(std::move(file)) {}

    // Takes only the device id from the config; the callbacks are dropped and never called.
    void Start(Config config) override { _lines.Append("session", {{"device_id", config.externalDeviceId}}); }

    void AddCallbackParameter(const std::string& key, const std::string& value) override { _parameters[key] = value; }

    void ShareWithPartner(std::string_view partner, const Properties& options) override {
        _lines.Append("sharing", {{"partner", partner}, {"properties", ToJson(options)}});
    }

    void TrackEvent(const std::string& token) override {
        // Writes the parameters as they stand now; one added later does not reach lines already
        // written.
        _lines.Append("track", {{"event", token}, {"properties", _parameters}});
    }

private:
    JsonLines _lines;
    // Starts as an object, so that an event without parameters gets {} and not null.
    Json _parameters = Json::object();
};

} // namespace

std::unique_ptr<EventAnalytics> OpenEventAnalytics(fs::path file, std::string distinctId, std::string deviceId) {
    return std::make_unique<EventFile>(std::move(file), std::move(distinctId), std::move(deviceId));
}

std::unique_ptr<AppAnalytics> OpenAppAnalytics(fs::path file) {
    return std::make_unique<AppFile>(std::move(file));
}

std::unique_ptr<Attribution> OpenAttribution(fs::path file) {
    return std::make_unique<AttributionFile>(std::move(file));
}

} // namespace Platform::AnalyticsFiles
