#pragma once

#include "GameBase/Namespaces.h"

#include <map>
#include <string>

/// Where the game server is. The values come from the deployment settings.
namespace GameProto::NetConstant {

inline constexpr char API_VERSION[] = "v1";

/// The base address of every HTTP request. The first one that the deployment names is remembered in the device
/// preferences and holds from then on, so that a player stays with the server that knows them; a stored one that is
/// no http or https address is dropped. Empty without a server.
std::string GetServerUrl();
/// Without a server nothing is sent, and requests fail at once.
bool HasServer();
std::string GetOnlineUrl();
std::string GetCdnUrl();

/// "us", "ap" or "eu": the server farm that the base address belongs to.
std::string GetRegion();

std::string GetApiVersion();
std::string GetAppKey();

std::string TestServerUrl();
void UpdateTestServerUrl(const std::string& url);
constexpr bool UseTestUrl() {
    return false;
}

/// For each continent its countries, as comma-separated entries of a two-letter code, "|" and the Chinese name.
const std::map<std::string_view, std::string_view>& CountryRegions();

} // namespace GameProto::NetConstant
