#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/Network/Http/HttpConstant.h"
#include "Platform/Net/WebRequest.h"

#include <functional>
#include <string>

namespace GameProto {

/// Told when an attempt begins and ends, for analytics. `requestId` pairs the two, and is not the "req-id" header.
using HttpStartDelegate = std::function<void(const std::string& requestId, const std::string& path)>;
using HttpEndDelegate = std::function<void(const std::string& requestId, const std::string& path, bool ok,
                                           const std::string& result, float seconds)>;

/// What every request to the game server shares: the device's GUID, the path's form and the signed headers.
/// HttpPromises.h adds the requests that are awaited.
namespace HttpManager {

/// Identifies this device's account and keys its save. Empty until start-up has made one.
std::string GetGuid();
/// Stores it at once; false when it could not be written.
bool SetGuid(const std::string& guid);
/// A new random GUID; it is not stored.
std::string GetNewGuid();
bool IsValidGuid();
/// Whether a GUID from outside may become ours: it must not be empty, and must be fit for a header.
bool IsAcceptableGuid(std::string_view guid);

/// "/v1/login" for "login" or "/login". A path that already begins with a version keeps it.
std::string GetPath(std::string_view path, std::string_view versionGroup = {});

/// The headers of one attempt, with a new request id. `signedBody` is a JSON body before it is enciphered, and empty
/// for a binary one.
HttpHeaders GetHeader(std::string_view signedBody, std::string_view contentType);

/// A one-time request id, enciphered: random characters around their checksum.
std::string GetQingQiuId(int preLen, int endLen);
std::string GetSignWithMD5(std::string_view appVersion, std::string_view reqId, std::string_view body, int64_t time);

/// The reason that requests give when the deployment has no server.
inline constexpr char NoServer[] = "No game server is set.";

} // namespace HttpManager
} // namespace GameProto
