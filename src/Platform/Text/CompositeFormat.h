#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

/// An argument of `CompositeFormat`: a whole number, a fraction or a text.
struct FormatArgument {
    FormatArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(static_cast<float>(number)) {}
    FormatArgument(const std::convertible_to<std::string_view> auto& text) : value(std::string(text)) {}

    std::variant<std::int64_t, float, std::string> value;
};

/// Fills a pattern that translators write: `{0}`, `{1:D2}` (at least two digits), `{0:F1}` (one decimal),
/// `{0:0.##}` (digits that must and that may appear), with `{{` and `}}` for braces. Nothing when the pattern is
/// malformed or names an argument that is not there.
std::optional<std::string> CompositeFormat(std::string_view pattern, const std::vector<FormatArgument>& arguments);

} // namespace Platform
