/*
 * Reads a flat JSON object into text values and answers lookups from two layers, in which active
 * values win over defaults. A fetch fills `_fetched` alone, so nothing it read shows in `Get` or
 * `All` before `Activate` copies it.
 */
#include "Platform/Services/RemoteConfig.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

RemoteConfig::Values ReadValues(const std::filesystem::path& file) {
    const auto root = nlohmann::ordered_json::parse(ReadFile(file));
    if (!root.is_object())
        throw Error("expected an object of values");
    RemoteConfig::Values values;
    for (const auto& entry : root.items())
        values[entry.key()] = entry.value().is_string() ? entry.value().get<std::string>() : entry.value().dump();
    return values;
}

} // namespace

void RemoteConfigFile::Fetch(std::function<void(bool)> done) {
    try {
        // The assignment happens once the whole file has been read, so a throw leaves the values
        // of the last good fetch.
        if (std::filesystem::exists(_file))
            _fetched = ReadValues(_file);
    } catch (const std::exception& error) {
        Log::Error("{} is ignored: {}", _file.string(), error.what());
    }
    done(true);
}

RemoteConfig::Value RemoteConfigFile::Get(const std::string& key) const {
    if (_active.contains(key))
        return {_active.at(key), true};
    return {_defaults.contains(key) ? _defaults.at(key) : "", false};
}

RemoteConfig::Values RemoteConfigFile::All() const {
    Values values = _active;
    // `insert` skips a key that is already there, which keeps the active value over its default.
    values.insert(_defaults.begin(), _defaults.end());
    return values;
}

} // namespace Platform
