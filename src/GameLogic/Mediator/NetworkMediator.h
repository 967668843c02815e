#pragma once

#include "GameLogic/Mediator/MediatorManager.h"
#include "GameProto/Network/Http/HttpRestful.h"

namespace GameLogic {

/// Keeps the clock in step with the game server. With the TCP channel on, it also authenticates each connection and
/// retries one that was lost after start-up.
class NetworkMediator final : public BaseMediator, public ISyncTime {
public:
    void OnSyncTimeReturn(int64_t delta) override;

private:
    void AddEvents() override;

    void OnLateUpdate();
    void OnConnectOk(const ConnectMessage& message);
    void OnConnectClosed(const ConnectMessage& message);
    void OnConnectError(const ConnectMessage& message);
    void OnAuth(const S2C_Auth& reply);
    void OnReconnect(const S2C_Reconnect& reply);
    void OnClaimNotSaved(RouteType route);

    double _lastSyncTime = 0;
    /// When the next try is due, while the connection is lost.
    std::optional<double> _retryTime;
    int _retryTimes = 0;
};

} // namespace GameLogic
