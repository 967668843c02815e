#pragma once

/// A folder tells the folders below it what only it knows by registering with them: a feature its rules with the gate
/// of the main screen, a form what is prepared ahead of its opening, the level its warm-up with the scene switch, and
/// so on. The registries belong to the lower folders; the registrations are one explicit list on top, which knows
/// every folder (`Procedure/Wiring.h`), and run once a run, before any of those registries is first asked. So they
/// never depend on the order of static initialisation, and a game restarted within one process registers again.
namespace GameLogic::Wiring {

/// The list of registrations.
using List = void (*)();

/// Gives the list. Each program that runs the game logic does so once, before its first run: the game's start-up,
/// and the test programs and tools that run parts of it without the start-up.
void SetList(List list);

/// Runs the list unless this run has already. Each registry calls it before it answers; without a list it throws.
void EnsureWired();

} // namespace GameLogic::Wiring
