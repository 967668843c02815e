#pragma once

#include "GameBase/Singleton.h"
#include "GameProto/Network/Packet.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace GameProto {

class NetworkChannelHelper;

enum class NetworkState { Unkown, Connecting, ConnectOk, Closed };

/// A flag as the network's log lines and analytics records spell it.
constexpr const char* BoolText(bool value) {
    return value ? "True" : "False";
}

/// Takes requests off the road to the game server. The local server installs one.
class INetworkRedirector {
public:
    virtual ~INetworkRedirector() = default;
    virtual bool NeedRedirect(RouteType route) const = 0;
    /// `message` lives only as long as the call.
    virtual void SendMessage(RouteType route, const NetMessage& message, int sequence) = 0;
};

/// Routes every request and reply. Feature code sends on a route and listens to a route, and cannot tell whether the
/// game server or the local server answered:
///
///     NetworkManager::AddEvent(CMD_StoreBuy, this, &UIStore::OnBought);   // void OnBought(const S2C_StoreBuy&)
///     NetworkManager::SendMessage(CMD_StoreBuy, request);
///
/// A listener gets refusals too, and runs after the reply has been merged into `GameData`.
class NetworkManager : public Singleton<NetworkManager> {
public:
    NetworkManager();
    ~NetworkManager();

    static void SendMessage(RouteType route, const NetMessage& message);

    // Claims.
    //
    // A claim is a request that pays or grants: a buy, a reward, a spin, a sign-in. Every button that claims sends
    // through `SendClaim`, so that no double tap, however fast, sends one twice before its reply:
    //
    //     if (!NetworkManager::SendClaim(Opening(), CMD_LuckySpinDraw, request))
    //         return;                      // the same claim is under way: nothing was sent
    //     UiMgr::ShowLoading();
    //
    // Two claims are the same when their routes and their requests, field for field, are: one slot's buy does not
    // hold up another's. A claim is under way from the call until the first of
    // - the reply that answers it has been merged into `GameData`, a refusal and the reply to a request that could not
    //   be saved included, before the route's listeners run; or, while the UI holds answered claims, the screen has
    //   settled after that reply (below);
    // - `owner` ends: a form passes `Opening()`, so that no claim outlasts the screen that waits for its reply;
    // - `ForgetClaims`, when the network or the local server drops what it has under way.
    // So a claim can never be refused for good. Claim only on routes that answer every request.
    //
    // A reply comes a frame or more after the tap, and what it opens (a reward, the dialog it leads to, a failure)
    // takes the screen a few frames later still: a second tap in between would land on the same button. So while the
    // UI holds answered claims (`HoldAnsweredClaims`), a claim stays under way after its reply too, until the UI has
    // seen the screen settle in a later frame and calls `SettleClaims`, or for `SettleSeconds` at most. Only a claim
    // that the player's own tap sent holds the player's taps meanwhile (`IsSettlingClaims`); one that the game sent by
    // itself, at the start of home or at a timer, leaves them free.

    /// Real seconds for which an answered claim waits at most for `SettleClaims`.
    static constexpr double SettleSeconds = 1.5;

    /// Sends the claim unless the same one is under way; false when it is, and then nothing is sent.
    static bool SendClaim(Owner owner, RouteType route, const NetMessage& request);
    /// Whether that claim is under way: for a button that has something to do before it claims, such as an ad.
    static bool IsClaiming(RouteType route, const NetMessage& request);
    /// Whether `owner` has a claim on the route that awaits its reply, whatever its request.
    static bool IsClaimingFor(Owner owner, RouteType route);
    /// Ends every claim that is under way.
    static void ForgetClaims();
    /// From now on, or no longer, a claim stays under way after its reply until `SettleClaims`. Off: it ends with it.
    /// `isPlayersTap` tells, as a claim is sent, whether the player's tap is sending it.
    static void HoldAnsweredClaims(bool hold, std::function<bool()> isPlayersTap = {});
    /// Ends every claim that was answered before this frame: what the replies opened has taken the screen.
    static void SettleClaims();
    /// Whether a claim that the player's tap sent has been answered and is still held for the screen to settle.
    static bool IsSettlingClaims();
    /// A claim was answered with `Server_Error`: it could not be saved, and nothing was paid or granted. Raised before
    /// the route's listeners run.
    Signal<RouteType> claimNotSaved;

    /// Listens until `owner` ends or is removed. `listener` takes the route's reply as a const reference. One that
    /// is added twice is called twice.
    template <class Listener>
    static void AddEvent(RouteType route, Owner owner, Listener listener) {
        Instance().Listen(route, owner, std::function(std::move(listener)));
    }

    template <class T, class Base, class Reply>
    static void AddEvent(RouteType route, T* object, void (Base::*method)(const Reply&)) {
        AddEvent(route, Owner(object), object, method);
    }

    /// A method of `object` that listens until `owner` ends: a form passes `Opening()`.
    template <class T, class Base, class Reply>
    static void AddEvent(RouteType route, Owner owner, T* object, void (Base::*method)(const Reply&)) {
        AddEvent(route, owner, [object, method](const Reply& reply) { (object->*method)(reply); });
    }

