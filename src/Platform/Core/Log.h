#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error, Fatal, Off };

/// The process's log. Safe to call from any thread. Never give it a secret.
namespace Log {

void Write(LogLevel level, std::string_view message);

/// The least level that reaches the console; `Warning` by default.
void SetConsoleLevel(LogLevel level);

/// Also writes `Info` and above to a size-bounded file. An empty path, or one that cannot be opened, turns that off.
void SetFile(const std::filesystem::path& path);

/// Shows every line, whatever its level, to `observer`. An empty function removes it.
void SetObserver(std::function<void(LogLevel, std::string_view)> observer);

template <class... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Fatal(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Fatal, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace Log
} // namespace Platform
