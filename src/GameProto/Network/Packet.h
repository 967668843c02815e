#pragma once

#include "GameProto/Network/Messages.h"

#include <memory>

namespace GameProto {

/// A message on its route, in either direction.
struct PacketCommon {
    int routeId = 0;
    /// From 1 up on requests and on the replies to them, the local server's too; 0 on pushes.
    int sequence = 0;
    std::shared_ptr<NetMessage> message;
};

/// Takes in a reply: merges an update into the cached reply that it amends, hands the packet to `GameData`, and only
/// then tells the route's listeners, so that they always see the merged state.
void HandlePacket(const PacketCommon& packet);

} // namespace GameProto
