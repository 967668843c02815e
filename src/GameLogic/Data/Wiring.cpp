#include "GameLogic/Data/Wiring.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"

namespace GameLogic::Wiring {
namespace {

/// The same in every run of the process, so not a `PerRun`: a program gives it once.
List list = nullptr;
Platform::PerRun<bool> wired;

} // namespace

void SetList(List given) {
    list = given;
}

void EnsureWired() {
    if (*wired)
        return;
    if (!list)
        throw Platform::Error("The registrations were asked for before the program gave their list");
    // Set first: a registration that asks a registry finds the run already wired instead of wiring it again.
    *wired = true;
    list();
}

} // namespace GameLogic::Wiring
