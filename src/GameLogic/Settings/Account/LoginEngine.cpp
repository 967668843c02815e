/*
 * Takes an account from the platform's sign-in to a bound save. Login picks a manager, whose
 * result reaches ServerLogin; that holds the bind request and starts DealWithArchieve. This
 * coroutine asks the server for the account's archive, lets the player choose if there is one, and
 * then uploads the local save or opens the download dialog. Replies and answers arrive outside the
 * coroutine, which waits on _onlineArchieve, _userChoice and _loginUserId, so these must be
 * cleared before each round sends its first request.
 */
#include "GameLogic/Settings/Account/LoginEngine.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/CosManager.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Settings/Account/ArchieveHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Extension/PlayerInfoExtension.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace GameLogic {
namespace {

struct EngineTypeNames {
    const char* name;
    const char* loginType;
};

EngineTypeNames NamesOf(LoginEngineType type) {
    switch (type) {
    case LoginEngineType::LoginEngineAppleID:
        return {"LoginEngineAppleID", LoginTypeText::Apple};
    case LoginEngineType::LoginEngineTypeFaceBook:
        return {"LoginEngineTypeFaceBook", LoginTypeText::Facebook};
    case LoginEngineType::LoginEngineTypeGoogle:
        return {"LoginEngineTypeGoogle", LoginTypeText::Google};
    default:
        return {"LoginEngineTypeDebug", ""};
    }
}

} // namespace

LoginEngine::LoginEngine() {
    NetworkManager::AddEvent(CMD_UserArchieveOnline, this,
                             [this](const S2C_UserArchieveOnline& reply) { _onlineArchieve = reply; });
    NetworkManager::AddEvent(CMD_AppleLogin, this, &LoginEngine::OnLoginReturn<S2C_AppleLogin>);
    NetworkManager::AddEvent(CMD_FacebookLogin, this, &LoginEngine::OnLoginReturn<S2C_FacebookLogin>);
    NetworkManager::AddEvent(CMD_GoogleLogin, this, &LoginEngine::OnLoginReturn<S2C_GoogleLogin>);
    // Only the manager of the latest Login is ticked; before the first one there is none.
    Engine::On(Phase::Update).Connect(this, [this] {
        if (_currentLoginManager)
            _currentLoginManager->Tick();
    });
}

void LoginEngine::InitInstance() {
    Instance()._facebook.InitFaceBookSDK();
}

// Null stands for the debug type: Login then turns to DebugLogin, and Logout does nothing.
BaseLoginManager* LoginEngine::ManagerOf(LoginEngineType type) {
    switch (type) {
    case LoginEngineType::LoginEngineAppleID:
        return &_apple;
    case LoginEngineType::LoginEngineTypeFaceBook:
        return &_facebook;
    case LoginEngineType::LoginEngineTypeGoogle:
        return &_google;
    default:
        return nullptr;
    }
}

void LoginEngine::Login(LoginEngineType type, LoginSourceType) {
    BaseLoginManager* manager = ManagerOf(type);
    if (!manager)
        return DebugLogin();
    // Set before SignIn, because ticks and bridge data reach only the current manager, and the
    // sign-in may depend on them.
    _currentLoginManager = manager;
    manager->Prepare();
    Log::Info("Use AccountType:{}", NamesOf(type).name);
    manager->SignIn([](const BaseLoginResultModel& model) { Instance().ServerLogin(model); });
}

void LoginEngine::DebugLogin() {
    if (!TestConfig::IsDebugMode())
        return;
    Log::Info("Use Fixed Google Account:{}", Deployment().debugAccountId);
    // Labelled as a Google sign-in, so the fixed account runs through the same steps as a real one
    // from here on.
    ServerLogin({.login_type = LoginTypeText::Google,
                 .account_token = Deployment().debugAccountToken,
                 .user_identifier = Deployment().debugAccountId,
                 .authorization_code = Deployment().debugAccountCode});
}

void LoginEngine::Logout(LoginEngineType type, LoginSourceType) {
    BaseLoginManager* manager = ManagerOf(type);
    if (!manager)
        return;
    manager->SignOut();
    VemtRecord::Record_AccountLogoutClick(NamesOf(type).loginType);
    // The engine type is mapped by way of its text: LoginEngineTypeGoogle gives
    // LoginTypeText::Google, which AccountTypeOf turns into LoginAccountType_Google.
    ArchieveHelper::Logout(AccountTypeOf(NamesOf(type).loginType));
}

void LoginEngine::HandleBridgeData(const std::string& data) {
    if (_currentLoginManager)
        _currentLoginManager->HandleBrigeData(data);
}

