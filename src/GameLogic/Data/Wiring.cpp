#include "GameLogic/Data/Wiring.h"

#include "Platform/Core/PerRun.h"

#include <utility>

namespace GameLogic::Wiring {
namespace {

Platform::PerRun<bool> wired;

} // namespace

void EnsureWired() {
    // Set first: a registration that asks a registry finds the run already wired instead of wiring it again.
    if (!std::exchange(*wired, true))
        WireAll();
}

} // namespace GameLogic::Wiring
