/*
 * Reads the system's texts from uname and the time zone from the C library, anew on each call.
 */
#include "Platform/Host/DeviceInfo.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"

#include <sys/utsname.h>

#include <ctime>

namespace Platform::DeviceInfo {
namespace {

utsname System() {
    // Zeroed, so the texts are empty if uname fails.
    utsname system{};
    uname(&system);
    return system;
}

} // namespace

std::string PlatformName() {
    return System().sysname;
}

std::string Model() {
    return System().machine;
}

std::string OperatingSystem() {
    return PlatformName() + " " + System().release;
}

std::string TimeZoneName() {
    if (Engine::Options().wallClock)
        return "UTC"; // The zone of a stepped clock.
    // The zone's short name depends on the moment, as with CET and CEST.
    const std::time_t now = WallClock::UnixSeconds();
    std::tm local{};
    return localtime_r(&now, &local) && local.tm_zone ? local.tm_zone : "";
}

} // namespace Platform::DeviceInfo
