#pragma once

#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// Sends the account requests. It holds, in memory only, the bind request of each platform's last sign-in, until the
/// player has decided which save the account is to keep.
namespace ArchieveHelper {

void SetAppleLoginRequest(std::string identityToken, std::string authorizationCode, std::string userIdentifier);
void SetGoogleLoginRequest(std::string accountToken, std::string authorizationCode, std::string userIdentifier);
void SetFacebookLoginRequest(std::string accessToken, std::string userIdentifier);

/// Asks whether the account of the platform's held request has an archive.
void RequestOnlineArchieve(LoginAccountType type);

/// Sends the platform's held request, and so binds its account.
void Login(LoginAccountType type);
void Logout(LoginAccountType type);

/// These bind at once, and hold nothing.
void AppleLogin(std::string identityToken, std::string authorizationCode, std::string userIdentifier);
void GoogleLogin(std::string accountToken, std::string authorizationCode, std::string userIdentifier);
void FacebookLogin(std::string accessToken, std::string userIdentifier);

} // namespace ArchieveHelper

namespace LocalizationHelper {

/// The platform's name in the player's language; empty for an unknown one.
std::string GetPlatformName(LoginAccountType type);
/// The same for "apple", "google" or "facebook", in any letter case.
std::string GetPlatformName(std::string_view platform);

} // namespace LocalizationHelper

/// `LoginAccountType_Unknown` for any text but "apple", "google" and "facebook".
LoginAccountType AccountTypeOf(std::string_view loginType);

} // namespace GameLogic
