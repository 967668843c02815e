/*
 * Walks a pattern from brace to brace, copies the text between, and replaces each hole by its
 * formatted argument. `CompositeFormat` parses the holes and `FormatOne` picks a format by the
 * argument's type and the style. An empty optional from either means that no text is returned at
 * all, not a partly filled one.
 */
#include "Platform/Text/CompositeFormat.h"

#include "Platform/Core/Strings.h"

#include <fmt/format.h>

#include <algorithm>

namespace Platform {
namespace {

/// "0" stands for a digit that always appears and "#" for one that appears when it matters.
std::string FormatByPicture(double number, std::string_view picture) {
    const std::string_view whole = picture.substr(0, picture.find('.'));
    const std::string_view decimals = picture.substr(std::min(whole.size() + 1, picture.size()));
    // The `#` flag keeps the point even with no decimals, which the steps below count on. 7 in
    // "000" becomes "7.", then "007." and at last "007".
    std::string text = fmt::format("{:#.{}f}", std::abs(number), decimals.size());
    // At most as many zeros go as the picture has "#" decimals: 1.5 in "0.##" is "1.50" and then
    // "1.5".
    for (auto spare = std::ranges::count(decimals, '#'); spare > 0 && text.back() == '0'; --spare)
        text.pop_back();
    // The lone zero is dropped here and put back below only if the picture asks for it: 0.5 gives
    // "0.5" in "0.#" but ".5" in "#.#".
    if (text.starts_with("0."))
        text.erase(0, 1);
    text.insert(0, std::max<std::ptrdiff_t>(std::ranges::count(whole, '0') - std::ptrdiff_t(text.find('.')), 0), '0');
    if (text.back() == '.')
        text.pop_back();
    // A number that rounds to zero loses its sign: -0.001 in "0.##" is "0".
    return number < 0 && text.find_first_not_of("0.") != text.npos ? "-" + text : text;
}

std::optional<std::string> FormatOne(const FormatArgument& argument, std::string_view style) {
    // A text ignores its style.
    if (const auto* text = std::get_if<std::string>(&argument.value))
        return *text;
    const auto* whole = std::get_if<std::int64_t>(&argument.value);
    if (style.empty())
        return whole ? fmt::to_string(*whole) : fmt::to_string(std::get<float>(argument.value));

    const double number = whole ? static_cast<double>(*whole) : std::get<float>(argument.value);
    const std::optional<int> digits = ParseNumber<std::uint8_t>(style.substr(1));
    // The width counts the minus sign, so a negative number gets one more: -5 in "D2" is "-05".
    if (style[0] == 'D' && whole && digits)
        return fmt::format("{:0{}}", *whole, *digits + (*whole < 0));
    if (style[0] == 'F' && digits)
        return fmt::format("{:.{}f}", number, *digits);
    // Infinity and NaN are kept out because their text has no point for the picture to work from.
    if (style.find_first_not_of("0#.") == style.npos && std::isfinite(number))
        return FormatByPicture(number, style);
    return std::nullopt;
}

} // namespace

std::optional<std::string> CompositeFormat(std::string_view pattern, const std::vector<FormatArgument>& arguments) {
    std::string result;
    for (std::size_t brace; (brace = pattern.find_first_of("{}")) != pattern.npos;) {
        result += pattern.substr(0, brace);
        pattern.remove_prefix(brace);
        // Doubled braces are handled before holes, so "{{0}}" gives "{0}" and fills nothing.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern[0];
            pattern.remove_prefix(2);
            continue;
        }
        const std::size_t end = pattern.find('}');
        // At 0 stands a single closing brace with no hole before it; with no match the hole is
        // never closed.
        if (end == 0 || end == pattern.npos)
            return std::nullopt;
        const std::string_view hole = pattern.substr(1, end - 1);
        const std::size_t colon = hole.find(':');
        const auto index = ParseNumber<std::size_t>(hole.substr(0, colon));
        if (!index || *index >= arguments.size())
            return std::nullopt;
        const auto text = FormatOne(arguments[*index], colon == hole.npos ? "" : hole.substr(colon + 1));
        if (!text)
            return std::nullopt;
        result += *text;
        pattern.remove_prefix(end + 1);
    }
    return result.append(pattern);
}

} // namespace Platform
