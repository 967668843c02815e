#pragma once

#include <string>

/// What the device says about itself, for support mails and remote filters. A text is empty when it does not say.
namespace Platform::DeviceInfo {

/// Such as "Linux".
std::string PlatformName();
std::string Model();
/// The system's name and release.
std::string OperatingSystem();
std::string TimeZoneName();

} // namespace Platform::DeviceInfo
