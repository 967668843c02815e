#pragma once

#include "Platform/Core/Object.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

/// A failure whose message says what went wrong and where: `throw Error("No row {}", id)`.
class Error : public std::runtime_error {
public:
    template <class... Args>
    explicit Error(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

/// Reports a fault of the program or of its content, one that correct code and assets never cause. The game logs it
/// and goes on; a test or a script fails. Expected failures (no network, a full disk) only go to the log.
void ReportFault(const std::string& message);

/// The faults reported since the last call, oldest first.
std::vector<std::string> TakeFaults();

/// Reports the exception in flight as a fault, naming `owner`. Only inside a `catch`.
void ReportCurrentException(Owner owner);

/// Runs a callback on behalf of `owner`. What it throws is reported as a fault and goes no further.
template <class Callback>
bool Guarded(Owner owner, Callback&& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        ReportCurrentException(owner);
        return false;
    }
}

} // namespace Platform
