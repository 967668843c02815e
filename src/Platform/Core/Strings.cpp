/*
 * Cuts, escapes and lower-cases text byte by byte, changing only ASCII letters in ToLower. Trim,
 * Split and SplitWords return views into the caller's text, which must outlive them; Excerpt and
 * ToLower return strings of their own.
 */
#include "Platform/Core/Strings.h"

namespace Platform {
namespace {

constexpr std::string_view WhiteSpace = " \t\r\n";

}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    return first == text.npos ? text.substr(0, 0) : text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1))
        parts.push_back(text.substr(0, end));
    parts.push_back(text);
    return parts;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    // Trimmed text starts with a word, so each round takes at least one byte and the loop ends.
    for (text = Trim(text); !text.empty(); text = Trim(text.substr(words.back().size())))
        words.push_back(text.substr(0, text.find_first_of(WhiteSpace)));
    return words;
}

std::string Excerpt(std::string_view text, std::size_t limit) {
    constexpr char Digits[] = "0123456789abcdef";
    std::string shown;
    for (const unsigned char byte : text.substr(0, limit)) {
        // The backslash is escaped too, so a "\x" in the result can only be an escape; a newline
        // shows as \x0a.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            shown += "\\x";
            shown += Digits[byte >> 4];
            shown += Digits[byte & 15];
        }
    }
    // The limit counts bytes of the input, so the escaped result may be longer.
    if (text.size() > limit)
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    }
    return lower;
}

} // namespace Platform
