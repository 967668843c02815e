#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

/// The account that a player signed in with. The token and the code are credentials: never log or store them.
struct SignInAccount {
    std::string userId;
    std::string token;
    std::string authorizationCode;
    std::string name;
    std::string email;
    int64_t expiryTime = 0; ///< Of the token, in Unix seconds; 0 when the service does not say.
    std::vector<std::string> permissions;
};

struct SignInResult {
    enum class Outcome { SignedIn, Cancelled, Failed };

    Outcome outcome = Outcome::Failed;
    SignInAccount account;
    std::string errorName;
    std::string errorText;
};

enum class CredentialState { Revoked, Authorized, NotFound, Transferred, Unknown };

enum class SignInProvider { Apple, Facebook, Google };

/// The sign-in of one account platform. This base class is the service of a device that has none: it is unavailable
/// and every sign-in fails. Callbacks come on the main thread, at the latest from `Update`.
class SignInService {
public:
    using Callback = std::function<void(const SignInResult&)>;

    struct Setup {
        std::string appId;
        std::string clientToken;
        /// Runs when initialising has ended, well or not.
        std::function<void()> onFinished;
        /// The service's own screen covers the game (false) or has gone again (true).
        std::function<void(bool gameShown)> onGameShown;
    };

    virtual ~SignInService() = default;

    /// The service that is installed for this run, or else the unavailable one.
    static SignInService& Of(SignInProvider provider);
    static void Install(SignInProvider provider, std::shared_ptr<SignInService> service);

    virtual bool IsAvailable() const { return false; }
    virtual bool IsInitialized() const { return false; }
    virtual void Initialize(Setup setup) {}
    /// Tells the service that the game was started or brought to the front.
    virtual void ActivateApp() {}
    virtual void Update() {}

    /// Asks the player to sign in and to grant `permissions`.
    virtual void SignIn(std::vector<std::string> permissions, Callback callback);
    /// Signs in with credentials that the device already holds, without asking.
    virtual void QuickSignIn(Callback callback) { SignIn({}, std::move(callback)); }
    virtual void SignOut() {}

    /// Answers `Unknown` together with the error when the service cannot tell.
    virtual void GetCredentialState(const std::string& userId,
                                    std::function<void(CredentialState, const SignInResult& error)> callback);
    virtual void SetRevokedCallback(std::function<void(const std::string& details)> callback) {}
};

} // namespace Platform
