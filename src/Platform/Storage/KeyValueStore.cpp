#include "Platform/Storage/KeyValueStore.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

struct PreferencesStore : KeyValueStore {
    PreferencesStore() : KeyValueStore(Engine::DataFolder() / "preferences.json") {}
};

struct SettingsStore : KeyValueStore {
    SettingsStore() : KeyValueStore(Engine::DataFolder() / "settings.json") {}
};

PerRun<PreferencesStore> preferences;
PerRun<SettingsStore> settings;

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : _file(std::move(file)) {
    // Without a data folder the values live in memory only, rather than in whatever folder is current.
    _mayReplaceFile = _file.has_parent_path();
    if (_mayReplaceFile)
        Load();
    Engine::PauseChanged().Connect(this, [this](bool) { Save(); });
}

KeyValueStore::~KeyValueStore() {
    Save();
}

void KeyValueStore::Load() {
    std::error_code unknown;
    if (!std::filesystem::exists(_file, unknown) && !unknown)
        return;
    try {
        // The parser's own message quotes the text around the fault, which may be a secret.
        const auto json = nlohmann::json::parse(ReadFile(_file), nullptr, false);
        if (!json.is_object())
            throw Error("it is not a JSON object");
        for (const auto& [key, value] : json.items()) {
            if (!value.is_string())
                throw Error("the value of \"{}\" is not a text", key);
            _values[key] = value.get<std::string>();
        }
    } catch (const Error& error) {
        _values.clear();
        SetDamagedFileAside(error.what());
    }
}

void KeyValueStore::SetDamagedFileAside(std::string_view reason) {
    std::error_code failure;
    std::string aside = _file.string() + ".damaged";
    for (int count = 2; std::filesystem::exists(aside, failure); ++count)
        aside = fmt::format("{}.damaged{}", _file.string(), count);
    std::filesystem::rename(_file, aside, failure);
    _mayReplaceFile = !failure;
    Log::Error("{} is damaged ({}); {}", _file.string(), reason,
               failure ? "it is left as it is" : "it is kept as " + aside);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = _values.find(key);
    return std::string(found == _values.end() ? fallback : found->second);
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    return ParseNumber<int>(GetString(key)).value_or(fallback);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    return ParseNumber<float>(GetString(key)).value_or(fallback);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const auto [entry, added] = _values.try_emplace(std::string(key));
    _changed |= added || entry->second != value;
    entry->second = value;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    SetString(key, fmt::to_string(value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    SetString(key, fmt::to_string(value));
}

void KeyValueStore::Remove(std::string_view key) {
    _changed |= _values.erase(std::string(key)) > 0;
}

void KeyValueStore::RemoveAll() {
    _changed |= !_values.empty();
    _values.clear();
}

std::string KeyValueStore::Text() const {
    const nlohmann::json json = _values;
    return json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool KeyValueStore::Save() {
    FinishWriting();
    if (!_changed || !_mayReplaceFile)
        return !_changed;
    try {
        WriteFileAtomically(_file, Text());
        _changed = false;
    } catch (const Error& error) {
        Log::Error("{}", error.what());
    }
    return !_changed;
}

void KeyValueStore::SaveSoon() {
    FinishWriting();
    if (!_changed || !_mayReplaceFile)
        return;
    _changed = false;
    _writing = std::async(std::launch::async, [file = _file, text = Text()] {
        try {
            WriteFileAtomically(file, text);
            return true;
        } catch (const Error& error) {
            Log::Error("{}", error.what());
            return false;
        }
    });
}

void KeyValueStore::FinishWriting() {
    if (_writing.valid() && !_writing.get())
        _changed = true;
}

KeyValueStore& Preferences() {
    return *preferences;
}

KeyValueStore& Settings() {
    return *settings;
}

} // namespace Platform
