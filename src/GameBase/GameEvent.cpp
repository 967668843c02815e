/*
 * Keeps the listeners of each event id in the order they were added, and calls them on a dispatch.
 * Listeners of dead owners are dropped only at the next Add for that id, so Dispatch checks each
 * owner itself.
 */
#include "GameBase/GameEvent.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"

#include <unordered_map>
#include <vector>

namespace Vemtora::GameEvent::Detail {
namespace {

using Listeners = std::vector<std::shared_ptr<Listener>>;

PerRun<std::unordered_map<int, Listeners>> listenersById;

} // namespace

void Add(int id, std::shared_ptr<Listener> listener) {
    Listeners& listeners = (*listenersById)[id];
    std::erase_if(listeners, [](const auto& known) { return !known->owner.IsAlive(); });
    for (const auto& known : listeners) {
        if (known->owner == listener->owner && known->HasSameHandler(*listener)) {
            Log::Fatal("Repeated Add Handler: event {}, {}", id, listener->owner.DebugName());
            return;
        }
    }
    listeners.push_back(std::move(listener));
}

void Remove(int id, Owner owner) {
    if (listenersById.IfMade())
        std::erase_if((*listenersById)[id], [&](const auto& listener) { return listener->owner == owner; });
}

void Remove(int id, const Listener& like) {
    if (listenersById.IfMade()) {
        std::erase_if((*listenersById)[id], [&](const auto& listener) {
            return listener->owner == like.owner && listener->HasSameHandler(like);
        });
    }
}

void Dispatch(int id, const std::function<void(Listener&)>& call) {
    if (!listenersById.IfMade())
        return;
    // A copy, so that a handler may add or remove listeners without upsetting the loop; its shared
    // pointers keep a removed listener in existence until the end.
    const Listeners listeners = (*listenersById)[id];
    for (const auto& listener : listeners) {
        // Asked right before the call, since an earlier handler may have ended this owner.
        if (listener->owner.IsAlive())
            Guarded(listener->owner, [&] { call(*listener); });
    }
}

} // namespace Vemtora::GameEvent::Detail
