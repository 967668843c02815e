/*
 * Keeps the current procedure and switches to the requested one during the update phase; on
 * teardown both are destroyed without `OnLeave`.
 */
#include "Platform/Framework/Procedure.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace Platform {
namespace {

PerRun<ProcedureMachine> machine;

}

ProcedureMachine::ProcedureMachine() {
    Engine::On(Phase::Update).Connect(this, &ProcedureMachine::Update);
    Engine::TearingDown().Connect(this, [this] {
        _next.reset();
        _current.reset();
    });
}

ProcedureMachine& ProcedureMachine::Instance() {
    return *machine;
}

void ProcedureMachine::Update() {
    // A procedure about to be left gets no further update.
    if (_current && !_next)
        Guarded(*_current, [this] { _current->OnUpdate(); });
    // Taking the request empties `_next`, so one made in `OnLeave` or `OnEnter` is served by
    // another round in the same frame.
    while (std::unique_ptr<Procedure> next = std::move(_next)) {
        if (_current)
            Guarded(*_current, [this] { _current->OnLeave(); });
        _current = std::move(next);
        Log::Info("Entering {}", _current->DebugName());
        Guarded(*_current, [this] { _current->OnEnter(); });
    }
}

} // namespace Platform
