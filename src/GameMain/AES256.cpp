/*
 * Wraps the AES256 calls so that a Cipher::Error becomes an empty text; a caller cannot tell that
 * from an empty result.
 */
#include "GameMain/AES256.h"

namespace GameMain::CodeUtils {

std::string Encode(std::string_view text) {
    try {
        return AES256::Encrypt(text);
    } catch (const Cipher::Error&) {
        return {};
    }
}

std::string Decode(std::string_view text) {
    try {
        return AES256::Decrypt(text);
    } catch (const Cipher::Error&) {
        return {};
    }
}

} // namespace GameMain::CodeUtils
