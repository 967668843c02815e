#pragma once

#include "GameBase/Singleton.h"
#include "GameProto/Network/Packet.h"
#include "Platform/Core/Object.h"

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
    /// listeners get a copy that has been through the wire format.
    void FireEventLocal(RouteType route, const NetMessage& message);
    /// Calls the route's listeners in the order they were added, unless the packet repeats a sequence number. What a
    /// listener throws ends the delivery.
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
    void Send(RouteType route, const NetMessage& message);
    void SendOnChannel(const PacketCommon& packet);
    void KeepUnsent(PacketCommon packet);

    std::map<int, const NetMessage*> _replyTypes;
    std::map<int, std::vector<std::shared_ptr<NetEvent>>> _events;
    INetworkRedirector* _redirector = nullptr;
    int _sequence = 0;
    std::unordered_set<int> _deliveredSequences;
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
