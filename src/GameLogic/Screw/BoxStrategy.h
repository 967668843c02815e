#pragma once

#include "GameLogic/Screw/ScrewConstant.h"
#include "Platform/Core/Object.h"

#include <memory>

namespace GameLogic {

class ScrewLevel;

enum class BoxStrategyType { Normal, CurrentGroupFirst };

/// Chooses the colours of a level's orders ("boxes"). Each colour that it gives is claimed in the level, so over an
/// attempt every set of screws is asked for exactly once. The first layer's sets come first.
class BaseBoxStrategy {
public:
    virtual ~BaseBoxStrategy() = default;

    void SetScrewLevel(Ref<ScrewLevel> level) { _level = level; }

    /// `Unknown` once every set is claimed.
    ColorIndex GetNextBoxColor();

    /// That colour, or `Unknown` when no set of it is left.
    ColorIndex GetNextBoxColor(ColorIndex color);

protected:
    Ref<ScrewLevel> _level;
    /// The colours given so far.
    int _boxIndex = 0;

private:
    /// Claims a set of the groups.
    virtual ColorIndex ClaimFromGroups() = 0;
};

/// Draws among the sets of all groups that feed orders, preferring colours that their layers show, and among those the
/// ones that no open order has.
class BoxStrategyNormal final : public BaseBoxStrategy {
    ColorIndex ClaimFromGroups() override;
};

/// Stays within the topmost group that still shows a colour of its own.
class BoxStrategyCurrentGroupFirst final : public BaseBoxStrategy {
    ColorIndex ClaimFromGroups() override;
};

namespace BoxStrategyFactory {

/// Null for an unknown type.
std::unique_ptr<BaseBoxStrategy> CreateBoxStrategy(BoxStrategyType type, Ref<ScrewLevel> level);

} // namespace BoxStrategyFactory
} // namespace GameLogic
