#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Services/SignIn.h"

#include <functional>
#include <string>

namespace GameLogic {

/// The values of `BaseLoginResultModel::login_type`.
namespace LoginTypeText {
inline constexpr char Apple[] = "apple";
inline constexpr char Facebook[] = "facebook";
inline constexpr char Google[] = "google";
} // namespace LoginTypeText

/// What a platform's sign-in gave. Any of it may be empty.
struct BaseLoginResultModel {
    std::string login_type;
    std::string account_token;
    std::string user_identifier;
    std::string authorization_code;
    std::string name;
    std::string email;

    /// For the log: without the token and the code.
    std::string ToString() const;
};

/// Runs the sign-in of one account platform.
class BaseLoginManager {
public:
    /// Called only for a sign-in that succeeded; the manager itself reports the others.
    using ResultAction = std::function<void(const BaseLoginResultModel&)>;

    virtual ~BaseLoginManager() = default;

    virtual void Prepare() {}
    /// Every frame while this is the current manager.
    virtual void Tick() {}
    virtual void SignIn(ResultAction action) = 0;
    /// Takes a token that native code of the platform obtained.
    virtual void HandleBrigeData(const std::string& data) {}
    virtual void SignOut() {}
};

/// Does nothing on a device without this sign-in.
class AppleLoginManager final : public BaseLoginManager {
public:
    /// The device preference that holds the user id of the last sign-in, for as long as its credentials hold.
    static constexpr char AppleUserIdKey[] = "AppleUserId";

    void Prepare() override;
    void Tick() override;
    void SignIn(ResultAction action) override;

    void CheckCredentialStatusForUserId(const std::string& appleUserId);
    void AttemptQuickLogin();
};

class FacebookLoginManager final : public BaseLoginManager {
public:
    void InitFaceBookSDK();

    void Tick() override;
    void SignIn(ResultAction action) override;
    void HandleBrigeData(const std::string& data) override;
    void SignOut() override;

private:
    ResultAction _resultAction;
};

class GoogleLoginManager final : public BaseLoginManager {
public:
    void Tick() override;
    void SignIn(ResultAction action) override;
    void SignOut() override;
};

/// Where a platform's native Facebook login reports.
namespace iOSCallBackHandle {
void iOSFaceBookLoginSuccessResult(const std::string& token);
void iOSFaceBookLoginFailResult(const std::string& error);
} // namespace iOSCallBackHandle

} // namespace GameLogic
