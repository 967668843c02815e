#pragma once

#include "Platform/Core/Object.h"

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

/// Small values that outlast a run, kept as one JSON file that is replaced atomically and that only its owner can
/// read. Changes reach the file on `Save`, and when the application pauses or quits.
///
/// A damaged file is logged and renamed to "<name>.damaged", and the store starts empty.
class KeyValueStore : public Object {
public:
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore() override;

    bool Has(std::string_view key) const { return _values.contains(key); }

    // The fallback stands for a value that is absent or of another kind.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const { return GetInt(key, fallback) != 0; }

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value) { SetInt(key, value); }

    void Remove(std::string_view key);
    void RemoveAll();

    /// Writes the file if anything has changed. A failure is logged and gives false; the changes then stay pending.
    bool Save();
    /// The same on another thread, for a frame that must not wait for the disk. The next `Save` or `SaveSoon`, a
    /// pause, a quit and the store's end wait for it to end; a failure is logged, and the changes stay pending.
    void SaveSoon();

private:
    void Load();
    std::string Text() const;
    /// Waits for the writing that `SaveSoon` began.
    void FinishWriting();
    void SetDamagedFileAside(std::string_view reason);

    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
    bool _changed = false;
    bool _mayReplaceFile = true;
    std::future<bool> _writing;
};

/// What belongs to the device, whichever save is played on it: "preferences.json" in the data folder.
KeyValueStore& Preferences();

/// The application's settings, which may be wiped with the save: "settings.json" in the data folder.
KeyValueStore& Settings();

} // namespace Platform
