/*
 * Runs the Apple, Facebook and Google sign-ins through the platform's sign-in services and turns a
 * successful result into a `BaseLoginResultModel` for the caller's action. Other outcomes never
 * reach that action: they are logged and recorded here, and a Facebook or Google failure also goes
 * to the login engine for its dialog. The stored Apple user id is shared state, written by both
 * Apple sign-ins and removed on revocation or by the credential check. The Facebook manager keeps
 * its last action, so that a token from native code can take the same path as a normal sign-in.
 */
#include "GameLogic/Settings/Account/LoginManagers.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic {
namespace {

using Outcome = SignInResult::Outcome;

SignInService& Apple() {
    return SignInService::Of(SignInProvider::Apple);
}

SignInService& Facebook() {
    return SignInService::Of(SignInProvider::Facebook);
}

SignInService& Google() {
    return SignInService::Of(SignInProvider::Google);
}

// The values are matched to the fields by position and all are strings, so reordering
// `BaseLoginResultModel` would still compile and put them in the wrong fields.
BaseLoginResultModel ModelOf(const char* loginType, const SignInAccount& account) {
    return {loginType, account.token, account.userId, account.authorizationCode, account.name, account.email};
}

/// A player who cancelled knows it; only a failure gets the dialog.
void ReportNoSignIn(const char* loginType, const SignInResult& result) {
    const bool cancelled = result.outcome == Outcome::Cancelled;
    Log::Info("{}: {}", loginType, cancelled ? "User cancelled login" : "User login fail");
    if (!cancelled)
        LoginEngine::Instance().OnAuthFail();
    // Both outcomes are recorded; a cancel gets a fixed text in place of the service's error text.
    VemtRecord::Record_AccountLoginFailed(loginType, cancelled ? "user cancel login" : result.errorText);
}

void FBLog(std::string_view text) {
    Log::Info("facebook.log:{}", text);
}

void ForgetAppleUser() {
    Preferences().Remove(AppleLoginManager::AppleUserIdKey);
}

} // namespace

std::string BaseLoginResultModel::ToString() const {
    return fmt::format("login_type {}, user_identifier {}, name {}, email {}", login_type, user_identifier, name,
                       email);
}

void AppleLoginManager::Prepare() {
    // The callback captures nothing, so it does not depend on the lifetime of this manager.
    Apple().SetRevokedCallback([](const std::string& details) {
        Log::Info("Received revoked callback {}", details);
        ForgetAppleUser();
    });
}

void AppleLoginManager::Tick() {
    Apple().Update();
}

void AppleLoginManager::SignIn(ResultAction action) {
    if (!Apple().IsAvailable())
        return;
    Apple().SignIn({"full_name", "email"}, [action](const SignInResult& result) {
        if (result.outcome == Outcome::SignedIn) {
            // The id is stored before the action runs, so whatever the action starts already finds
            // it in the preferences.
            Preferences().SetString(AppleUserIdKey, result.account.userId);
            action(ModelOf(LoginTypeText::Apple, result.account));
        } else {
            // Name and text are joined by a comma only when there is a text: "E" and "denied" give
            // "E,denied", while "E" alone stays "E".
            VemtRecord::Record_AccountLoginFailed(
                LoginTypeText::Apple, result.errorName + (result.errorText.empty() ? "" : "," + result.errorText));
            Log::Warning("Sign in with Apple failed {} {}", result.errorName, result.errorText);
        }
    });
}

// Only a definite answer, revoked or not found, removes the stored id. An unknown state means the
// query itself failed, so the id stays.
void AppleLoginManager::CheckCredentialStatusForUserId(const std::string& appleUserId) {
    Apple().GetCredentialState(appleUserId, [](CredentialState state, const SignInResult& error) {
        if (state == CredentialState::Revoked || state == CredentialState::NotFound)
            ForgetAppleUser();
        else if (state == CredentialState::Unknown)
            Log::Warning("Error while trying to get credential state {} {}", error.errorName, error.errorText);
    });
}

// Only refreshes the stored user id. It builds no model and calls no action, so it does not start
// a login on the game server.
void AppleLoginManager::AttemptQuickLogin() {
    Apple().QuickSignIn([](const SignInResult& result) {
        if (result.outcome == Outcome::SignedIn)
            Preferences().SetString(AppleUserIdKey, result.account.userId);
        else
            Log::Warning("Quick Login Failed {} {}", result.errorName, result.errorText);
    });
}

void FacebookLoginManager::InitFaceBookSDK() {
    // Serves both paths: called at once when the SDK is already up, or by the service when
    // initialization finishes. It asks `IsInitialized` again because finishing does not mean
    // success.
    const auto activate = [] {
        if (Facebook().IsInitialized())
            Facebook().ActivateApp();
        else
            Log::Info("Failed to Initialize the Facebook SDK");
    };
    if (Facebook().IsInitialized())
        return activate();
    // While the game is hidden the time scale is 0, which stops scaled time; on return it is set
    // to 1, whatever it was before.
    Facebook().Initialize({.appId = Deployment().facebookAppId,
                           .clientToken = Deployment().facebookClientToken,
                           .onFinished = activate,
                           .onGameShown = [](bool shown) { Time::SetScale(shown ? 1 : 0); }});
}

void FacebookLoginManager::Tick() {
    Facebook().Update();
}

void FacebookLoginManager::SignIn(ResultAction action) {
    // Kept for `HandleBrigeData`. The callback below holds its own copy, so a later `SignIn` does
    // not redirect the result of an earlier one.
    _resultAction = action;
    Facebook().SignIn({"public_profile", "email"}, [action](const SignInResult& result) {
        FBLog(fmt::format("AuthCallback.islogin:{}", BoolText(result.outcome == Outcome::SignedIn)));
        if (result.outcome != Outcome::SignedIn)
            return ReportNoSignIn(LoginTypeText::Facebook, result);
        FBLog(fmt::format(" fbtokenInfo: uid {},exptime {}", result.account.userId, result.account.expiryTime));
        for (const std::string& permission : result.account.permissions)
            FBLog(permission);
        action(ModelOf(LoginTypeText::Facebook, result.account));
    });
}

// The model carries just the login type and the token; the other fields stay empty. Before the
// first `SignIn` there is no action and the token is dropped, since calling an empty
// `std::function` would throw.
void FacebookLoginManager::HandleBrigeData(const std::string& data) {
    if (_resultAction)
        _resultAction({.login_type = LoginTypeText::Facebook, .account_token = data});
}

void FacebookLoginManager::SignOut() {
    Facebook().SignOut();
}

void GoogleLoginManager::Tick() {
    Google().Update();
}

void GoogleLoginManager::SignIn(ResultAction action) {
    Google().SignIn({"profile", "email"}, [action](const SignInResult& result) {
        if (result.outcome == Outcome::SignedIn)
            action(ModelOf(LoginTypeText::Google, result.account));
        else
            ReportNoSignIn(LoginTypeText::Google, result);
    });
}

void GoogleLoginManager::SignOut() {
    Google().SignOut();
}

// Goes straight to the engine's Facebook manager, whichever manager is current, and so continues
// with the action of the last Facebook `SignIn`.
void iOSCallBackHandle::iOSFaceBookLoginSuccessResult(const std::string& token) {
    LoginEngine::Instance().Facebook().HandleBrigeData(token);
    Log::Warning("iOSFaceBookLoginSuccessResult");
}

void iOSCallBackHandle::iOSFaceBookLoginFailResult(const std::string& error) {
    Log::Warning("iOSFaceBookLoginFailResult{}", error);
}

} // namespace GameLogic
