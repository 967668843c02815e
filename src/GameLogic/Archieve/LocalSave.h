#pragma once

#include "GameBase/Namespaces.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

/// The save as a file: which key opens it, when it may be thrown away, and how another takes its place.
///
/// The save's rows are enciphered under a key that comes from the device's GUID, so the file and the GUID are worth
/// nothing apart. Everything here is arranged so that no crash can separate them.
namespace GameLogic::LocalSave {

/// How a save file is read and copied; the local server, which owns its format, registers it (`Data/Wiring.h`).
struct SaveFileAccess {
    /// The setting bits of the save's player; none when there is no file or no player in it yet. Throws when the file
    /// is damaged or `key` is not its key.
    std::function<std::optional<int64_t>(const std::filesystem::path& path, const std::string& key)> playerSetting;
    /// Writes a consistent, self-contained copy of the save at `path`.
    std::function<void(const std::filesystem::path& path, const std::filesystem::path& destination)> snapshot;
};
void SetSaveFileAccess(SaveFileAccess access);

/// Never log it.
std::string DatabaseKey(const std::string& guid);

/// The first thing to do at start-up: completes an interrupted swap, and gives a new device its GUID. Returns whether
/// it made one. Throws, changing nothing, when there is a save but no GUID, or the GUID cannot be stored.
bool Prepare();

/// Whether the compulsory guide has been finished on this device. Setting the mark stores it at once.
bool HasMustGuideFinishMark();
void SetMustGuideFinishMark();

/// The player's choice when the save that this device had is gone: the device counts as new again, so that the next
/// start begins a new game, with the guide and fresh settings.
void ForgetPlayedSave();

/// A player who left before the end of the compulsory guide starts over, with fresh settings. The save itself has the
/// last word: one that says the guide is finished, or that cannot be read, is kept.
void TryResetNewUserGuide();

/// A consistent copy of the save to upload, removed with this object. Throws when it cannot be made.
class Snapshot {
public:
    Snapshot();
    Snapshot(const Snapshot&) = delete;
    ~Snapshot();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Clears the way for a download. Throws when it cannot.
void DiscardDownload();

/// Throws, saying why, unless the downloaded file is a sound save whose player deciphers under `guid`.
void VerifyDownload(const std::string& guid);

/// Makes the downloaded file the save and `guid` the device's. The old save stays as "_backup", with its GUID in
/// "_backup.guid". `closeSave` runs before any file moves. When this throws before that, nothing has changed; when
/// it throws or the process dies afterwards, `Prepare` completes the swap at the next start.
void InstallDownload(const std::string& guid, const std::function<void()>& closeSave);

} // namespace GameLogic::LocalSave
