#pragma once

#include "GameBase/Singleton.h"
#include "GameLogic/Archieve/CancellableWait.h"
#include "GameLogic/Settings/Account/LoginManagers.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// Numbered otherwise than the wire's `LoginAccountType`.
enum class LoginEngineType {
    LoginEngineTypeDebug = -1,
    LoginEngineAppleID = 0,
    LoginEngineTypeFaceBook = 1,
    LoginEngineTypeGoogle = 2,
};

enum class LoginSourceType { Unknown };

/// For the dialog that lets the player choose between the save on the device and the account's.
struct ChooseArchieveData {
    static constexpr char Local[] = "local";
    static constexpr char Online[] = "online";

    ArchieveInfo Info;
    std::function<void(const std::string& choice)> Callback;
};

/// Binds the save to an external account. After the platform's sign-in it asks the game server whether the account
/// has an archive. If not, or if the player prefers the save on the device, it binds the account and uploads the
/// save; otherwise it opens the download. The requests need the TCP channel: without it the flow waits until the next
/// sign-in replaces it.
class LoginEngine : public Singleton<LoginEngine> {
public:
    LoginEngine();

    /// Readies the sign-in services; part of start-up.
    static void InitInstance();

    void Login(LoginEngineType type, LoginSourceType source = LoginSourceType::Unknown);
    void Logout(LoginEngineType type, LoginSourceType source = LoginSourceType::Unknown);

    /// Goes on from a platform's sign-in.
    void ServerLogin(const BaseLoginResultModel& model);
    void ChooseArchieveFinished(const std::string& choice) { _userChoice = choice; }
    void CancelTask() { _wait.Cancel(); }
    /// Tells the player that it did not work.
    void OnAuthFail();

    /// Uploads the save, once a run.
    void AutoPushArchieve();
    /// Sends the player's level and counters to the game server, which shows them when an archive is chosen.
    void SyncUserInfo();

    void HandleBridgeData(const std::string& data);
    FacebookLoginManager& Facebook() { return _facebook; }

private:
    BaseLoginManager* ManagerOf(LoginEngineType type);
    void DebugLogin();

    Task<> DealWithArchieve(LoginAccountType type);
    Task<> LoginAndPushArchieve(LoginAccountType type, std::string from);
    void LoginAndPullArchieve(LoginAccountType type);

    template <class Reply>
    void OnLoginReturn(const Reply& reply);

    AppleLoginManager _apple;
    FacebookLoginManager _facebook;
    GoogleLoginManager _google;
    BaseLoginManager* _currentLoginManager = nullptr;

    CancellableWait _wait;
    std::optional<S2C_UserArchieveOnline> _onlineArchieve;
    std::string _loginUserId;
    std::string _userChoice;
    bool _pushedArchieveOnStart = false;
};

} // namespace GameLogic
