/*
 * Watches the game connection and the server clock, through route events and a check in each
 * frame. A new connection leads to OnConnectOk, which sends the auth request; a good reply in
 * OnAuth either asks for the player's data or, once that is there, resumes the session and sends
 * what is still waiting. A close after start-up sets `_retryTime`, and OnLateUpdate acts on it
 * when it falls due. `_retryTimes` counts these attempts until a connection succeeds.
 */
#include "GameLogic/Mediator/NetworkMediator.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"

namespace GameLogic {
namespace {

constexpr double SyncTimeInterval = 20;
constexpr double RetryInterval = 5;

} // namespace

void NetworkMediator::AddEvents() {
    NetworkManager::AddEvent(RouteType::ConnectOk, this, &NetworkMediator::OnConnectOk);
    NetworkManager::AddEvent(RouteType::ConnectError, this, &NetworkMediator::OnConnectError);
    NetworkManager::AddEvent(RouteType::ConnectClosed, this, &NetworkMediator::OnConnectClosed);
    NetworkManager::AddEvent(CMD_Auth, this, &NetworkMediator::OnAuth);
    NetworkManager::AddEvent(CMD_Reconnect, this, &NetworkMediator::OnReconnect);
    NetworkManager::Instance().claimNotSaved.Connect(this, &NetworkMediator::OnClaimNotSaved);
    Engine::On(Phase::LateUpdate).Connect(this, &NetworkMediator::OnLateUpdate);
    HttpRestfulManager::SetSyncTimeListener(this);
    // Counts the first interval from now. Left at its initial 0, the field could make the first
    // frame send a sync at once.
    _lastSyncTime = Time::RealNow();
}

void NetworkMediator::OnClaimNotSaved(RouteType) {
    // The claim changed nothing: the player may try again once there is room. Said once the reply's listeners have
    // run, so that a screen that they bring back, such as the tasks, opens beneath it.
    Timer::NextFrame(this, [] { UiMgr::ShowNotSaved(LocalizationSet::FormatStringByKey("comm_claim_not_saved")); });
}

void NetworkMediator::OnSyncTimeReturn(int64_t delta) {
    Utils::SetServerSecondsOffset(delta);
}

void NetworkMediator::OnLateUpdate() {
    NetworkManager& network = NetworkManager::Instance();
    const double now = Time::RealNow();
    if (now - _lastSyncTime > SyncTimeInterval) {
        // Stamped when the requests go out, not when an answer comes, so a lost answer costs one
        // interval and does not cause a request in each frame.
        _lastSyncTime = now;
        network.SendSyncTime();
        HttpRestfulManager::SyncTime();
    }

    if (!_retryTime || now < *_retryTime)
        return;
    // Set before the tests below, so that without a network the check comes round again after
    // another interval and not in the next frame. The count rises all the same: three checks
    // without a network and a fourth that passes log attempt 4.
    _retryTime = now + RetryInterval;
    ++_retryTimes;
    if (!NetworkManager::IsNetNotReachable() && network.State() == NetworkState::Closed) {
        // Cleared before the call, so that a due time set by OnConnectClosed while Reconnect runs
        // would not be wiped.
        _retryTime.reset();
        network.Reconnect();
        Log::Info("DealConnectFailed.Reconnect: Try Reconnect: {}", _retryTimes);
    }
}

void NetworkMediator::OnConnectOk(const ConnectMessage&) {
    VemtRecord::Record_launch_progress("socket_ok",
                                       fmt::format("OnConnectOk {}", BoolText(GameData::Instance().RemoteIsReady())));
    UiMgr::CloseLoading();
    Log::Info("OnConnectOk:{}", _retryTimes);
    NetworkManager::Instance().SetState(NetworkState::ConnectOk);
    NetworkManager::Instance().SendAuth(ThinkingDataHelper::GetDistinctId(), ThinkingDataHelper::GetDeviceId(),
                                        ThinkingDataHelper::GetSimulator());
    // Reported before the count is zeroed. A count of 0 means that no retry came before this
    // connection, so it is not recorded as a reconnect.
    if (_retryTimes > 0)
        VemtRecord::Record_network_reconnect(_retryTimes);
    _retryTimes = 0;
    // A due time left standing would let OnLateUpdate go on counting attempts although the
    // connection is back.
    _retryTime.reset();
}

void NetworkMediator::OnAuth(const S2C_Auth& reply) {
    VemtRecord::Record_launch_progress("onauth",
                                       fmt::format("dataisready {}", BoolText(GameData::Instance().DataIsReady())));
    if (reply.errcode() != ErrCodes::Ok)
        return;
    NetworkManager& network = NetworkManager::Instance();
    if (!GameData::Instance().DataIsReady())
        return network.SendDataInit();

    network.SendReconnect();
    network.ReSendNotSendMsg();
    if (LocalStorage::LocalServer::Instance().InitSuccess())
        LocalStorage::LocalStorageManager::GetR2LBridgeHandler().OnReconnect();
}

// Once the session is resumed, the server gets the heart count held here. A failed reply, a
// missing player or a count of 0 or less sends nothing.
void NetworkMediator::OnReconnect(const S2C_Reconnect& reply) {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (reply.errcode() != ErrCodes::Ok || !player || player->counter().heart() <= 0)
        return;
    C2S_SyncUserInfo request;
    request.set_heart(player->counter().heart());
    NetworkManager::SendMessage(CMD_SyncUserInfo, request);
}

void NetworkMediator::OnConnectClosed(const ConnectMessage& message) {
    NetworkManager& network = NetworkManager::Instance();
    Log::Error("OnConnectClosed:retry {},ListenIsEnabled {}", _retryTimes, BoolText(network.ListenIsEnabled()));
    network.SetState(NetworkState::Closed);
    // A connection lost before the remote data is ready belongs to start-up: it gets no retry time
    // and is recorded as a launch error further down.
    if (network.ListenIsEnabled() && GameData::Instance().RemoteIsReady()) {
        _retryTime = Time::RealNow() + RetryInterval;
        Log::Info("DealConnectFailed.canReconnect:{}", _retryTimes);
    }
    VemtRecord::Record_network_error("server_stop", message.code(), message.msg());
    if (!GameData::Instance().RemoteIsReady())
        VemtRecord::Record_launch_err("socket_closed", "OnConnectClosed");
}

void NetworkMediator::OnConnectError(const ConnectMessage& message) {
    NetworkManager& network = NetworkManager::Instance();
    Log::Error("OnConnectError:retry {}, ListenIsEnabled {}，code {},msg {}", _retryTimes,
               BoolText(network.ListenIsEnabled()), message.code(), message.msg());
    network.SetState(NetworkState::Closed);
    VemtRecord::Record_network_error("server_error", message.code(), message.msg());
    if (!GameData::Instance().RemoteIsReady())
        VemtRecord::Record_launch_err("socket_error", "OnConnectError");
}

} // namespace GameLogic
