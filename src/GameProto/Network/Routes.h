#pragma once

#include "GameProto/Network/Messages.h"

#include <span>

namespace GameProto {

/// Routes above this id are answered on the device; the rest belong to the game server.
inline constexpr int RouteSplit = 10000;

/// What travels on a route. The prototypes are empty messages, null where the route has no such message.
struct Route {
    RouteType id;
    const NetMessage* request = nullptr;
    const NetMessage* reply = nullptr;
    /// Whether the client takes replies on this route. It logs and drops the others.
    bool bound = false;
};

/// Every route, by ascending id.
std::span<const Route> AllRoutes();

/// Null for an id that names no route.
const Route* FindRoute(int id);

} // namespace GameProto
