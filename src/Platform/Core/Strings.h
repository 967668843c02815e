#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Without the blanks, tabs and line breaks at either end.
std::string_view Trim(std::string_view text);

/// The parts between the separators, empty ones included. They point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The parts between runs of white space. They point into `text`.
std::vector<std::string_view> SplitWords(std::string_view text);

/// ASCII letters only.
std::string ToLower(std::string_view text);

/// What may be shown of text that came from outside, such as a peer's reply, in a log line or a report: at most
/// `limit` bytes of it, printable ASCII as it stands and every other byte (line breaks too) as \xNN, followed by the
/// whole length when some is left out.
std::string Excerpt(std::string_view text, std::size_t limit = 200);

/// The whole text as a finite decimal number that fits `T`, whatever the device's locale.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(static_cast<double>(value)))
        return std::nullopt;
    return value;
}

} // namespace Platform
