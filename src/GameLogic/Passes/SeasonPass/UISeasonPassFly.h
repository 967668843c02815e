#pragma once

// The tray that receives the season's points.

#include "GameLogic/Anim/ActivityFlyOverlay.h"
#include "Platform/Ui/Image.h"

#include <queue>

namespace GameLogic {

/// The tray of a level that receives the season's points.
class UISeasonPassFly : public ActivityFlyOverlayOf<UISeasonPassFly> {
public:
    std::size_t QueuedTasks() const { return _showingTaskQueue.size(); }
    void QueueTask(int task) { _showingTaskQueue.push(task); }

    void OnInit();
    void OnDispose();

    /// Fields: those of the tray, and ImgTask.
    void Describe(Fields& fields) override;

private:
    void OnDestroy() override;
    void Clear();

    Ref<Image> _imgTask;
    std::queue<int> _showingTaskQueue;
};

} // namespace GameLogic
