/*
 * Keeps a queue of task numbers for the tray, emptied when the tray is set up and when it is
 * disposed of, and drops its network listeners on destruction.
 */
#include "GameLogic/Passes/SeasonPass/UISeasonPassFly.h"

#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

void UISeasonPassFly::Describe(Fields& fields) {
    ActivityFlyOverlay::Describe(fields);
    fields("ImgTask", _imgTask);
}

void UISeasonPassFly::Clear() {
    _showingTaskQueue = {};
}

void UISeasonPassFly::OnInit() {
    // When an instance exists already, the queue is left as it is.
    if (Instance())
        return;
    ActivityFlyOverlayOf::OnInit();
    Clear();
}

void UISeasonPassFly::OnDispose() {
    ActivityFlyOverlayOf::OnDispose();
    Clear();
}

void UISeasonPassFly::OnDestroy() {
    NetworkManager::RemoveAllEvent(this);
}

REGISTER_COMPONENT(UISeasonPassFly);

} // namespace GameLogic
