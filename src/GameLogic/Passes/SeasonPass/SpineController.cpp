#include "GameLogic/Passes/SeasonPass/SpineController.h"

#include "Platform/Animation/SkeletonAnimation.h"

namespace GameLogic {

void SpineController::OnStart() {
    float seconds = 0;
    if (const Ref<SkeletonAnimation> skeleton = GetNode().GetComponentInChildren<SkeletonAnimation>()) {
        const std::string& animation = skeleton->StartingAnimation();
        seconds = animation.empty() ? 0 : skeleton->Duration(animation);
    }
    Timer::After(this, seconds, [this] { Finish(); });
}

void SpineController::Finish() {
    if (std::exchange(_done, true))
        return;
    // The callback may refresh what holds the effect, so it runs before the node goes.
    if (auto callback = std::exchange(_callback, {}))
        callback();
    GetNode().Destroy();
}

REGISTER_COMPONENT(SpineController);

} // namespace GameLogic
