/*
 * Feeds server replies into the clock offset, the analytics, home's dialog chain and the reward
 * screen, and uploads the player's numbers after a level reply or on an event. GameLogicSystem
 * stands apart from that and keeps music and connection in step with the application's pauses. On
 * the way back it closes the connection, reconnects or asks for the time, and OnSyncTime takes the
 * answer to the last.
 */
#include "GameLogic/Mediator/GameMediator.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Extension/PlayerInfoExtension.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"

namespace GameLogic {

void GameMediator::AddEvents() {
    BaseMediator::AddEvents();
    NetworkManager::AddEvent(CMD_SyncTime, this, &GameMediator::OnSyncTime);
    NetworkManager::AddEvent(CMD_LevelUpdate, this, &GameMediator::OnLevelUpdate);
    NetworkManager::AddEvent(CMD_FloatAdsReward, this, &GameMediator::OnFloatAdsReward);
    GameEvent::AddEventListener(Events::SyncUserInfo, this, &GameMediator::SyncUserInfo);
}

void GameMediator::OnSyncTime(const S2C_SyncTime& reply) {
    // The offset is server time minus local time: a ts of 1000 against a local 940 stores 60. A ts
    // of 0 or less counts as a failure even with an Ok code, and the former offset stays.
    if (reply.errcode() == ErrCodes::Ok && reply.ts() > 0)
        Utils::SetServerSecondsOffset(reply.ts() - Utils::GetTimestampSeconds());
    else
        Log::Error("SyncTime failed code:{} msg:{}", TextName(reply.errcode()), reply.errmsg());
}

void GameMediator::OnLevelUpdate(const S2C_LevelUpdate& reply) {
    VemtRecord::TD_UserSet_user_level(reply.level());
    // A reply without a reward reads as 0 diamonds, because unset protobuf messages give their
    // defaults, and then no gain is recorded.
    if (const int diamonds = reply.reward().counter().diamond(); diamonds > 0)
        VemtRecord::Record_gem_get_success("function_levelup_get", diamonds);

    if (reply.errcode() == ErrCodes::Ok && reply.level() > 0)
        UIMainAutoOpenMgr::Instance().OnPlayerLevelUp(reply.level());

    // Late enough for the counters that the level brought to be in the cache.
    MainThreadDispatcher::Enqueue([this] { SyncUserInfo(); }, 2, this);
}

void GameMediator::OnFloatAdsReward(const S2C_FloatAdsReward& reply) {
    if (reply.errcode() == 0)
        UiMgr::OpenUISimpleReward(reply.reward());
}

void GameMediator::SyncUserInfo() {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return;
    C2S_HTTP_SyncUserInfo request;
    PlayerInfoExtension::CopyNumbers(*player, *request.mutable_userinfo());
    // Posted without handlers, so nothing here reacts to the outcome; the next sync sends the
    // numbers afresh.
    HttpRestful::PostProtobuf<S2C_HTTP_SyncUserInfo>(HttpConstant::URL_SYNC_USER_INFO, request);
}

bool GameLogicSystem::OnInit() {
    NetworkManager::AddEvent(CMD_ServerError, this, [](const S2C_ServerError&) { NetworkManager::Instance().Close(); });
    NetworkManager::AddEvent(CMD_ServerUpgrade, this,
                             [](const S2C_ServerUpgrade&) { NetworkManager::Instance().Close(); });
    return true;
}

void GameLogicSystem::OnDestroy() {
    // Both routes were added with this object as their owner, so one call drops them.
    NetworkManager::RemoveAllEvent(this);
}

void GameLogicSystem::OnApplicationPause(bool pause) {
    Log::Info("-----GameLogicSystem.OnApplicationPause----:{},musicId {}", BoolText(pause),
              SoundHelper::CurrentPlayingMusicID());
    SoundComponent::Instance().StopAllSounds();
    // The id noted here is what the resume plays again; while it is 0, nothing starts.
    if (pause)
        _curMusicId = SoundHelper::CurrentPlayingMusicID();
    else if (_curMusicId > 0)
        SoundHelper::PlayMusic(_curMusicId, true);

    NetworkManager& network = NetworkManager::Instance();
    network.OnApplicationPause(pause);
    // Reachability is asked before the state, so a closed connection is not reopened while there
    // is no network.
    if (pause) {
        Guarded(this, VemtRecord::TD_OnApplicationPause);
    } else if (NetworkManager::IsNetNotReachable()) {
        network.Close();
    } else if (network.State() == NetworkState::Closed) {
        network.Reconnect();
    } else {
        network.SendSyncTime();
    }
}

} // namespace GameLogic
