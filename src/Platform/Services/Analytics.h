#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

/// One named value of an event or of a user.
struct Property {
    using Value = std::variant<int, std::int64_t, float, double, bool, std::string>;

    Property(std::string_view name, Value content) : key(name), value(std::move(content)) {}
    Property(std::string_view name, std::same_as<std::string_view> auto text) : Property(name, std::string(text)) {}

    bool operator==(const Property&) const = default;

    std::string key;
    Value value;
};

/// In the order in which they were added.
using Properties = std::vector<Property>;

/// The service that gets every event, and the properties of the user. It takes calls before `Start` too.
class EventAnalytics {
public:
    struct Config {
        std::string appId;
        std::string receiverUrl;
        /// The service itself records the install, and each start and end of the application.
        bool automaticEvents = false;
        bool verbose = false;
    };

    virtual ~EventAnalytics() = default;

    virtual void Start(const Config& config) = 0;
    virtual void Login(const std::string& accountId) = 0;
    /// These go with every later event.
    virtual void SetSuperProperties(const Properties& properties) = 0;

    virtual void Track(std::string_view event, const Properties& properties) = 0;
    /// The next event of that name carries the time since now.
    virtual void TimeEvent(std::string_view event) = 0;

    virtual void UserSet(const Properties& properties) = 0;
    /// Sets only those that have no value yet.
    virtual void UserSetOnce(const Properties& properties) = 0;

    /// Both stay the same for the life of the install.
    virtual std::string DistinctId() const = 0;
    virtual std::string DeviceId() const = 0;
    virtual bool IsEmulator() const = 0;
};

/// The service that gets a chosen few events. It is ready when `RemoteConfig::CheckAvailability` says so.
class AppAnalytics {
public:
    virtual ~AppAnalytics() = default;

    virtual void LogEvent(std::string_view event, const Properties& parameters) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

/// The service that tells which campaign brought the install. It knows events only by their tokens.
class Attribution {
public:
    /// Where the install came from. What the service does not know is empty.
    struct Source {
        std::string trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel;
    };

    /// How the delivery of an event or a session went.
    struct Delivery {
        bool succeeded = false;
        bool willRetry = false;
        std::string message, timestamp, adid, eventToken, callbackId, jsonResponse;
    };

    /// The callbacks may come on any thread.
    struct Config {
        std::string appToken;
        std::string socialAppId;
        std::string externalDeviceId;
        bool verbose = false;
        std::function<void(const Source&)> sourceChanged;
        std::function<void(const Delivery&)> eventDelivered;
        std::function<void(const Delivery&)> sessionDelivered;
        std::function<void(const std::string& url)> deferredDeepLink;
    };

    virtual ~Attribution() = default;

    virtual void Start(Config config) = 0;
    /// Goes with every later event.
    virtual void AddCallbackParameter(const std::string& key, const std::string& value) = 0;
    /// Allows sharing with a partner, under these terms.
    virtual void ShareWithPartner(std::string_view partner, const Properties& options) = 0;
    virtual void TrackEvent(const std::string& token) = 0;
};

} // namespace Platform
