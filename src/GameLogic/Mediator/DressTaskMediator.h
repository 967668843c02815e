#pragma once

#include "GameLogic/Mediator/MediatorManager.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Task.h"

#include <functional>

namespace GameLogic {

/// Carries the chapter on from the replies of a finished task and a claimed chapter: back to the task panel, on to the
/// reveal, or on to the next chapter's story card. After a piece chosen on a dressing screen that could not be saved,
/// it shows the saved one again.
class DressTaskMediator final : public BaseMediator {
public:
    /// Also when the task's change of idle has played out.
    void CheckChapterState();

private:
    void AddEvents() override;
    void RemoveEvents() override;

    void OnDressTaskFinishHandler(const S2C_DressTaskFinish& msg);
    void OnDressChapterFinishHandler(const S2C_DressChapterFinish& msg);
    void OnPlotPlayFinishHandler(int plotId);
    /// Once no dressing screen is putting a piece on or taking one off.
    Task<> ShowSavedPiece(std::function<void()> show);
    Task<> DressTaskFinish(int taskId);
    /// The character plays the change into the idle that the task has given it, and keeps that idle.
    Task<> PlayIdleChange();
};

} // namespace GameLogic
