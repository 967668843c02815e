/*
 * Holds text values in memory and writes them as one JSON file, either at once or through a writer
 * thread. Every real change raises `_version`; `_handed` and `_written` remember which version
 * went to the writer and which reached the disk, so comparing counts tells what is pending.
 * `SaveSoon` copies the contents into `_next`, and the thread in `Write` takes them from there.
 * That thread works on the copied text and does not touch the values themselves. `Save` waits
 * until the writer is idle and then writes on the calling thread.
 */
#include "Platform/Storage/KeyValueStore.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"

#include <nlohmann/json.hpp>

#include <utility>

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
    // The flag is ignored, so the store saves on each signal, whichever way the pause changes.
    Engine::PauseChanged().Connect(this, [this](bool) { Save(); });
}

// The save comes first because it waits for the writer; after it the thread has nothing left to do
// but see `_stop` and end. A thread must be joined before its `std::thread` is destroyed.
KeyValueStore::~KeyValueStore() {
    Save();
    if (!_writer.joinable())
        return;
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _writer.join();
}

void KeyValueStore::Load() {
    std::error_code unknown;
    // Only a definite answer that there is no file ends here. When the check itself fails, reading
    // is still tried.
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
            // Goes past `SetString` so that `_version` stays 0, equal to `_written`: loading alone
            // leaves nothing to save.
            _values[key] = value.get<std::string>();
        }
    } catch (const Error& error) {
        // Entries before the bad one are already stored, so they are dropped to leave the store
        // empty rather than half filled.
        _values.clear();
        SetDamagedFileAside(error.what());
    }
}

void KeyValueStore::SetDamagedFileAside(std::string_view reason) {
    std::error_code failure;
    std::string aside = _file.string() + ".damaged";
    // Earlier damaged files are kept: after "settings.json.damaged" comes
    // "settings.json.damaged2", then "settings.json.damaged3".
    for (int count = 2; std::filesystem::exists(aside, failure); ++count)
        aside = fmt::format("{}.damaged{}", _file.string(), count);
    std::filesystem::rename(_file, aside, failure);
    // If the file could not be moved, saving stays off for this store, since a write would replace
    // the only copy.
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
    // Setting the value that is already there is no change. An added key counts even when its
    // value is empty, which the comparison alone would miss.
    if (added || entry->second != value)
        ++_version;
    entry->second = value;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    SetString(key, fmt::to_string(value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // fmt writes the shortest text that identifies the float, so 0.1f is stored as "0.1".
    SetString(key, fmt::to_string(value));
}

void KeyValueStore::Remove(std::string_view key) {
    if (_values.erase(std::string(key)) > 0)
        ++_version;
}

void KeyValueStore::RemoveAll() {
    if (!_values.empty())
        ++_version;
    _values.clear();
}

std::string KeyValueStore::Text() const {
    const nlohmann::json json = _values;
    // Invalid UTF-8 is replaced by the replacement character; the default handler would throw
    // instead.
    return json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool KeyValueStore::Save() {
    AwaitWriter();
    if (IsWritten() || !_mayReplaceFile)
        return IsWritten();
    // The writer is idle and is handed nothing while this runs, so the file has one writer at a time.
    try {
        WriteFileAtomically(_file, Text());
        const std::lock_guard lock(_mutex);
        _written = _handed = _version;
    } catch (const Error& error) {
        Log::Error("{}", error.what());
    }
    return IsWritten();
}

void KeyValueStore::SaveSoon() {
    // The last test keeps a caller that asks every frame from copying and writing the same version
    // again.
    if (IsWritten() || !_mayReplaceFile || _handed == _version)
        return;
    _handed = _version;
    Contents contents{_version, Text()};
    {
        const std::lock_guard lock(_mutex);
        _next = std::move(contents);
        if (!_writer.joinable())
            _writer = std::thread([this] { Write(); });
    }
    _wake.notify_one();
}

bool KeyValueStore::IsWritten() {
    const std::lock_guard lock(_mutex);
    // A failed write moves `_handed` back, or `SaveSoon` would take the version as handed over.
    // With version 5 handed and 3 on the disk, `_handed` returns to 3 and 5 can be handed again.
    if (std::exchange(_failed, false))
        _handed = _written; // what is still waiting, if anything, is written again with the next contents
    return _written == _version;
}

void KeyValueStore::AwaitWriter() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_next && !_writing; });
}

void KeyValueStore::Write() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _next || _stop; });
        // Waiting contents go before a stop: the thread ends only when it is woken with nothing to
        // write.
        if (!_next)
            return;
        const Contents contents = *std::exchange(_next, std::nullopt);
        _writing = true;
        // The lock is released during the disk write so that `SaveSoon` can leave newer contents
        // meanwhile; `_writing` tells `AwaitWriter` that the work is not over.
        lock.unlock();
        bool written = false;
        try {
            WriteFileAtomically(_file, contents.text);
            written = true;
        } catch (const Error& error) {
            Log::Error("{}", error.what());
        }
        lock.lock();
        _writing = false;
        if (written)
            _written = contents.version;
        else
            _failed = true;
        if (!_next)
            _idle.notify_all();
    }
}

KeyValueStore& Preferences() {
    return *preferences;
}

KeyValueStore& Settings() {
    return *settings;
}

} // namespace Platform
