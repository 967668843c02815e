/*
 * Enciphers bytes under a passphrase into Base64 text and back, and makes digests and random
 * GUIDs. Encrypt puts the header and a fresh salt before what Transform returns and encodes the
 * whole; Decrypt takes these steps in reverse and reads the salt from the text. Require turns a
 * failed step into an Error with a fixed message. The functions share no mutable state of their
 * own.
 */
#include "GameBase/Cipher.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

namespace Vemtora::Cipher {
namespace {

constexpr std::string_view Header = "Salted__";
constexpr size_t SaltLen = 8;
constexpr size_t BlockSize = 16;
constexpr size_t KeyLen = 32;
constexpr size_t IvLen = 16;

enum class Direction { Decipher, Encipher };

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* WritableBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

int Length(std::string_view text) {
    return static_cast<int>(text.size());
}

void Require(bool isMet, const char* problem) {
    if (!isMet)
        throw Error(problem);
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    Require(RAND_bytes(WritableBytes(bytes), Length(bytes)) == 1, "The random generator failed");
    return bytes;
}

std::string Hex(std::string_view bytes) {
    // Two digits for each byte keep leading zeros: 0x0a becomes "0a".
    return fmt::format("{:02x}", fmt::join(Bytes(bytes), Bytes(bytes) + bytes.size(), ""));
}

std::string Transform(Direction direction, std::string_view input, std::string_view passphrase, std::string_view salt) {
    std::array<unsigned char, KeyLen> key{};
    std::array<unsigned char, IvLen> iv{};
    const std::string password(passphrase); // The library takes a null pointer as "derive nothing".
    // Key and IV both come from the passphrase and the salt. The digest and the count of 1 are
    // part of the format: with others, stored text could no longer be read. The call returns the
    // key's length.
    Require(EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), Bytes(salt), Bytes(password), Length(password), 1, key.data(),
                           iv.data()) == KeyLen,
            "The cipher key could not be derived");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes become 32, and 32 become
    // 48.
    std::string output(input.size() + BlockSize, '\0');
    int body = 0;
    int tail = 0;
    // The context is tested first, because the calls after it use it.
    Require(context &&
                EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                  direction == Direction::Encipher) &&
                EVP_CipherUpdate(context.get(), WritableBytes(output), &body, Bytes(input), Length(input)),
            "The cipher failed");
    // Writes behind the body. When deciphering, this is where the padding is checked.
    Require(EVP_CipherFinal_ex(context.get(), WritableBytes(output) + body, &tail),
            "The enciphered text is damaged, or the passphrase is wrong");
    // `tail` is known only now; the unused room is cut off.
    output.resize(body + tail);
    return output;
}

std::string HexDigest(std::string_view bytes, const EVP_MD* kind) {
    // Room for the longest digest, cut to the real size below.
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned size = 0;
    Require(EVP_Digest(bytes.data(), bytes.size(), WritableBytes(digest), &size, kind, nullptr), "Hashing failed");
    digest.resize(size);
    return Hex(digest);
}

} // namespace

std::string Encrypt(std::string_view bytes, std::string_view passphrase) {
    const std::string salt = RandomBytes(SaltLen);
    return ToBase64(std::string(Header) + salt + Transform(Direction::Encipher, bytes, passphrase, salt));
}

std::string Decrypt(std::string_view base64, std::string_view passphrase) {
    const std::string decoded = FromBase64(base64);
    const std::string_view bytes = decoded;
    // Fewer than 8 bytes, unless none, get past this test and throw below; 8 or more without the
    // header give an empty result.
    if (bytes.empty() || (bytes.size() >= Header.size() && !bytes.starts_with(Header)))
        return {};
    Require(bytes.size() >= Header.size() + SaltLen, "The enciphered text is cut short");
    return Transform(Direction::Decipher, bytes.substr(Header.size() + SaltLen), passphrase,
                     bytes.substr(Header.size(), SaltLen));
}

std::string ToBase64(std::string_view bytes) {
    // Every started group of 3 bytes takes 4 digits, and the library adds a zero byte: 5 bytes
    // need 8 + 1. The resize drops that byte.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(WritableBytes(text), Bytes(bytes), Length(bytes)));
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.empty())
        return {};

    // The library decodes "=" as a zero digit wherever it stands.
    const size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    // Padding counts from the first "=" to the end. "QQ==" has 2 and passes, "Q=Q=" has 3 and
    // fails, and "QQ=A" fails for its last character.
    Require(digits.size() % 4 == 0 && padding <= 2 && (padding == 0 || digits.back() == '='), "The text is not Base64");

    std::string bytes(digits.size() / 4 * 3, '\0');
    Require(EVP_DecodeBlock(WritableBytes(bytes), Bytes(digits), Length(digits)) == Length(bytes),
            "The text is not Base64");
    // The library counts padding as zero bytes: "QQ==" decodes to 3 bytes, of which 1 stays.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string Md5(std::string_view bytes) {
    return HexDigest(bytes, EVP_md5());
}

std::string Sha256(std::string_view bytes) {
    return HexDigest(bytes, EVP_sha256());
}

std::string NewGuid() {
    std::string bytes = RandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40); // Version 4.
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80); // The standard variant.
    std::string guid = Hex(bytes);
    // The positions allow for the hyphens already put in, so they must ascend.
    for (const size_t position : {8, 13, 18, 23})
        guid.insert(position, 1, '-');
    return guid;
}

} // namespace Vemtora::Cipher
