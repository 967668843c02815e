#pragma once

#include "GameLogic/LocalServer/Storage/DataService.h"

namespace LocalStorage {

class UnreadableRow : public SaveError {
    using SaveError::SaveError;
};
class UnwritableRow : public SaveError {
    using SaveError::SaveError;
};

/// What every stored row has: its key. A row type also has a `TableName`, and lists its stored fields once, in a
/// static `Describe(row, field)` that calls `field("JsonKey", row.member)` for each; see docs/SAVE.md.
struct BaseRow {
    int64_t id = 0;

    /// The key of a row that is named after a game id (goods, level, task).
    int IntId() const { return static_cast<int32_t>(id); }
};

/// A row as its table holds it: compact JSON, enciphered under `key` unless that is empty. Throws UnwritableRow.
template <class Row>
StoredRow ObjectToString(const Row& row, const std::string& key);

/// The reverse. JSON keys match fields exactly or else ignoring case, unknown keys are ignored, and absent ones leave
/// the default. Anything else throws UnreadableRow: a row never loads as defaults, which a write would then save.
template <class Row>
Row StringToObject(const StoredRow& stored, const std::string& key);

/// The plain JSON of a stored row of `table`. Throws UnreadableRow.
std::string Decrypt(std::string_view table, const StoredRow& stored, const std::string& key);

} // namespace LocalStorage
