#pragma once

// What the lives and daily sections share: they remember the diamonds of their last request and record them as spent
// once the reply has come.

#include "GameProto/GenConfig/Enums.h"
#include "GameProto/Network/Messages.h"

#include <string_view>

namespace Platform {
class Component;
}

namespace GameLogic::ItemSectionParts {

/// Sends the buy of the slot for the section `from`, keeping in `cached` the diamonds that it will cost (0 for other
/// prices and for a slot that the store lacks). Nothing for a slot id below 1.
void SendBuy(const Platform::Component& from, int slotId, int& cached);

/// Records `cached` diamonds as spent on `buyId` when the reply is for the section, then forgets them in any case.
void RecordDiamondsSpent(int& cached, const S2C_StoreBuy& reply, EStoreSection section, std::string_view buyId);

} // namespace GameLogic::ItemSectionParts
