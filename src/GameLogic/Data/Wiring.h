#pragma once

/// A folder tells the folders below it what only it knows by registering with them: a feature its rules with the gate
/// of the main screen, the level its warm-up with the scene switch, and so on. The registries belong to the lower
/// folders; the registrations are one explicit list on top, which knows every folder, and run once a run, before any
/// of those registries is first asked. So they never depend on the order of static initialisation, and a game
/// restarted within one process registers again.
namespace GameLogic::Wiring {

/// Runs `WireAll` unless this run has already. Each registry calls it before it answers.
void EnsureWired();

/// The list: defined in `Procedure/Wiring.cpp`.
void WireAll();

} // namespace GameLogic::Wiring
