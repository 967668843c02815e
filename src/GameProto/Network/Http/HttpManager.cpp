/*
 * Supplies what requests to the game server share: the stored GUID, the form of the path and the
 * signed headers. GetHeader takes one version, one request id and one time, and uses the same
 * three values for the headers and for the signature, which also covers the body text it is given
 * and a secret cut from the app key. The GUID lives in the preferences, so GetHeader sees what
 * SetGuid last put there.
 */
#include "GameProto/Network/Http/HttpManager.h"

#include "GameBase/Utils.h"
#include "GameMain/AES256.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "Platform/Core/Random.h"
#include "Platform/Storage/KeyValueStore.h"

#include <fmt/format.h>

#include <algorithm>

namespace GameProto::HttpManager {
namespace {

constexpr char GuidKey[] = "__GAME_GUID__";
constexpr size_t SecretLength = 18;
constexpr int RequestIdHalf = 8;

std::string SigningSecret() {
    const std::string key = NetConstant::GetAppKey();
    // `substr` throws when its start lies beyond the end, so the offset is clamped to the key's
    // size. The length needs no such care: with a key of 30 characters and an offset of 20, the
    // secret is the 10 that remain.
    return key.substr(std::min<size_t>(Deployment().secretOffset, key.size()), SecretLength);
}

} // namespace

std::string GetGuid() {
    return Preferences().GetString(GuidKey);
}

bool SetGuid(const std::string& guid) {
    Preferences().SetString(GuidKey, guid);
    return Preferences().Save();
}

std::string GetNewGuid() {
    return Cipher::NewGuid();
}

bool IsValidGuid() {
    return !GetGuid().empty();
}

bool IsAcceptableGuid(std::string_view guid) {
    // The byte is taken as unsigned because a signed char would make bytes from 0x80 up negative,
    // and UTF-8 text would then fail as control characters. A line break inside a header value
    // would end the header early.
    return !guid.empty() && std::ranges::none_of(guid, [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; });
}

std::string GetPath(std::string_view path, std::string_view versionGroup) {
    const std::string rooted = (path.starts_with('/') ? "" : "/") + std::string(path);
    // One digit with a slash right after it counts as a version: "/v1/login" is left alone, while
    // "/video/list" has an 'i' in the digit's place and gets a prefix.
    const bool versioned =
        rooted.size() >= 4 && rooted[1] == 'v' && rooted[2] >= '0' && rooted[2] <= '9' && rooted[3] == '/';
    if (versioned)
        return rooted;
    return fmt::format("/{}{}", versionGroup.empty() ? NetConstant::API_VERSION : versionGroup, rooted);
}

HttpHeaders GetHeader(std::string_view signedBody, std::string_view contentType) {
    const std::string version = AppVersion();
    const std::string requestId = GetQingQiuId(RequestIdHalf, RequestIdHalf);
    const int64_t time = Utils::GetServerMilliseconds();
    HttpHeaders headers = {{"app-version", version},
                           {"os", "1"},
                           {"req-id", requestId},
                           {"content-type", std::string(contentType)},
                           {"time", std::to_string(time)},
                           {"sign", GetSignWithMD5(version, requestId, signedBody, time)},
                           {"pkg", Deployment().packageName}};
    if (IsValidGuid())
        headers.emplace_back("guid", GetGuid());
    return headers;
}

std::string GetQingQiuId(int preLen, int endLen) {
    constexpr std::string_view alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    int sum = 0;
    for (int index = 0; index < preLen + endLen; ++index) {
        id += alphabet[Random::Cosmetic().Range(0, static_cast<int>(alphabet.size()))];
        sum += id.back();
    }
    // The checksum is the sum of the character codes in hexadecimal, put in after the first
    // `preLen` characters. With one character on each side, 'a' and 'b' give 97 + 98 = 195, hence
    // "ac3b". For the 16 characters of a header's id the sum lies between 768 and 1952, which is
    // three digits in each case.
    return CodeUtils::Encode(id.insert(preLen, fmt::format("{:x}", sum)));
}

std::string GetSignWithMD5(std::string_view appVersion, std::string_view reqId, std::string_view body, int64_t time) {
    // The order of the fields and the missing separator before the secret are part of the
    // signature; any change here yields another digest.
    return Utils::MD5(
        fmt::format("app-version={}&req-id={}&time={}&body={}{}", appVersion, reqId, time, body, SigningSecret()));
}

} // namespace GameProto::HttpManager
