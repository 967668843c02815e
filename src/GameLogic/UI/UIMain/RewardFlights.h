#pragma once

#include "GameLogic/Data/UIEventArgs.h"
#include "Platform/Scene/Node.h"

#include <functional>

namespace GameLogic {

/// The flights of a dialog's rewards to the main screen, and the items of that screen that were lifted to meet them.
class RewardFlights {
public:
    /// Lifts the reward's target to `order`, flies to it, and counts the held-back amount in on landing. False when
    /// nothing flies: the amount is then counted in right away, and `onLanded` never runs.
    bool Fly(RewardType type, int id, Ref<Node> from, float duration, int order, std::function<void()> onLanded = {});

    /// Takes back every lift.
    void Lower();

    /// Counts in what the top bar holds back of this kind.
    static void CountIn(RewardType type);

private:
    /// With the goods id.
    std::vector<std::pair<EHighLightType, int>> _lifts;
};

} // namespace GameLogic
