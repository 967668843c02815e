/*
 * Holds what callers ask of the window's loop, a full-rate flag and the soonest wake-up, until a
 * Take call reads the request and resets it.
 */
#include "Platform/Core/Pace.h"

#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {

struct PaceState {
    // Starts true, so the first frame of a run counts as wanting the full rate.
    bool fullRate = true;
    std::optional<double> wake;
};

PerRun<PaceState> pace;

} // namespace

bool Pace::IsIdleLoopName(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return name.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with("idle");
}

void Pace::KeepFullRate() {
    pace->fullRate = true;
}

bool Pace::TakeFullRate() {
    return std::exchange(pace->fullRate, false);
}

bool Pace::FullRateWanted() {
    return pace->fullRate;
}

void Pace::WakeWithin(double seconds) {
    std::optional<double>& wake = pace->wake;
    // With 2.0 stored, a request for 0.5 replaces it and a later 3.0 changes nothing.
    wake = std::min(wake.value_or(seconds), seconds);
}

std::optional<double> Pace::TakeWake() {
    return std::exchange(pace->wake, std::nullopt);
}

} // namespace Platform
