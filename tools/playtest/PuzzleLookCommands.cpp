// Commands that hold the board and the orders to what a player reads from them: an order that takes no more ropes
// looks done, and a screw that a tap cannot take looks covered.

#include "playtest/Script.h"

#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/ScrewLayer.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Canvas.h"

namespace Playtest {
namespace {

using GameLogic::ColorIndex;
using GameLogic::RopeOrder;

/// The sorting order of the nearest canvas on or over the node.
int SortingOrderOf(const Node& node) {
    const Ref<Canvas> canvas = node.GetComponentInParent<Canvas>();
    return canvas ? canvas->SortingOrder() : 0;
}

/// The stitched label with a tick that a full order wears over its places, its tick drawn over every ball, so that a
/// ball in flight or landed never hides it.
bool LooksDone(const RopeOrder& order) {
    const Ref<Node> mark = order.GetNode().Find("Spool/Done");
    const Ref<Node> tick = order.GetNode().Find("Spool/Done/Tick"), balls = order.GetNode().Find("Spool/Balls");
    return mark && mark->ActiveInHierarchy() && mark->LocalScale().x > 0 && tick && tick->ActiveInHierarchy() &&
           balls && SortingOrderOf(*tick) > SortingOrderOf(*balls);
}

/// Looks at every order at the end of each frame, from the `watch orders` that made it until the run ends.
class OrderWatch : public Object {
public:
    OrderWatch() { Engine::On(Phase::EndOfFrame).Connect(this, &OrderWatch::Look); }

    /// What misled, once for each order and kind of fault until it is mended.
    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }
    int FullOrdersSeen() const { return _fullSeen; }

private:
    void Look() {
        std::set<std::string> now;
        for (const Ref<RopeOrder>& order : Scene::FindComponents<RopeOrder>()) {
            if (!order->IsActiveAndEnabled())
                continue;
            // Full, or painted and waiting for its next colour.
            const bool isDone = order->RopeCount() == RopeOrder::RopeMax || order->Color() == ColorIndex::Unknown;
            _fullSeen += isDone && order->Color() != ColorIndex::Unknown && !_wasFull.contains(order->GetNode().Path());
            if (isDone && order->Color() != ColorIndex::Unknown)
                _wasFull.insert(order->GetNode().Path());
            else if (!isDone)
                _wasFull.erase(order->GetNode().Path());
            std::string fault;
            if (isDone && !LooksDone(*order))
                fault = fmt::format("the order in slot {} takes no rope ({} of {}, colour {}) but looks open",
                                    order->Index(), order->RopeCount(), RopeOrder::RopeMax,
                                    static_cast<int>(order->Color()));
            else if (!isDone && LooksDone(*order))
                fault = fmt::format("the order in slot {} has room ({} of {}) but looks done", order->Index(),
                                    order->RopeCount(), RopeOrder::RopeMax);
            if (fault.empty())
                continue;
            now.insert(fault);
            if (!_reported.contains(fault))
                _faults.push_back(fault);
        }
        _reported = std::move(now);
    }

    std::vector<std::string> _faults;
    std::set<std::string> _reported;
    std::set<std::string> _wasFull;
    int _fullSeen = 0;
};

PerRun<std::optional<OrderWatch>> watch;

/// The seconds that a screw's shade takes to follow a board that comes or goes, and a little more.
constexpr float ShadeSettles = 0.3f;

using CoverStates = std::map<const GameLogic::ScrewItem*, std::pair<Ref<GameLogic::ScrewItem>, bool>>;

/// Whether a board covers each screw in play.
CoverStates CoverOfScrews() {
    const Ref<GameLogic::LevelDirector> director = GameLogic::LevelDirector::Instance();
    if (!director)
        throw Error("no level is being played");
    CoverStates states;
    if (!director->CurrentLevel())
        return states;
    for (const Ref<GameLogic::ScrewLayer>& layer : director->CurrentLevel()->GetScrewLayers()) {
        if (!layer->IsWorkLayer())
            continue;
        for (const Ref<GameLogic::ScrewItem>& screw : layer->GetRemainScrews())
            states[screw.Get()] = {screw, director->IsCovered(*screw)};
    }
    return states;
}

/// Judges the screws that were covered, or free, at both looks, by how their heads are drawn now.
void ExpectHonestScrews(Player& player) {
    player.WaitWhile([] { return CoverOfScrews().empty() ? "no screw is in play" : ""; });
    const CoverStates before = CoverOfScrews();
    player.Wait(ShadeSettles);
    int covered = 0, free = 0;
    std::vector<std::string> faults;
    for (const auto& [key, now] : CoverOfScrews()) {
        const auto& [screw, isCovered] = now;
        const auto was = before.find(key);
        if (was == before.end() || was->second.second != isCovered)
            continue;
        ++(isCovered ? covered : free);
        const Vec2 at = screw->GetNode().Position();
        const std::string name =
            fmt::format("the screw of colour {} at ({:.1f}, {:.1f}) in {}", static_cast<int>(screw->ColorIndex()), at.x,
                        at.y, screw->Layer()->GetNode().Name());
        const Color head = screw->ScrewImage()->Color();
        const float brightest = std::max({head.r, head.g, head.b});
        if (isCovered && brightest > 0.8f)
            faults.push_back(name + " is covered but drawn as bright as a free one");
        else if (!isCovered && brightest < 0.99f)
            faults.push_back(name + " is free but drawn shaded");
    }
    if (!faults.empty())
        throw Error("{} of {} screws mislead: {}", faults.size(), covered + free, fmt::join(faults, "; "));
    if (covered == 0 || free == 0)
        throw Error("the board shows {} covered and {} free screws at rest: that proves nothing", covered, free);
}

const Command commands[] = {
    {"watch orders",
     [](const Line&) {
         if (!*watch)
             watch->emplace();
     }},
    {"expect honest orders",
     [](const Line& line) {
         if (!*watch)
             throw Error("nothing watches the orders: begin with `watch orders`");
         if (const std::vector<std::string> faults = (*watch)->TakeFaults(); !faults.empty())
             throw Error("an order misled: {}", fmt::join(faults, "; "));
         const int least = line.Has(0) ? line.Word<int>(0) : 1;
         if ((*watch)->FullOrdersSeen() < least)
             throw Error("only {} orders were seen full, not {}", (*watch)->FullOrdersSeen(), least);
     }},
    {"expect honest screws", [](const Line& line) { ExpectHonestScrews(line.player); }},
};

} // namespace
} // namespace Playtest
