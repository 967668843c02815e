/*
 * Turns the credentials of a platform sign-in into account requests, which are either sent at once
 * or held until the player has chosen a save. The Set functions fill a map keyed by account type;
 * RequestOnlineArchieve reads the user identifier from it and Login sends the message kept there,
 * so both need an earlier Set call for the same platform. One constant table ties each account
 * type to its text, its name key and its two routes, and every lookup by type or by text searches
 * that table.
 */
#include "GameLogic/Settings/Account/ArchieveHelper.h"

#include "GameLogic/Settings/Account/LoginManagers.h"
#include "GameProto/Network/NetworkManager.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {
namespace {

struct AccountPlatform {
    LoginAccountType type;
    std::string_view loginType;
    std::string_view nameKey;
    RouteType loginRoute;
    RouteType logoutRoute;
};

// A platform needs a row here to be known at all. For a type without one, Login and Logout send
// nothing and GetPlatformName returns an empty string; a text without one becomes
// LoginAccountType_Unknown.
constexpr AccountPlatform Platforms[] = {
    {LoginAccountType_Apple, LoginTypeText::Apple, "bind_ap", CMD_AppleLogin, CMD_AppleLogout},
    {LoginAccountType_Google, LoginTypeText::Google, "bind_gp", CMD_GoogleLogin, CMD_GoogleLogout},
    {LoginAccountType_Facebook, LoginTypeText::Facebook, "bind_fb", CMD_FacebookLogin, CMD_FacebookLogout},
};

// The field is a pointer to a member, which std::ranges::find uses as its projection, so the same
// function searches by type or by loginType. The result points into the constant table and stays
// valid; it is null when no row matches.
template <class Key, class Field>
const AccountPlatform* FindPlatform(const Key& key, Field field) {
    const AccountPlatform* found = std::ranges::find(Platforms, key, field);
    return found == std::end(Platforms) ? nullptr : found;
}

struct HeldRequest {
    // Held through the common base type, so that the three kinds of request fit into one map.
    std::shared_ptr<const NetMessage> message;
    // Kept beside the message because the base type does not offer it, and RequestOnlineArchieve
    // needs it without knowing the platform's request type.
    std::string userIdentifier;
};
PerRun<std::map<LoginAccountType, HeldRequest>> heldRequests;

// Stores a copy, so the caller's request may go out of scope. A later sign-in on the same platform
// replaces the earlier request, while those of other platforms stay.
template <class Request>
void Hold(LoginAccountType type, const Request& request) {
    (*heldRequests)[type] = {std::make_shared<Request>(request), request.useridentifier()};
}

C2S_AppleLogin AppleRequest(std::string identityToken, std::string authorizationCode, std::string userIdentifier) {
    C2S_AppleLogin request;
    request.set_identitytoken(std::move(identityToken));
    request.set_authorizationcode(std::move(authorizationCode));
    request.set_useridentifier(std::move(userIdentifier));
    return request;
}

C2S_GoogleLogin GoogleRequest(std::string accountToken, std::string authorizationCode, std::string userIdentifier) {
    C2S_GoogleLogin request;
    request.set_accounttoken(std::move(accountToken));
    request.set_authorizationcode(std::move(authorizationCode));
    request.set_useridentifier(std::move(userIdentifier));
    return request;
}

// Unlike the other two, this request carries no authorization code.
C2S_FacebookLogin FacebookRequest(std::string accessToken, std::string userIdentifier) {
    C2S_FacebookLogin request;
    request.set_accesstoken(std::move(accessToken));
    request.set_useridentifier(std::move(userIdentifier));
    return request;
}

} // namespace

namespace ArchieveHelper {

void SetAppleLoginRequest(std::string identityToken, std::string authorizationCode, std::string userIdentifier) {
    Hold(LoginAccountType_Apple, AppleRequest(identityToken, authorizationCode, userIdentifier));
}

void SetGoogleLoginRequest(std::string accountToken, std::string authorizationCode, std::string userIdentifier) {
    Hold(LoginAccountType_Google, GoogleRequest(accountToken, authorizationCode, userIdentifier));
}

void SetFacebookLoginRequest(std::string accessToken, std::string userIdentifier) {
    Hold(LoginAccountType_Facebook, FacebookRequest(accessToken, userIdentifier));
}

void RequestOnlineArchieve(LoginAccountType type) {
    C2S_UserArchieveOnline request;
    request.set_accounttype(type);
    request.set_thirdaccountid((*heldRequests)[type].userIdentifier);
    NetworkManager::SendMessage(CMD_UserArchieveOnline, request);
}

void Login(LoginAccountType type) {
    const AccountPlatform* platform = FindPlatform(type, &AccountPlatform::type);
    if (!platform)
        return;
    // For a platform with no held request, operator[] adds an empty entry, whose null message
    // leads to the error log instead of a send. A message that was sent stays held.
    if (const auto request = (*heldRequests)[type].message)
        NetworkManager::SendMessage(platform->loginRoute, *request);
    else
        Log::Error("{}Login request is null", TextName(type));
}

// Uses the request that belongs to the logout route itself, so no earlier sign-in is needed. It
// leaves the held bind request in the map.
void Logout(LoginAccountType type) {
    if (const AccountPlatform* platform = FindPlatform(type, &AccountPlatform::type))
        NetworkManager::SendMessage(platform->logoutRoute, *FindRoute(platform->logoutRoute)->request);
}

void AppleLogin(std::string identityToken, std::string authorizationCode, std::string userIdentifier) {
    NetworkManager::SendMessage(CMD_AppleLogin, AppleRequest(identityToken, authorizationCode, userIdentifier));
}

void GoogleLogin(std::string accountToken, std::string authorizationCode, std::string userIdentifier) {
    NetworkManager::SendMessage(CMD_GoogleLogin, GoogleRequest(accountToken, authorizationCode, userIdentifier));
}

void FacebookLogin(std::string accessToken, std::string userIdentifier) {
    NetworkManager::SendMessage(CMD_FacebookLogin, FacebookRequest(accessToken, userIdentifier));
}

} // namespace ArchieveHelper

std::string LocalizationHelper::GetPlatformName(LoginAccountType type) {
    const AccountPlatform* platform = FindPlatform(type, &AccountPlatform::type);
    return platform ? Localization::Translate(platform->nameKey) : std::string();
}

// The table is compared letter by letter, hence the lower case first: "Google" becomes "google",
// then LoginAccountType_Google, and its row gives the key "bind_gp" to translate.
std::string LocalizationHelper::GetPlatformName(std::string_view platform) {
    return GetPlatformName(AccountTypeOf(ToLower(platform)));
}

LoginAccountType AccountTypeOf(std::string_view loginType) {
    const AccountPlatform* platform = FindPlatform(loginType, &AccountPlatform::loginType);
    return platform ? platform->type : LoginAccountType_Unknown;
}

} // namespace GameLogic
