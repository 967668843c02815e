#pragma once

#include "GameLogic/Data/Wiring.h"

namespace GameLogic::Wiring {

/// Every registration of the game logic, in one list: what each folder tells the folders below it.
void WireAll();

/// Gives `WireAll` as the list (`SetList`).
inline void UseWireAll() {
    SetList(&WireAll);
}

} // namespace GameLogic::Wiring
