#pragma once

#include "GameLogic/Data/UIEventArgs.h"
#include "Platform/Scene/Node.h"

#include <functional>

namespace GameLogic {

/// The flights of a dialog's rewards to the main screen, and the items of that screen that were lifted to meet them.
/// A form that opens at or above the lifting dialog while the lifts are held takes them back, so that no lifted item
/// shows above its dim.
class RewardFlights {
public:
    /// The lifts are watched no longer than `owner` lives.
    explicit RewardFlights(Owner owner) : _watch(owner) {}

    /// Lifts the reward's target to `order`, flies to it, and counts the held-back amount in on landing. False when
    /// nothing flies: the amount is then counted in right away, and `onLanded` never runs.
    bool Fly(RewardType type, int id, Ref<Node> from, float duration, int order, std::function<void()> onLanded = {});

    /// Takes back every lift.
    void Lower();

    /// Counts in what the top bar holds back of this kind.
    static void CountIn(RewardType type);

private:
    /// Lifts the item of the main screen that a reward of this kind flies to, until `Lower`.
    void Lift(EHighLightType target, int id, int order);
    void WatchForms();

    /// With the goods id.
    std::vector<std::pair<EHighLightType, int>> _lifts;
    /// The lowest order that an item was lifted to.
    int _lowestOrder = 0;
    /// The forms that opened while the lifts were held. A form has its depth only once its open is announced.
    std::vector<EUIFormType> _opened;
    Lifetime _watch;
};

} // namespace GameLogic
