#pragma once

#include "GameLogic/Screw/ScrewConstant.h"
#include "Platform/Core/Object.h"

#include <functional>
#include <vector>

namespace GameLogic {

class BoardItem;
class ScrewItem;

/// An open order and the ropes that it holds already.
struct BoxScrewInfo {
    ColorIndex color = ColorIndex::Unknown;
    int cnt = 0;
};

/// A screw of the board under the hammer; `pos` is in the world.
struct HammerScrewInfo {
    ColorIndex color = ColorIndex::Unknown;
    Vec2 pos{0};
};

/// All that the board knows of the world around it. The implementer is a component; see `LevelDirector::SetListener`.
class ILevelListener {
public:
    /// A tap chose a screw that nothing covers. To take it, call `removeAction` once, now or later, and answer true.
    /// `hideAction` makes the screw invisible while it still holds its board. Both may outlive the level.
    virtual bool OnScrewClicked(Ref<ScrewItem> screwItem, std::function<void()> hideAction,
                                std::function<void()> removeAction) = 0;

    /// A tap in hammer mode, on a board in play or (empty) on none. Nothing breaks before
    /// `LevelDirector::GrantHammer`.
    virtual void OnBoardClicked(Ref<BoardItem> boardItem, const std::vector<HammerScrewInfo>& colors) = 0;

    /// The open orders, in their order.
    virtual std::vector<ColorIndex> GetCurrentBoxColors() = 0;
    virtual std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() = 0;

    /// The part of the world that the level may fill.
    virtual Rect GetScrewAreaRect() = 0;

    /// The last screw of the level has gone. Told once.
    virtual void OnScrewFinished() = 0;

    virtual void OnLevelInitCompleted() = 0;

    /// The level cannot be played, and the log says why.
    virtual void OnLevelLoadFailed() = 0;

protected:
    ~ILevelListener() = default;
};

} // namespace GameLogic
