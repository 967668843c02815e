#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/EnumNames.h"

namespace Vemtora {

/// What `EnumEntries` gives. A widely included enumeration declares that function instead of using ENUM_NAMES, so that
/// its list is compiled only once; those of the configuration tables all do.
template <class Enum>
using EnumEntryList = std::vector<std::pair<Enum, std::string_view>>;

namespace Utils {

/// The enumerator's name; empty for a value that has none.
template <NamedEnum Enum>
std::string_view EnumToString(Enum value) {
    return EnumName(value);
}

/// The enumerator of exactly that name, letter case included, if there is one.
template <NamedEnum Enum>
std::optional<Enum> TryParseEnum(std::string_view name) {
    const std::optional<Enum> value = ParseEnum<Enum>(name);
    return value && EnumName(*value) == name ? value : std::nullopt;
}

/// The enumerator of exactly that name, or the zero value.
template <NamedEnum Enum>
Enum StringToEnum(std::string_view name) {
    return TryParseEnum<Enum>(name).value_or(Enum{});
}

} // namespace Utils
} // namespace Vemtora
