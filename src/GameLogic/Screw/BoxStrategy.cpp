/*
 * Claims each colour in the level at the moment it is chosen, so a colour that is returned has
 * already been taken from the sets. A free draw takes from the first layer while that has colours,
 * and afterwards from the groups in the way of the strategy in use. If the groups offer nothing,
 * it falls back on what the level reports as remaining. The overload with a given colour tries the
 * first layer and the groups in the same order.
 */
#include "GameLogic/Screw/BoxStrategy.h"

#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "Platform/Core/Log.h"

namespace GameLogic {

using namespace ScrewHelper;

namespace {

/// Keeps the wanted candidates, unless there are none.
void Prefer(std::vector<ColorIndex>& candidates, const auto& isWanted) {
    // Without this check the erase would empty the list when nothing is wanted. Repeated entries
    // survive, so the odds do too: of two sets of one colour and one of another, wanting the first
    // leaves two entries.
    if (std::ranges::any_of(candidates, isWanted))
        std::erase_if(candidates, std::not_fn(isWanted));
}

/// For when the layers in play offer nothing.
ColorIndex ClaimFirstRemaining(ScrewLevel& level) {
    const auto [color, group] = level.GetGroupRemainColor();
    if (group >= 0)
        level.Groups()[group].PickColor(color);
    return color;
}

} // namespace

ColorIndex BaseBoxStrategy::GetNextBoxColor() {
    const ColorIndex color =
        _level->FirstLayerColors().empty() ? ClaimFromGroups() : _level->PickFirstLayerColor(ColorIndex::Unknown);
    if (color != ColorIndex::Unknown)
        ++_boxIndex;
    return color;
}

ColorIndex BaseBoxStrategy::GetNextBoxColor(ColorIndex color) {
    // `Unknown` must not reach `PickFirstLayerColor`, which takes it as leave to choose freely.
    if (color != ColorIndex::Unknown && _level->PickFirstLayerColor(color) == color) {
        Log::Info("BoxStrategyBase.GetNextBoxColor.Setting5: {}", EnumName(color));
    } else if (_level->RemoveColorFromAnyGroup(color)) {
        Log::Info("BoxStrategyBase.GetNextBoxColor.Setting6: {}", EnumName(color));
    } else {
        Log::Info("BoxStrategyBase.GetNextBoxColor.Failed7: {}", EnumName(color));
        return ColorIndex::Unknown;
    }
    ++_boxIndex;
    return color;
}

ColorIndex BoxStrategyNormal::ClaimFromGroups() {
    const std::vector<int> groups = _level->GetBoxLayerGroups();
    // One entry a set, so a colour is as likely as it has sets.
    std::vector<ColorIndex> candidates;
    for (const int group : groups)
        Append(candidates, _level->Groups()[group].groupColors);
    if (candidates.empty())
        return ClaimFirstRemaining(*_level);

    // From here on there is at least one candidate, since `Prefer` never empties the list.
    const std::vector<ColorIndex> visible = _level->GetBoxLayerColors();
    const std::vector<ColorIndex> open = _level->Director()->GetCurrentBoxColors();
    // The order ranks the wishes. If the one visible colour is already open and a hidden one is
    // not, the first call leaves the visible colour alone and the second then changes nothing.
    Prefer(candidates, [&](ColorIndex color) { return Holds(visible, color); });
    Prefer(candidates, [&](ColorIndex color) { return !Holds(open, color); });

    const ColorIndex color = DrawOne(candidates);
    // Stops at the first group that yields the colour, so that a single set is claimed.
    for (const int group : groups) {
        if (_level->Groups()[group].PickColor(color))
            break;
    }
    return color;
}

ColorIndex BoxStrategyCurrentGroupFirst::ClaimFromGroups() {
    int group = -1;
    const std::vector<ColorIndex> candidates = _level->GetBoxLayerColorsOfFirstGroup(group);
    ColorIndex color;
    if (candidates.empty()) {
        color = ClaimFirstRemaining(*_level);
        if (color == ColorIndex::Unknown)
            return color;
        Log::Info("===> BoxStrategyCurrentGroupFirst error2:{},{},fix.ok True", EnumName(color), group);
    } else {
        color = DrawOne(candidates);
        _level->Groups()[group].PickColor(color);
    }
    // The caller counts this colour only after the return, hence the one added here.
    Log::Debug("#BoxStrategyCurrentGroupFirst :color3 {}, boxIndex {},groupIndex {}", EnumName(color), _boxIndex + 1,
               group);
    return color;
}

std::unique_ptr<BaseBoxStrategy> BoxStrategyFactory::CreateBoxStrategy(BoxStrategyType type, Ref<ScrewLevel> level) {
    std::unique_ptr<BaseBoxStrategy> strategy;
    if (type == BoxStrategyType::Normal)
        strategy = std::make_unique<BoxStrategyNormal>();
    else if (type == BoxStrategyType::CurrentGroupFirst)
        strategy = std::make_unique<BoxStrategyCurrentGroupFirst>();
    if (strategy)
        strategy->SetScrewLevel(level);
    return strategy;
}

} // namespace GameLogic
