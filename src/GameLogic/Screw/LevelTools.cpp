/*
 * Recolours the screws of a running level without changing how many there are of each colour. The
 * refresh first shuffles colours within each visible group, then looks at the open orders and, if
 * none can be filled from the uncovered screws, swaps colours between uncovered and other screws
 * to help one order along. The second step reads the colours that the first has left, so their
 * order matters. The factory makes the tool and gives it its level, which must happen before it
 * runs.
 */
#include "GameLogic/Screw/LevelTools.h"

#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "GameLogic/Screw/ScrewLevel.h"

namespace GameLogic {

using namespace ScrewHelper;
using ScrewConstant::SCREW_COUNT_PER_SET;

namespace {

/// The ropes of the screws under the hammer are on their way already, so these keep their colours.
ScrewList Recolorable(ScrewList screws) {
    // The list is a copy, so the caller's own list keeps its screws.
    std::erase_if(screws, [](const Ref<ScrewItem>& screw) { return !screw->FetchScrewEnable(); });
    return screws;
}

/// For each colour, its fullest order that has room.
std::vector<BoxScrewInfo> FullestOrders(const std::vector<BoxScrewInfo>& orders) {
    std::vector<BoxScrewInfo> fullest;
    for (const BoxScrewInfo& order : orders) {
        // Full orders are left out, or their colour would seem to need nothing and `NearestOrder`
        // would stop at it.
        if (order.cnt >= SCREW_COUNT_PER_SET)
            continue;
        const auto known = std::ranges::find(fullest, order.color, &BoxScrewInfo::color);
        if (known == fullest.end())
            fullest.push_back(order);
        else
            known->cnt = std::max(known->cnt, order.cnt);
    }
    return fullest;
}

struct Shortfall {
    ColorIndex color;
    int missing;
};

/// Nothing when no order is open, or when one can be filled as things are.
std::optional<Shortfall> NearestOrder(const std::vector<BoxScrewInfo>& orders, const ScrewList& uncovered) {
    std::optional<Shortfall> nearest;
    for (const BoxScrewInfo& order : FullestOrders(orders)) {
        const int free = static_cast<int>(std::ranges::count(uncovered, order.color, &ScrewItem::ColorIndex));
        // Were a set 3, an order holding 1 with one free screw of its colour would miss 1. With
        // two free it would miss 0, and the search would end with nothing to fix.
        const int missing = SCREW_COUNT_PER_SET - order.cnt - free;
        if (missing <= 0)
            return std::nullopt;
        // The first order is taken even with no free screw, as a fallback. A later one replaces it
        // only if it has a free screw and misses fewer: after one missing 3, one missing 2 with
        // none free is passed over, but one missing 2 with one free is taken.
        if (!nearest || (free > 0 && missing < nearest->missing))
            nearest = {order.color, missing};
    }
    return nearest;
}

} // namespace

void LevelToolRefresh::Run() {
    DoRefresh();
    DoFix();
}

void LevelToolRefresh::DoRefresh() {
    for (const int group : _level->GetVisibleLayerGroups())
        ShuffleScrews(Recolorable(_level->GetGroupRemainScrews(group)));
}

void LevelToolRefresh::ShuffleScrews(const ScrewList& screws) {
    std::vector<ColorIndex> colors;
    for (const Ref<ScrewItem>& screw : screws)
        colors.push_back(screw->ColorIndex());
    // The same colours are dealt back in a new order, which keeps the count of each. A screw may
    // get its old colour again.
    Random::Shared().Shuffle(colors);
    for (std::size_t i = 0; i < screws.size(); ++i) {
        if (_useEffect && screws[i]->GetNode().ActiveInHierarchy())
            screws[i]->ShowRefreshEffect();
        screws[i]->SetColorIndex(colors[i]);
    }
}

void LevelToolRefresh::DoFix() {
    const ScrewList uncovered = Recolorable(_level->GetVisibleLayerRemainScrews(true));
    const std::optional<Shortfall> order = NearestOrder(_level->Director()->GetCurrentBoxScrewInfos(), uncovered);
    if (!order)
        return;

    ScrewList hidden;
    for (const Ref<ScrewLayer>& layer : _level->GetScrewLayers()) {
        for (const Ref<ScrewItem>& screw : Recolorable(layer->GetRemainScrews())) {
            // Takes no more than the order misses, from the level's layers in their order. Screws
            // already uncovered are left out, as swapping them would gain nothing.
            if (std::ssize(hidden) < order->missing && screw->ColorIndex() == order->color && !Holds(uncovered, screw))
                hidden.push_back(screw);
        }
    }

    auto partner = hidden.begin();
    for (const Ref<ScrewItem>& screw : uncovered) {
        // Ends when the partners run out, so fewer hidden screws than missing ones give a partial
        // fix. Screws that have the order's colour already are left as they are.
        if (partner == hidden.end() || screw->ColorIndex() == order->color)
            continue;
        (*partner++)->SetColorIndex(screw->ColorIndex());
        // The partner has taken this screw's old colour just before; the other way round that
        // colour would be lost.
        screw->SetColorIndex(order->color);
    }
}

std::unique_ptr<LevelToolBase> LevelToolFactory::CreateLevelTool(int type, Ref<ScrewLevel> level, bool useEffect) {
    if (type != static_cast<int>(RopeCommon::LevelToolType::Refresh))
        return nullptr;
    auto tool = std::make_unique<LevelToolRefresh>(useEffect);
    tool->SetScrewLevel(level);
    return tool;
}

} // namespace GameLogic
