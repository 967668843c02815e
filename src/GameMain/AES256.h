#pragma once

#include "GameBase/Cipher.h"
#include "GameMain/DeploymentSettings.h"

namespace GameMain {

/// The cipher of the game server's HTTP interface. Each direction has a passphrase of its own, so what `Encrypt`
/// writes is not what `Decrypt` reads. Errors are those of Cipher.h.
class AES256 {
public:
    static const std::string& GetEncodePhase() { return Deployment().requestPassphrase; }
    static const std::string& GetDecodePhase() { return Deployment().replyPassphrase; }

    static std::string Encrypt(std::string_view text, std::string_view passphrase = GetEncodePhase()) {
        return Cipher::Encrypt(text, passphrase);
    }
    static std::string Decrypt(std::string_view encrypted, std::string_view passphrase = GetDecodePhase()) {
        return Cipher::Decrypt(encrypted, passphrase);
    }
};

/// AES256 for callers that take "" for a failure.
namespace CodeUtils {

std::string Encode(std::string_view text);
std::string Decode(std::string_view text);

} // namespace CodeUtils
} // namespace GameMain
