#pragma once

#include "GameLogic/LocalServer/Rows/PlayerRows.h"

#include <optional>

/// Work on a save that the local server does not have open, or between its frames. Failures throw SaveError.
namespace LocalStorage::SaveFile {

/// The player of the save at `path`; none when there is no file, or no player in it yet. Throws when the file is
/// damaged or `key` is not its key.
std::optional<PlayerInfo> ReadPlayer(const std::filesystem::path& path, const std::string& key);

/// Writes a consistent, self-contained copy of the save at `path`.
void Snapshot(const std::filesystem::path& path, const std::filesystem::path& destination);

} // namespace LocalStorage::SaveFile