void LoginEngine::ServerLogin(const BaseLoginResultModel& model) {
    Log::Info("ServerLogin:  {}", model.ToString());
    if (model.user_identifier.empty())
        return OnAuthFail(); // There is nothing to bind.
    VemtRecord::Record_AccountLoginSuccess(model.login_type);

    const LoginAccountType type = AccountTypeOf(model.login_type);
    // This only holds the bind request. It is sent later, once it is clear which save the account
    // keeps.
    if (type == LoginAccountType_Apple)
        ArchieveHelper::SetAppleLoginRequest(model.account_token, model.authorization_code, model.user_identifier);
    else if (type == LoginAccountType_Google)
        ArchieveHelper::SetGoogleLoginRequest(model.account_token, model.authorization_code, model.user_identifier);
    else if (type == LoginAccountType_Facebook)
        ArchieveHelper::SetFacebookLoginRequest(model.account_token, model.user_identifier);
    // Has to come after the request is held, as the coroutine begins with RequestOnlineArchieve,
    // which reads the identifier from it.
    Coroutine::Start(this, DealWithArchieve(type));
}

Task<> LoginEngine::DealWithArchieve(LoginAccountType type) {
    // Values left from an earlier round would satisfy the waits below at once, and an old choice
    // or user id would then decide this round. Clearing must therefore come before the request is
    // sent.
    _onlineArchieve.reset();
    _loginUserId.clear();
    _userChoice.clear();
    ArchieveHelper::RequestOnlineArchieve(type);
    // A false result means that the wait was broken off; the round then ends with nothing bound.
    if (!co_await _wait.Until([this] { return _onlineArchieve.has_value(); }))
        co_return;

    if (!_onlineArchieve->has_data()) {
        // Any other code means that the server could not tell, and an upload might bury the account's real save.
        const ErrCodes code = _onlineArchieve->errcode();
        if (code == ErrCodes::Ok || code == User_Online_Db_Not_Found)
            co_await LoginAndPushArchieve(type, "NoOnlineArchieve");
        else
            OnAuthFail();
        co_return;
    }

    const auto answer = [](const std::string& choice) { Instance().ChooseArchieveFinished(choice); };
    // The dialog's answer comes back through ChooseArchieveFinished, and the coroutine goes on
    // once _userChoice holds a text.
    UIExtension::OpenUIForm(EUIFormType::UILoginChooseArchieve, ChooseArchieveData{_onlineArchieve->data(), answer});
    if (!co_await _wait.Until([this] { return !_userChoice.empty(); }))
        co_return;
    if (_userChoice == ChooseArchieveData::Local)
        co_await LoginAndPushArchieve(type, "SelectLocal");
    else if (_userChoice == ChooseArchieveData::Online)
        LoginAndPullArchieve(type);
}

// The order matters: the player's numbers go first, then the bind request, and the save is
// uploaded only when the bind's reply has supplied a user id. The text is taken by value because
// the coroutine still needs it after the waits.
Task<> LoginEngine::LoginAndPushArchieve(LoginAccountType type, std::string from) {
    SyncUserInfo();
    ArchieveHelper::Login(type);
    if (co_await _wait.Until([this] { return !_loginUserId.empty(); }))
        co_await CosManager::Instance().PushArchieve(from);
}

// Sends no bind request itself. The dialog gets the account type and the third-party id along with
// the archive's data, so that they travel with the download.
void LoginEngine::LoginAndPullArchieve(LoginAccountType type) {
    UIExtension::OpenUIForm(EUIFormType::UILoginProgress,
                            PullArchieveData{_onlineArchieve->data(), type, _onlineArchieve->thirdaccountid()});
}

// The three reply types share these two accessors, hence the template. A good reply sets the id
// for which LoginAndPushArchieve waits; a bad one leaves it empty and cancels the task, so no
// upload follows.
template <class Reply>
void LoginEngine::OnLoginReturn(const Reply& reply) {
    if (reply.errcode() == ErrCodes::Ok)
        _loginUserId = reply.useridentifier();
    else
        CancelTask();
}

void LoginEngine::OnAuthFail() {
    Log::Warning("The account step failed.");
    UIExtension::OpenUIForm(EUIFormType::UILoginFailed);
}

// The exchange sets the flag on the first call, so later calls return at once, even if that first
// upload failed.
void LoginEngine::AutoPushArchieve() {
    if (std::exchange(_pushedArchieveOnStart, true))
        return;
    SyncUserInfo();
    Coroutine::Start(this, IgnoreResult(CosManager::Instance().PushArchieve("Start")));
}

// Sends nothing while no player is loaded or the player has no counter. Both upload paths call it
// before the save itself is pushed.
void LoginEngine::SyncUserInfo() {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player || !player->has_counter())
        return;
    C2S_SyncUserInfo request;
    PlayerInfoExtension::CopyNumbers(*player, request);
    NetworkManager::SendMessage(CMD_SyncUserInfo, request);
}

} // namespace GameLogic
