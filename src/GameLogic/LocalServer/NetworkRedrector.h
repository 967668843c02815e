#pragma once

#include "GameProto/Network/NetworkManager.h"

#include <deque>

namespace LocalStorage {

/// Stands between the client and the rules. A request waits for the next update, runs there as one unit of work, and
/// is answered in the update after, so no handler runs inside a sender and no listener inside a handler. The unit's
/// commit goes on while the frame does; a reply whose commit has not reached the disk by the next update waits for a
/// later one. Replies keep the order of their requests.
///
/// When the unit fails, its pushes and its reply are dropped, and a reply with `Server_Error` that repeats the
/// request's fields goes in their place. A reply carries the sequence number of its request, as a game server's does,
/// so that the client can tell which claim it answers; a push carries none.
class NetworkRedrector final : public Singleton<NetworkRedrector>, public INetworkRedirector {
public:
    NetworkRedrector();
    ~NetworkRedrector() override;

    bool NeedRedirect(RouteType route) const override;
    /// A request on a route without a handler is dropped.
    void SendMessage(RouteType route, const NetMessage& message, int sequence) override;
    /// Queues a reply or a push once the current unit of work has committed.
    void SendResponse(RouteType route, const NetMessage& message);

    /// What `handler` returns, if anything, is sent on the same route. A second handler for a route replaces the first.
    template <class Reply, class Request>
    void RegisterHandler(RouteType route, Reply (*handler)(const Request&)) {
        if constexpr (std::is_void_v<Reply>) {
            Register(route, {[handler](const NetMessage& request) { handler(dynamic_cast<const Request&>(request)); }});
        } else {
            const auto answer = [this, route, handler](const NetMessage& request) {
                Answer(route, handler(dynamic_cast<const Request&>(request)));
            };
            Register(route, {answer, &Reply::default_instance()});
        }
    }

    /// Delivers the replies whose commits are on the disk, then handles the queued requests, those that the listeners
    /// have just sent too.
    void Update();
    /// Whether each update, in every run of the process, first waits for the commits of the update before, so that a
    /// reply always comes in the update after its request. For runs whose frames follow each other with no time
    /// between them.
    static void SetWaitForDisk(bool wait) { _waitForDisk = wait; }
    static bool WaitsForDisk() { return _waitForDisk; }
    /// Only the second half: the replies wait for the next update.
    void HandleRequests();
    /// Drops everything that is queued.
    void Clear();

private:
    struct Handler {
        std::function<void(const NetMessage&)> run;
        const NetMessage* replyType = nullptr;
    };
    struct Queued {
        RouteType route;
        std::shared_ptr<const NetMessage> message;
        /// The request's; on a reply, that of the request it answers; 0 on a push.
        int sequence = 0;
    };

    void Register(RouteType route, Handler handler);
    /// Queues the reply to the request being handled.
    void Answer(RouteType route, const NetMessage& reply);
    void Queue(RouteType route, const NetMessage& message, int sequence);
    void Handle(const Queued& request);

    std::map<RouteType, Handler> _handlers;
    std::deque<Queued> _respQueue;
    std::deque<Queued> _reqQueue;
    int _answering = 0;
    static inline bool _waitForDisk = false;
};

} // namespace LocalStorage
