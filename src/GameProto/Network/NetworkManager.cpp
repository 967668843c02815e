/*
 * Carries requests out and replies in. Send numbers a request and then gives it to the redirector,
 * to the open channel or, while there is none, to the list of unsent requests. Replies come back
 * through FireEvent, which ends the claim with the same route and sequence number before it calls
 * the listeners. The reply types must be bound for any packet to be made, so the constructor binds
 * them and both ways of starting do so again after Clear.
 */
#include "GameProto/Network/NetworkManager.h"

#include "GameMain/DeploymentSettings.h"
#include "GameProto/Network/NetworkChannelHelper.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Net/WebRequest.h"

#include <ranges>

namespace GameProto {
namespace {

/// Requests that are made afresh after a reconnect, so there is no point in keeping them.
constexpr RouteType NeverKept[] = {CMD_Tick, CMD_LOG_BATCH, CMD_CollectionUpload, CMD_SyncUserInfo};

/// After a longer pause the server has given us up, and the missed heartbeats are left to close the channel.
constexpr int64_t MaxForgivenPauseSeconds = 149;

} // namespace

NetworkManager::NetworkManager() {
    BindTypes();
}

NetworkManager::~NetworkManager() = default;

void NetworkManager::SendMessage(RouteType route, const NetMessage& message) {
    Instance().Send(route, message);
}

int NetworkManager::Send(RouteType route, const NetMessage& message) {
    // The number is taken before the road is chosen, so redirected, sent and kept requests share
    // one series and a reply can be matched to its claim whichever way it came.
    const int sequence = GetSequence();
    if (_redirector && _redirector->NeedRedirect(route)) {
        _redirector->SendMessage(route, message, sequence);
        return sequence;
    }

    // New gives an empty message of the same concrete type. The packet needs its own copy because
    // KeepUnsent may hold it long after the caller's message is gone.
    PacketCommon packet{route, sequence, std::shared_ptr<NetMessage>(message.New())};
    packet.message->CopyFrom(message);
    if (SocketConnected())
        SendOnChannel(packet);
    else if (std::ranges::count(NeverKept, route) == 0)
        KeepUnsent(std::move(packet));
    return sequence;
}

bool NetworkManager::SendClaim(Owner owner, RouteType route, const NetMessage& request) {
    NetworkManager& network = Instance();
    std::string bytes = request.SerializeAsString();
    if (network.FindClaim(route, bytes))
        return false;
    // One whose owner has ended is no longer under way, and its reply, should it come, is told no more.
    std::erase_if(network._claims, [&](const Claim& claim) { return claim.route == route && claim.request == bytes; });
    const int sequence = network.Send(route, request);
    const bool asked = network._isPlayersTap && network._isPlayersTap();
    network._claims.push_back({route, std::move(bytes), sequence, owner, std::nullopt, 0, asked});
    return true;
}

bool NetworkManager::IsClaiming(RouteType route, const NetMessage& request) {
    return Instance().FindClaim(route, request.SerializeAsString()) != nullptr;
}

bool NetworkManager::IsClaimingFor(Owner owner, RouteType route) {
    return owner.IsAlive() && std::ranges::any_of(Instance()._claims, [&](const Claim& claim) {
               return claim.route == route && claim.owner == owner && !claim.answeredAt;
           });
}

void NetworkManager::ForgetClaims() {
    if (IfMade())
        Instance()._claims.clear();
}

void NetworkManager::HoldAnsweredClaims(bool hold, std::function<bool()> isPlayersTap) {
    if (!hold && !IfMade())
        return; // The run ends.
    Instance()._holdAnsweredClaims = hold;
    Instance()._isPlayersTap = std::move(isPlayersTap);
    // Claims already answered end at once, because they were waiting only for the screen. Those
    // without a reply stay, and EndClaim will erase them when it comes.
    if (!hold)
        std::erase_if(Instance()._claims, [](const Claim& claim) { return claim.answeredAt.has_value(); });
}

void NetworkManager::SettleClaims() {
    // Not in the frame of the reply: what it leads to may be asked for in the next one, as "Not Saved" is, and the
    // screen would look settled before that has begun to open.
    if (IfMade())
        std::erase_if(Instance()._claims,
                      [](const Claim& claim) { return claim.answeredAt && claim.answeredInFrame < Time::Frame(); });
}

bool NetworkManager::IsSettlingClaims() {
    return IfMade() && std::ranges::any_of(Instance()._claims,
                                           [](const Claim& claim) { return claim.askedByPlayer && IsHeld(claim); });
}

// A reply at 10.0 seconds holds its claim until just before 11.5, provided that the owner lives
// that long. After that the claim no longer counts, even if it is still in the list.
bool NetworkManager::IsHeld(const Claim& claim) {
    return claim.answeredAt && claim.owner.IsAlive() && Time::RealNow() - *claim.answeredAt < SettleSeconds;
}

// The pointer leads into the list of claims, so use it before anything adds or erases one. Claims
// of ended owners may still be in the list, which is why being found there is not enough.
const NetworkManager::Claim* NetworkManager::FindClaim(RouteType route, const std::string& request) const {
    const auto found = std::ranges::find_if(_claims, [&](const Claim& claim) {
        return claim.route == route && claim.request == request &&
               (claim.answeredAt ? IsHeld(claim) : claim.owner.IsAlive());
    });
    return found != _claims.end() ? &*found : nullptr;
}

void NetworkManager::EndClaim(const PacketCommon& reply) {
    if (reply.sequence < 1)
        return; // A push answers no request.
    // A claim that already has its reply is passed over, so a repeated reply cannot start its
    // holding time again.
    const auto answered = std::ranges::find_if(_claims, [&](const Claim& claim) {
        return claim.route == reply.routeId && claim.sequence == reply.sequence && !claim.answeredAt;
    });
    if (answered == _claims.end())
        return;
    if (_holdAnsweredClaims) {
        answered->answeredAt = Time::RealNow();
        answered->answeredInFrame = Time::Frame();
    } else
        _claims.erase(answered);
    // Told even when the screen that claimed has closed: the player has seen nothing come of the tap.
    if (ReplyError(*reply.message) == Server_Error)
        claimNotSaved(static_cast<RouteType>(reply.routeId));
}

// With only the local channel open there is nothing to write to, and the request ends as a line in
// the log.
void NetworkManager::SendOnChannel(const PacketCommon& packet) {
    if (_tcp)
        _tcp->Channel().Send(_tcp->Serialize(packet));
    else
        Log::Info("call local.send is not valid:{}", packet.message->GetTypeName());
}

// A newer request takes the place of the older one on its route: routes 7, 9 and 7 again leave the
// second 7 first and then 9. The replaced request is never sent.
void NetworkManager::KeepUnsent(PacketCommon packet) {
    const auto earlier = std::ranges::find(_unsent, packet.routeId, &PacketCommon::routeId);
    if (earlier != _unsent.end())
        *earlier = std::move(packet);
    else
        _unsent.push_back(std::move(packet));
}

void NetworkManager::ReSendNotSendMsg() {
    if (_state != NetworkState::ConnectOk)
        return;
    // The list is emptied before the first send, so a request that is kept meanwhile goes into the
    // new list and does not disturb this loop.
    for (const PacketCommon& packet : std::exchange(_unsent, {}))
        SendOnChannel(packet);
}

void NetworkManager::CheckDefine(RouteType route, const NetMessage& replyType) {
    // Reported now, because otherwise the mistake would show only when the first reply arrives.
    const Route* known = FindRoute(route);
    // Each message type has one default instance, so comparing addresses compares types. A route
    // without a known reply type is not checked.
    if (known && known->reply && known->reply != &replyType)
        Log::Error("CheckDefineError:{},{}", replyType.GetDescriptor()->name(), TextName(route));
}

void NetworkManager::Add(RouteType route, NetEvent event) {
    auto& events = _events[route];
    // Removal elsewhere only clears the owner, and the entries themselves go here, when the route
    // gets its next listener.
    std::erase_if(events, [](const auto& other) { return !other->owner.IsAlive(); });
    events.push_back(std::make_shared<NetEvent>(std::move(event)));
}

void NetworkManager::RemoveEvent(RouteType route, Owner owner) {
    // The search runs from the newest listener back. The entry is not erased but loses its owner:
    // FireEvent may be walking a copy of the list that shares the entry, and would otherwise still
    // call it. A second call removes the next newest listener of that owner.
    for (const auto& event : Instance()._events[route] | std::views::reverse) {
        if (event->owner == owner) {
            event->owner = {};
            return;
        }
    }
}

void NetworkManager::RemoveAllEvent(Owner owner) {
    if (!IfMade())
        return; // Forms call this as the run ends.
    for (const auto& [route, events] : Instance()._events) {
        for (const auto& event : events) {
            if (event->owner == owner)
                event->owner = {};
        }
    }
}

void NetworkManager::FireEvent(const PacketCommon& packet) {
    // This comes before the returns below, so a claim ends even when nobody listens to the route
    // or the packet is a repeat.
    EndClaim(packet);
    const auto found = _events.find(packet.routeId);
    if (found == _events.end())
        return;
    // Numbers are unique to a request, so a second packet with the same one is a repeat. Pushes
    // carry 0 and would all look alike, so they are exempt, as are routes from RouteSplit up.
    const bool fromGameServer = packet.routeId < RouteSplit && packet.sequence > 0;
    if (fromGameServer && !_deliveredSequences.insert(packet.sequence).second)
        return;

    const auto events = found->second; // Listeners may add and remove listeners.
    for (const auto& event : events) {
        // Checked just before each call, because an earlier listener may have removed this one or
        // ended its owner. A listener added during the delivery is not in the copy and first hears
        // the next packet.
        if (event->owner.IsAlive())
            event->listener(*packet.message);
    }
}

void NetworkManager::FireEventLocal(RouteType route, const NetMessage& message, int sequence) {
    if (route < 1)
        return;
    auto packet = CreateSvrMessage(route);
    if (!packet)
        return Log::Error("FireEventLocal No Handler: {} need BindTypes!", static_cast<int>(route));
    // Encoding and decoding again gives the listeners an object of the type bound to the route,
    // which their casts rely on, even when the caller passed another type with compatible fields.
    if (!Decode(*packet->message, message.SerializeAsString()))
        throw Error("A {} cannot be read as the reply of {}", message.GetTypeName(), TextName(route));
    packet->sequence = sequence;
    HandlePacket(*packet);
}

// The sequence number stays 0, so these packets end no claim and are never dropped as repeats. The
// route must be bound to ConnectMessage, since CopyFrom needs the same type on both sides.
void NetworkManager::FireEventNetState(RouteType route, const ConnectMessage& message) {
    if (const auto packet = CreateSvrMessage(route)) {
        packet->message->CopyFrom(message);
        FireEvent(*packet);
    }
}

void NetworkManager::BindTypes() {
    if (!_replyTypes.empty())
        return;
    for (const Route& route : AllRoutes()) {
        if (route.bound)
            _replyTypes[route.id] = route.reply;
    }
}

std::optional<PacketCommon> NetworkManager::CreateSvrMessage(int route) const {
    const auto found = _replyTypes.find(route);
    if (found == _replyTypes.end())
        return std::nullopt;
    return PacketCommon{route, 0, std::shared_ptr<NetMessage>(found->second->New())};
}

bool NetworkManager::UseSocket() {
    return Deployment().useTcp;
}

void NetworkManager::StartOnlyLocal() {
    // A second call changes nothing, and so keeps whatever has been stored since the first.
    if (std::exchange(_localChannel, true))
        return;
    BindTypes();
    _unsent.clear();
}

void NetworkManager::Start(const std::string& ip, int port) {
    // An existing channel is closed and used again, with its update connection and the unsent
    // requests kept. Only a new channel starts with an empty list.
    if (_tcp) {
        _tcp->Channel().Close();
    } else {
        _tcp = std::make_shared<NetworkChannelHelper>();
        Engine::On(Phase::Network).Connect(_tcpUpdates, [this] {
            const auto tcp = _tcp; // A listener may clear the manager.
            tcp->Channel().Update(Time::RealDelta());
        });
        BindTypes();
        _unsent.clear();
    }

    // Checked after the channel is made: a bad address leaves the channel in place, unconnected,
    // with the earlier address still stored.
    if (!TcpNetworkChannel::IsAddress(ip))
        throw Error("format:\"{}\" is not an IP address", ip);
    _address = ip;
    // Without a port only the address is stored; the old port and the state stay as they were.
    if (port < 1)
        return;
    _port = port;
    _tcp->Channel().Connect(_address, _port);
    _state = NetworkState::Connecting;
}

void NetworkManager::Reconnect() {
    Log::Info("NetworkManager.Reconnect1");
    // Needs the address and port that Start stored, so after Clean this does nothing until Start
    // has run again.
    if (!UseSocket() || !_tcp || _address.empty() || _port < 1)
        return;
    Log::Info("NetworkManager.Reconnect2:{}:{}", _address, _port);
    _tcp->Channel().Reconnect(_address, _port);
    _state = NetworkState::Connecting;
}

void NetworkManager::Close() {
    if (_tcp && _state != NetworkState::Closed)
        _tcp->Channel().Close();
}

void NetworkManager::Clean() {
    _address.clear();
    _port = 0;
    _state = NetworkState::Unkown;
}

void NetworkManager::Clear() {
    // The update callback uses the channel without testing it, so it is cancelled before the
    // channel goes. The sequence counter is not set back: numbers already delivered are
    // remembered, and a reused one would have its reply dropped.
    _tcpUpdates.Cancel();
    _tcp.reset();
    _localChannel = false;
    _replyTypes.clear();
    _events.clear();
    _claims.clear();
}

bool NetworkManager::SocketConnected() const {
    // The TCP channel decides whenever there is one. The local channel counts as connected, so
    // that requests pass to SendOnChannel and do not pile up as unsent.
    return _tcp ? _tcp->Channel().Connected() : _localChannel;
}

bool NetworkManager::IsNetNotReachable() {
    return !Reachability::IsReachable();
}

void NetworkManager::OnApplicationPause(bool pause) {
    const int64_t now = WallClock::UnixSeconds();
    // Paused at 1000, a return at 1149 resets the count and one at 1150 does not. Returning also
    // forgets the start of the pause, so a second return without a new pause has no effect.
    if (!pause && _tcp && _pausedAt && now - *_pausedAt <= MaxForgivenPauseSeconds)
        _tcp->Channel().ResetMissCount();
    _pausedAt = pause ? std::optional(now) : std::nullopt;
}

void NetworkManager::EnableListen(bool enabled) {
    Log::Info("EnableListen:{}", BoolText(enabled));
    _listenIsEnabled = enabled;
}

void NetworkManager::SendAuth(const std::string& distinctId, const std::string& deviceId, bool simulator) {
    C2S_Auth request;
    // The token is read at this moment, here and in SendReconnect, so SetToken has to come first.
    request.set_token(_token);
    request.set_qvdistinctid(distinctId);
    request.set_qvdeviceid(deviceId);
    request.set_qvsimulator(simulator ? 1 : 0);
    Send(CMD_Auth, request);
}

void NetworkManager::SendReconnect() {
    C2S_Reconnect request;
    request.set_token(_token);
    Send(CMD_Reconnect, request);
}

void NetworkManager::SendDataInit() {
    Send(CMD_DataInit, C2S_DataInit());
}

void NetworkManager::SendSyncTime() {
    if (UseSocket())
        Send(CMD_SyncTime, C2S_SyncTime());
}

void NetworkManager::SendHeatBeat() {
    Send(CMD_HeartBeat, C2S_HeartBeat());
}

} // namespace GameProto
