/*
 * Parses numbers, raises ASCII letters to upper case and decodes character escapes. The public
 * number parsers share one template, which trims the text and drops a leading plus before the
 * platform's parser reads the rest.
 */
#include "GameBase/StringUtils.h"

#include <utf8.h>

#include <charconv>

namespace Vemtora::StringUtils {
namespace {

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    // "+5" is read as "5", but "+-5" keeps its plus so that it does not pass as -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return ParseNumber<Number>(text);
}

std::optional<uint32_t> ParseCharacterCode(std::string_view hexDigits) {
    uint32_t code = 0;
    const char* end = hexDigits.data() + hexDigits.size();
    // Parsing must reach the end, so one character that is not a hexadecimal digit rejects the
    // whole escape.
    if (std::from_chars(hexDigits.data(), end, code, 16).ptr != end)
        return std::nullopt;
    // Unicode ends at 10ffff, and the surrogates d800 to dfff stand for no character of their own.
    const bool isCharacter = code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return isCharacter ? std::optional(code) : std::nullopt;
}

} // namespace

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::optional<int> ParseInt(std::string_view text) {
    return Parse<int>(text);
}

std::optional<int64_t> ParseLong(std::string_view text) {
    return Parse<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}

std::string UnicodeRegexToString(std::string_view source) {
    constexpr std::string_view Prefix = "\\u";
    constexpr size_t Digits = 8;

    std::string text;
    while (!source.empty()) {
        std::optional<uint32_t> code;
        if (source.starts_with(Prefix) && source.size() >= Prefix.size() + Digits)
            code = ParseCharacterCode(source.substr(Prefix.size(), Digits));

        if (code) {
            utf8::append(*code, std::back_inserter(text));
            source.remove_prefix(Prefix.size() + Digits);
        } else {
            // Without a valid escape one byte is copied and the scan goes on right behind it.
            // Longer UTF-8 sequences pass through unchanged, byte by byte.
            text += source.front();
            source.remove_prefix(1);
        }
    }
    return text;
}

} // namespace Vemtora::StringUtils
