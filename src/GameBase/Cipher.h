#pragma once

#include "GameBase/Namespaces.h"

#include <stdexcept>
#include <string>
#include <string_view>

/// Password-based AES-256-CBC in OpenSSL's salted format: `openssl enc -aes-256-cbc -md md5 -a -A` reads and writes
/// the same text. Stored saves and the game server both depend on this format. Usable from any thread.
namespace Vemtora::Cipher {

/// Never carries the passphrase or any of the text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base64 of "Salted__", a fresh salt and the cipher text.
std::string Encrypt(std::string_view bytes, std::string_view passphrase);

/// Empty when the decoded text is empty or lacks the "Salted__" header. Throws Error for text that is not Base64, is
/// cut short, or fails the padding check, as it nearly always does under a wrong passphrase.
std::string Decrypt(std::string_view base64, std::string_view passphrase);

/// With padding and without line breaks.
std::string ToBase64(std::string_view bytes);
/// Ignores white space; throws Error for anything else that is not Base64.
std::string FromBase64(std::string_view text);

/// 32 lower-case hexadecimal digits.
std::string Md5(std::string_view bytes);
/// 64 lower-case hexadecimal digits.
std::string Sha256(std::string_view bytes);

/// A random GUID in the 36-character hyphenated form, from the strong generator: a fixed seed does not repeat it.
std::string NewGuid();

} // namespace Vemtora::Cipher
