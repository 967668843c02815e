#pragma once

#include "Platform/Core/Strings.h"

#include <utility>

/// Gives an enumeration's values their names, for templates and for `EnumName`. Write it in the enumeration's
/// namespace, outside any class: `ENUM_NAMES(Align, Left, Center, Right);`
#define ENUM_NAMES(Type, ...)                                                                                          \
    [[maybe_unused]] inline const auto& EnumEntries(Type) {                                                            \
        using enum Type;                                                                                               \
        static const auto entries = ::Platform::Detail::NameValues<Type>({__VA_ARGS__}, #__VA_ARGS__);                 \
        return entries;                                                                                                \
    }                                                                                                                  \
    static_assert(true)

namespace Platform {

namespace Detail {

template <class E>
std::vector<std::pair<E, std::string_view>> NameValues(std::initializer_list<E> values, std::string_view names) {
    std::vector<std::pair<E, std::string_view>> entries;
    for (const std::string_view name : Split(names, ','))
        entries.emplace_back(values.begin()[entries.size()], Trim(name));
    return entries;
}

} // namespace Detail

template <class E>
concept NamedEnum = requires(E value) {
    EnumEntries(value);
};

/// Empty for a value without a name.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [candidate, name] : EnumEntries(value)) {
        if (candidate == value)
            return name;
    }
    return {};
}

/// Ignores letter case.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    const std::string wanted = ToLower(text);
    for (const auto& [value, name] : EnumEntries(E{})) {
        if (name.size() == wanted.size() && ToLower(name) == wanted)
            return value;
    }
    return std::nullopt;
}

} // namespace Platform
