#include "Platform/Core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Log {
namespace {

constexpr std::size_t MaxFileBytes = 1 << 20;
constexpr std::size_t OlderFilesKept = 1;
/// The file changes only between lines, so one line must not be able to take it far past its size.
constexpr std::size_t MaxFileLineBytes = 16 << 10;

struct Outputs {
    std::recursive_mutex lock;
    LogLevel consoleLevel = LogLevel::Warning;
    spdlog::sinks::stderr_color_sink_st console;
    std::unique_ptr<spdlog::sinks::rotating_file_sink_st> file;
    std::function<void(LogLevel, std::string_view)> observer;
};

Outputs& TheOutputs() {
    static Outputs outputs;
    return outputs;
}

} // namespace

void Write(LogLevel level, std::string_view message) {
    using namespace spdlog::level;
    static constexpr level_enum Levels[] = {debug, info, warn, err, critical, off};
    Outputs& outputs = TheOutputs();
    const std::scoped_lock guard(outputs.lock);
    const spdlog::details::log_msg line("", Levels[static_cast<int>(level)], message);
    if (level >= outputs.consoleLevel)
        outputs.console.log(line);
    if (outputs.file && level >= LogLevel::Info) {
        try {
            if (message.size() > MaxFileLineBytes) {
                const std::string cut =
                    fmt::format("{}... ({} bytes in all)", message.substr(0, MaxFileLineBytes), message.size());
                outputs.file->log(spdlog::details::log_msg("", line.level, cut));
            } else {
                outputs.file->log(line);
            }
            outputs.file->flush();
        } catch (const spdlog::spdlog_ex&) {
            outputs.file.reset(); // A full disk must not turn every log line into a failure.
        }
    }
    if (outputs.observer)
        outputs.observer(level, message);
}

void SetConsoleLevel(LogLevel level) {
    const std::scoped_lock guard(TheOutputs().lock);
    TheOutputs().consoleLevel = level;
}

void SetFile(const std::filesystem::path& path) {
    Outputs& outputs = TheOutputs();
    const std::scoped_lock guard(outputs.lock);
    outputs.file.reset();
    if (path.empty())
        return;
    try {
        // The log is the player's business alone, like the folder: each file is made so, a rotation's new one too,
        // and one left readable by an older version is mended.
        spdlog::file_event_handlers privately;
        privately.before_open = [](const spdlog::filename_t& name) {
            if (const int made = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); made >= 0)
                close(made);
        };
        privately.after_open = [](const spdlog::filename_t&, std::FILE* file) { fchmod(fileno(file), 0600); };
        outputs.file = std::make_unique<spdlog::sinks::rotating_file_sink_st>(path, MaxFileBytes, OlderFilesKept, false,
                                                                              privately);
    } catch (const spdlog::spdlog_ex& error) {
        Warning("No log file: {}", error.what());
    }
}

void SetObserver(std::function<void(LogLevel, std::string_view)> observer) {
    const std::scoped_lock guard(TheOutputs().lock);
    TheOutputs().observer = std::move(observer);
}

} // namespace Platform::Log
