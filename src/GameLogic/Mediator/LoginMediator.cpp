/*
 * Logs in with the device's guid over HTTP and spreads the reply: first into the GameData cache,
 * then to the analytics, the cached player and, if the local server runs, the save. A failure is
 * only recorded and logged, and a later event can start another attempt. ShareWithLocalServer is
 * also called by TileGridMeditor once local data is ready, which covers a login answered before
 * that.
 */
#include "GameLogic/Mediator/LoginMediator.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/CosManager.h"
#include "GameLogic/Framework/Common/MessageDialogs.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {

using LocalStorage::LocalServer;
using LocalStorage::LocalStorageManager;

void LoginMediator::AddEvents() {
    BaseMediator::AddEvents();
    GameEvent::AddEventListener(Events::UserLogin, this, &LoginMediator::BeginUserLogin);
    GameEvent::AddEventListener(Events::CheckUserLogin, this, &LoginMediator::OnCheckUserLoginEvt);
}

void LoginMediator::OnCheckUserLoginEvt() {
    const auto player = GameData::Instance().GetPlayerInfo();
    // An id below 1 means that no login has succeeded yet. Without a cached player or a network
    // the event passes without effect, and the next one checks again.
    if (player && player->id() < 1 && !NetworkManager::IsNetNotReachable())
        BeginUserLogin();
}

void LoginMediator::BeginUserLogin() {
    // Comes before the request, so the start without a socket does not depend on how the login
    // ends.
    if (!NetworkManager::UseSocket())
        NetworkManager::Instance().StartOnlyLocal();
    VemtRecord::Record_launch_progress("begin_user_init");

    C2S_HTTP_Login request;
    request.set_uuid(HttpManager::GetGuid());
    request.set_country(Utils::GetCurrentRegionName());
    request.set_language(Localization::CurrentLanguage());
    HttpRestful::PostProtobuf<S2C_HTTP_Login>(
        this, HttpConstant::URL_User_Init, request,
        [this](const S2C_HTTP_Login* reply) {
            // A null reply arrives through the success callback, so it is turned into a failure
            // here and takes the same path as a transport error.
            if (reply)
                OnUserLoginSuccess(*reply);
            else
                OnUserLoginFailed(HttpRestful::NotDecodable, "The reply is empty.");
        },
        [this](int code, const std::string& message) { OnUserLoginFailed(code, message); });
}

void LoginMediator::OnUserLoginSuccess(const S2C_HTTP_Login& reply) {
    GameData::Instance().CacheCommData(reply);
    VemtRecord::TD_UserSetOnce_UserId(reply.userid());
    VemtRecord::TD_DeviceId(ThinkingDataHelper::GetDeviceId(), ThinkingDataHelper::GetDistinctId());

    // With a positive id in the cache, OnCheckUserLoginEvt stops logging in; Events::UserLogin
    // still does so whatever the id is.
    if (const auto player = GameData::Instance().GetPlayerInfo())
        player->set_id(reply.userid());
    // Does nothing if the local server has not started; OnLocalReady then makes the same call with
    // the login that GameData holds.
    ShareWithLocalServer(reply);

    if (!reply.announcement().empty())
        UIExtension::OpenUIForm(EUIFormType::UIAnnouncement,
                                UIAnnouncementData::Create(reply.announcement(), {}, true));
    if (reply.needpushdb() > 0)
        HttpTransport::Instance().PushArchieve("auto push when auth");
}

void LoginMediator::ShareWithLocalServer(const S2C_HTTP_Login& reply) {
    if (!LocalServer::Instance().InitSuccess())
        return;
    auto& bridge = LocalStorageManager::GetR2LBridgeHandler();
    // The account and the avatar go into the save before its values are read back below, so the
    // cache gets what the save settled on rather than what the reply named.
    bridge.SetUserId(reply.userid(), reply.guid(), Utils::GetCurrentRegionName());
    bridge.SetUserAvatar(reply.avatarid(), reply.avatarframeid());
    if (const auto player = GameData::Instance().GetPlayerInfo()) {
        // The save takes the server's only while the player has chosen none, and the cache must agree with it.
        const auto& stored = LocalStorageManager::Instance().Player().Info();
        player->set_avatar(stored.avatar);
        player->set_frame(stored.frame);
    }
}

void LoginMediator::OnUserLoginFailed(int code, const std::string& message) {
    // With no server configured a failed login is expected, so it leaves no record. Otherwise code
    // 500 with the message "timeout" is recorded as "500:timeout".
    if (!NetConstant::HasServer())
        return;
    VemtRecord::Record_launch_err("user_init", fmt::format("{}:{}", code, message));
    Log::Error("ProcedureAuth OnUserInitFailed code:{} msg:{}", code, message);
}

} // namespace GameLogic
