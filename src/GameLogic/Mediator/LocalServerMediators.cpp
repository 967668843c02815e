#include "GameLogic/Mediator/LocalServerMediators.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/CosManager.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Mediator/LoginMediator.h"
#include "GameLogic/Proxy/ProxyManager.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameLogic/Settings/HeadFrameHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpManager.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"

namespace GameLogic {
namespace {

using LocalStorage::LocalServer;
using LocalStorage::LocalStorageManager;

/// Null while the local server is not running.
LocalStorage::R2LBridgeHandler* Bridge() {
    return LocalServer::Instance().InitSuccess() ? &LocalStorageManager::GetR2LBridgeHandler() : nullptr;
}

Task<> ChangeArchieve(ArchieveInfo info) {
    const std::function<void()> closeSave = [] { LocalServer::Instance().CloseAndReset(); };
    const bool swapped = co_await CosManager::Instance().ChangeArchieve(info, closeSave, nullptr);
    CosManager::Instance().swapEnded(swapped);
}

} // namespace

void TileGridMeditor::AddEvents() {
    NetworkManager::AddEvent(CMD_DataReady, this, &TileGridMeditor::OnDataReady);
    NetworkManager::AddEvent(CMD_LocalReady, this, &TileGridMeditor::OnLocalReady);
}

void TileGridMeditor::OnDataReady(const S2C_DataReady&) {
    VemtRecord::Record_launch_progress("remote_data_ready");
    if (LocalServer::Instance().InitSuccess())
        return;

    LocalSave::TryResetNewUserGuide();
    const std::string guid = HttpManager::GetGuid();
    // Once the compulsory guide is done there is a save, and one that is missing or empty has been lost.
    const auto history =
        LocalSave::HasMustGuideFinishMark() ? LocalServer::SaveHistory::Played : LocalServer::SaveHistory::MayBeNew;
    // Above all, a save that does not open must not replace the one in the cloud. Nor does a failed start write the
    // settings: the proxies would.
    if (!LocalServer::Instance().Init(LocalSave::DatabaseKey(guid), 0, history))
        return;
    try {
        ProxyManager::Instance().InitProxy(guid);
    } catch (const std::exception& error) {
        // Three lines, so that it stands out among those of the start.
        for (int line = 0; line < 3; ++line)
            Log::Error("Error: ProxyManager InitProxy is failed!!! {}", error.what());
    }

    if (GameData::Instance().HasThirdAccountBinded(LoginAccountType_Unknown))
        LoginEngine::Instance().AutoPushArchieve();
    if (LocalStorageManager::Instance().Player().Level() >= 2)
        GameEvent::Send(Events::SyncUserInfo);
}

void TileGridMeditor::OnLocalReady(const S2C_LocalReady&) {
    VemtRecord::Record_launch_progress("local_data_ready");
    // With the TCP channel, the login may well have been answered before the game server said that data was ready.
    if (const auto login = GameData::Instance().GetHttpLoginInfo())
        LoginMediator::ShareWithLocalServer(*login);
    HeadFrameHelper::InitItemList();
}

void R2LBridgeMediator::AddEvents() {
    NetworkManager::AddEvent(CMD_UserStatistics, this, [](const S2C_UserStatistics& reply) {
        LocalStorageManager::GetR2LBridgeHandler().OnUserStatistics(reply);
    });
    NetworkManager::AddEvent(CMD_CollectionUpload, this, [](const S2C_CollectionUpload& reply) {
        if (auto* bridge = Bridge(); bridge && reply.errcode() == ErrCodes::Ok)
            bridge->SetLogBatchCollectionUploadDel();
    });
    NetworkManager::AddEvent(CMD_LOG_BATCH, this, [](const S2C_LogBatch& reply) {
        if (auto* bridge = Bridge())
            bridge->LogBatchRemoveLogItemByMaxLogId(reply.maxlogid(), reply.errcode() == ErrCodes::Ok);
    });
    GameEvent::AddEventListener(Events::ChangeLocalArchieve, this, &R2LBridgeMediator::OnChangeLocalArchieve);
}

void R2LBridgeMediator::OnChangeLocalArchieve(const ArchieveInfo& info) {
    Coroutine::Start(this, ChangeArchieve(info));
}

} // namespace GameLogic
