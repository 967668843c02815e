#pragma once

#include "GameLogic/LocalServer/Storage/DataService.h"

namespace LocalStorage {

/// For developers: turns rows of a save into plain JSON that any SQLite browser shows. The game cannot read the
/// result, so give it a copy.
class DataServiceEditor : public DataService {
public:
    explicit DataServiceEditor(std::filesystem::path path) : DataService(std::move(path), OpenMode::MustExist) {}

    /// Deciphers the tables of the player, the economy and its log; the other ten stay as they are. Throws SaveError
    /// and changes nothing when a row does not decipher under `password`.
    void Decrypt(const std::string& password);

private:
    void DecryptTable(std::string_view table, const std::string& password);
};

} // namespace LocalStorage
