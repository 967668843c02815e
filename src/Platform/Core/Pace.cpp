#include "Platform/Core/Pace.h"

#include "Platform/Core/PerRun.h"

#include <utility>

namespace Platform {
namespace {

struct PaceState {
    bool fullRate = true;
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

} // namespace Platform