    /// Removes the listener that `owner` added last to this route.
    static void RemoveEvent(RouteType route, Owner owner);
    static void RemoveAllEvent(Owner owner);

    static bool IsNetNotReachable();

    // Replies.

    /// Delivers a reply that was made on the device, at once and by the same road as one from the game server. The
    /// listeners get a copy that has been through the wire format. `sequence` is that of the request that the reply
    /// answers, or 0 for a push.
    void FireEventLocal(RouteType route, const NetMessage& message, int sequence = 0);
    /// Ends the claim that the packet answers, then calls the route's listeners in the order they were added, unless
    /// the packet repeats a sequence number. What a listener throws ends the delivery.
    void FireEvent(const PacketCommon& packet);

    /// Binds each route to its reply type; does nothing while any route is bound.
    void BindTypes();
    template <class Reply>
    void BindProtoType(RouteType route) {
        _replyTypes[route] = &Reply::default_instance();
    }
    /// An empty reply for the route; nothing for an unbound one.
    std::optional<PacketCommon> CreateSvrMessage(int route) const;

    /// Not owned; null removes it.
    void SetRedirector(INetworkRedirector* redirector) { _redirector = redirector; }

    // The channel to the game server.

    /// Whether the deployment uses the TCP channel.
    static bool UseSocket();

    /// Opens the local channel, which discards what is sent on it and never reports anything.
    void StartOnlyLocal();
    /// Opens the TCP channel and, with a port above 0, connects it. Throws when `ip` is not a numeric address.
    void Start(const std::string& ip, int port);
    void Reconnect();
    /// The state changes when the "closed" notification arrives.
    void Close();
    /// Forgets the address and the state.
    void Clean();
    /// Drops the channel, every binding and every listener.
    void Clear();
    bool SocketConnected() const;
    void OnApplicationPause(bool pause);

    NetworkState State() const { return _state; }
    void SetState(NetworkState state) { _state = state; }

    /// Off while a connection alert shows; a lost connection is retried only while it is on.
    bool ListenIsEnabled() const { return _listenIsEnabled; }
    void EnableListen(bool enabled);

    const std::string& GetToken() const { return _token; }
    void SetToken(std::string token) { _token = std::move(token); }
    int GetSequence() { return ++_sequence; }

    void SendAuth(const std::string& distinctId, const std::string& deviceId, bool simulator);
    void SendReconnect();
    void SendDataInit();
    void SendSyncTime();
    void SendHeatBeat();
    /// Sends the requests that were kept while there was no connection.
    void ReSendNotSendMsg();

    /// Delivers a change of the connection on route 1, 2 or 3, past the packet handlers.
    void FireEventNetState(RouteType route, const ConnectMessage& message);

private:
    struct NetEvent {
        Owner owner;
        std::function<void(const NetMessage&)> listener;
    };
    struct Claim {
        RouteType route;
        std::string request;
        int sequence;
        Owner owner;
        /// The real time and the frame of the reply, for a claim held after it.
        std::optional<double> answeredAt;
        std::int64_t answeredInFrame = 0;
        bool askedByPlayer = false;
    };

    template <class Reply>
    void Listen(RouteType route, Owner owner, std::function<void(const Reply&)> listener) {
        if (!listener)
            return;
        if constexpr (!std::same_as<Reply, NetMessage>)
            CheckDefine(route, Reply::default_instance());
        Add(route, {owner, [listener](const NetMessage& reply) { listener(dynamic_cast<const Reply&>(reply)); }});
    }

    static void CheckDefine(RouteType route, const NetMessage& replyType);
    void Add(RouteType route, NetEvent event);
    /// Returns the request's sequence number.
    int Send(RouteType route, const NetMessage& message);
    const Claim* FindClaim(RouteType route, const std::string& request) const;
    /// An answered claim that still waits for the screen to settle.
    static bool IsHeld(const Claim& claim);
    void EndClaim(const PacketCommon& reply);
    void SendOnChannel(const PacketCommon& packet);
    void KeepUnsent(PacketCommon packet);

    std::map<int, const NetMessage*> _replyTypes;
    std::map<int, std::vector<std::shared_ptr<NetEvent>>> _events;
    INetworkRedirector* _redirector = nullptr;
    int _sequence = 0;
    std::unordered_set<int> _deliveredSequences;
    std::vector<Claim> _claims;
    bool _holdAnsweredClaims = false;
    std::function<bool()> _isPlayersTap;
    /// At most one request a route, in the order in which the routes first came.
    std::vector<PacketCommon> _unsent;

    bool _localChannel = false;
    std::shared_ptr<NetworkChannelHelper> _tcp;
    Lifetime _tcpUpdates;
    NetworkState _state = NetworkState::Unkown;
    std::string _address;
    int _port = 0;
    std::string _token;
    bool _listenIsEnabled = true;
    std::optional<int64_t> _pausedAt;
};

} // namespace GameProto
