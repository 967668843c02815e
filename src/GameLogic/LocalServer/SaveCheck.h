#pragma once

// What a save that has been started must hold, and what its values can be. A save that breaks either is damaged: to
// play on would make a lost row afresh, and with it pay again what it had paid, or play with amounts that no play
// makes.

#include "GameLogic/LocalServer/Storage/SaveData.h"

namespace LocalStorage::SaveCheck {

/// The first row that the save has had and lacks now, as "PlayerInfo row" or "LevelPassReward row 3"; empty when it
/// lacks none. Every start makes the player, the level progress and the economy log's counter; of the other rows that
/// are made once and never removed, the save's record says which it has made, and of the other tables of many rows,
/// which it held.
std::string MissingRow(const SaveData& save);

/// The first value that no play can make, as "Coin of row 0 of PlayerInfo is -5"; empty when there is none.
std::string ImpossibleValue(const SaveData& save);

/// Adds the rows made since to the record, and the keys held now, which the same unit of work then writes along with
/// them.
void RecordMadeRows(SaveData& save);

} // namespace LocalStorage::SaveCheck
