#pragma once

#include "Platform/Core/Object.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

    /// Writes the file if anything has changed, once the writing that `SaveSoon` handed on has ended. A failure is
    /// logged and gives false; the changes then stay pending.
    bool Save();
    /// The same on the store's own thread, for a frame that must not wait for the disk: it hands over the contents
    /// and returns at once, even while an earlier write is still on the disk. The writes follow each other in order,
    /// and contents that are still waiting when newer ones come are replaced by them, which hold their changes too.
    /// A `Save`, a pause, a quit and the store's end wait for the writing; a failure is logged, and the changes stay
    /// pending for the next `Save` or `SaveSoon`.
    void SaveSoon();

private:
    void Load();
    std::string Text() const;
    void SetDamagedFileAside(std::string_view reason);
    /// Whether the file holds every change so far. Takes back what the writer could not write.
    bool IsWritten();
    void AwaitWriter();
    void Write();

    std::filesystem::path _file;
    std::map<std::string, std::string, std::less<>> _values;
    bool _mayReplaceFile = true;
    /// Counts the changes; the contents handed to the writer, and those on the disk, are known by the count they hold.
    std::uint64_t _version = 0;
    std::uint64_t _handed = 0;

    // Shared with the writer's thread, under `_mutex`.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    struct Contents {
        std::uint64_t version;
        std::string text;
    };
    std::optional<Contents> _next;
    bool _writing = false;
    bool _failed = false;
    bool _stop = false;
    std::uint64_t _written = 0;
    std::thread _writer; // Started by the first `SaveSoon`.
};

/// What belongs to the device, whichever save is played on it: "preferences.json" in the data folder.
KeyValueStore& Preferences();

/// The application's settings, which may be wiped with the save: "settings.json" in the data folder.
KeyValueStore& Settings();

} // namespace Platform
