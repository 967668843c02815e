/*
 * Keeps one service per provider for the run and falls back to a plain `SignInService`, whose
 * sign-in answers at once with a failure. Callers therefore get a usable object whether or not
 * `Install` ran.
 */
#include "Platform/Services/SignIn.h"

#include "Platform/Core/PerRun.h"

#include <map>

namespace Platform {
namespace {

struct Installed {
    std::map<SignInProvider, std::shared_ptr<SignInService>> services;
    SignInService unavailable;
};
PerRun<Installed> installed;

SignInResult Unavailable() {
    return {.errorName = "Unavailable", .errorText = "This device has no such sign-in."};
}

} // namespace

SignInService& SignInService::Of(SignInProvider provider) {
    // `[]` adds an empty pointer for a provider that was not installed; the test below turns that
    // into the fallback.
    const auto& service = installed->services[provider];
    return service ? *service : installed->unavailable;
}

void SignInService::Install(SignInProvider provider, std::shared_ptr<SignInService> service) {
    installed->services[provider] = std::move(service);
}

void SignInService::SignIn(std::vector<std::string>, Callback callback) {
    callback(Unavailable());
}

void SignInService::GetCredentialState(const std::string&,
                                       std::function<void(CredentialState, const SignInResult&)> callback) {
    callback(CredentialState::Unknown, Unavailable());
}

} // namespace Platform
