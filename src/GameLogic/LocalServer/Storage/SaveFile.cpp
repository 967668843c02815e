/*
 * Opens a save just for the length of one call, to read its player or to copy it.
 */
#include "GameLogic/LocalServer/Storage/SaveFile.h"

namespace LocalStorage::SaveFile {

std::optional<PlayerInfo> ReadPlayer(const std::filesystem::path& path, const std::string& key) {
    // Only a file known to be absent means no player; if the check itself fails, the code goes on
    // to open the file.
    if (std::error_code error; !std::filesystem::exists(path, error) && !error)
        return std::nullopt;
    DataService file(path, DataService::OpenMode::MustExist);
    file.CheckIntegrity();
    if (!file.TableExist(PlayerInfo::TableName))
        return std::nullopt;
    const auto rows = file.TableList(PlayerInfo::TableName, 1);
    if (rows.empty())
        return std::nullopt;
    return StringToObject<PlayerInfo>(rows.front(), key);
}

void Snapshot(const std::filesystem::path& path, const std::filesystem::path& destination) {
    DataService(path, DataService::OpenMode::MustExist).CopyTo(destination);
}

} // namespace LocalStorage::SaveFile
