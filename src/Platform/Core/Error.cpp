#include "Platform/Core/Error.h"

#include "Platform/Core/Log.h"

#include <utility>

namespace Platform {
namespace {

// Nobody takes them in the shipped game, where a fault may repeat every frame.
constexpr std::size_t MaxFaultsKept = 64;

std::vector<std::string> faults;

} // namespace

void ReportFault(const std::string& message) {
    Log::Write(LogLevel::Error, message);
    if (faults.size() < MaxFaultsKept)
        faults.push_back(message);
}

std::vector<std::string> TakeFaults() {
    return std::exchange(faults, {});
}

void ReportCurrentException(Owner owner) {
    std::string message = "unknown error";
    try {
        throw;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    const std::string where = owner.DebugName();
    ReportFault(where.empty() ? message : fmt::format("{} (in {})", message, where));
}

} // namespace Platform
