#pragma once

#include "Platform/Services/Analytics.h"

#include <filesystem>
#include <memory>

/// Analytics providers that keep everything on the device: each call appends one line of JSON to a file. With an empty
/// path nothing is written; a file that cannot be written is logged once and given up for the run.
namespace Platform::AnalyticsFiles {

/// A file that would grow beyond this becomes "<name>.old", which replaces the one before, and a new one is begun.
inline constexpr std::uintmax_t MaxFileBytes = 512 * 1024;

std::unique_ptr<EventAnalytics> OpenEventAnalytics(std::filesystem::path file, std::string distinctId,
                                                   std::string deviceId);
std::unique_ptr<AppAnalytics> OpenAppAnalytics(std::filesystem::path file);
/// It knows of no campaigns, so it never reports a source.
std::unique_ptr<Attribution> OpenAttribution(std::filesystem::path file);

} // namespace Platform::AnalyticsFiles
