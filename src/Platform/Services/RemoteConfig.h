#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform {

/// Values that can be changed after a release, over built-in defaults. Callbacks may come on any thread.
class RemoteConfig {
public:
    using Values = std::map<std::string, std::string>;

    struct Value {
        std::string text;
        bool isRemote = false;
    };

    virtual ~RemoteConfig() = default;

    /// Tells what keeps the service from running on this device; nothing when it can.
    virtual void CheckAvailability(std::function<void(std::optional<std::string> obstacle)> done) = 0;
    virtual void SetDefaults(Values defaults) = 0;

    /// Never answers from a cache. What was fetched is read only after `Activate`.
    virtual void Fetch(std::function<void(bool succeeded)> done) = 0;
    virtual void Activate() = 0;

    /// The active value, else the default, else an empty text.
    virtual Value Get(const std::string& key) const = 0;
    virtual Values All() const = 0;
};

/// Fetches from a JSON object in a file; a value that is not a text reads as its JSON. The fetch always succeeds: a
/// missing file changes no default, and neither does a malformed one, which is logged.
class RemoteConfigFile : public RemoteConfig {
public:
    explicit RemoteConfigFile(std::filesystem::path file) : _file(std::move(file)) {}

    void CheckAvailability(std::function<void(std::optional<std::string>)> done) override { done(std::nullopt); }
    void SetDefaults(Values defaults) override { _defaults = std::move(defaults); }
    void Fetch(std::function<void(bool)> done) override;
    void Activate() override { _active = _fetched; }
    Value Get(const std::string& key) const override;
    Values All() const override;

private:
    std::filesystem::path _file;
    Values _defaults;
    Values _fetched;
    Values _active;
};

} // namespace Platform
