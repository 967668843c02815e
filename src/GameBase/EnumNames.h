#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Vemtora {

/// One enumerator. An enumeration gets names by declaring `std::span<const EnumMember> EnumMembers(TheEnum)` beside
/// itself, as every enumeration of the configuration tables does.
struct EnumMember {
    std::string_view name;
    int value;
};

namespace Utils {

/// The enumerator's name; empty for a value that has none.
template <typename Enum>
std::string_view EnumToString(Enum value) {
    for (const EnumMember& member : EnumMembers(value)) {
        if (member.value == static_cast<int>(value))
            return member.name;
    }
    return {};
}

/// The enumerator of exactly that name, if there is one.
template <typename Enum>
std::optional<Enum> TryParseEnum(std::string_view name) {
    for (const EnumMember& member : EnumMembers(Enum{})) {
        if (member.name == name)
            return static_cast<Enum>(member.value);
    }
    return std::nullopt;
}

/// The enumerator of that name, or the zero value.
template <typename Enum>
Enum StringToEnum(std::string_view name) {
    return TryParseEnum<Enum>(name).value_or(Enum{});
}

} // namespace Utils
} // namespace Vemtora
