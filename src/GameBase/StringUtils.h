#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Strings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Texts are UTF-8. Blanks and letter case are those of ASCII.
namespace Vemtora::StringUtils {

using Platform::Split;
using Platform::ToLower;
using Platform::Trim;

bool IsBlank(std::string_view text);
std::string ToUpper(std::string_view text);

/// The whole text as a decimal number, with an optional sign and blanks around it. The fraction mark is always ".".
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// Replaces each backslash, "u" and eight hexadecimal digits by that character. An escape that names no character
/// stays as it is.
std::string UnicodeRegexToString(std::string_view source);

} // namespace Vemtora::StringUtils
