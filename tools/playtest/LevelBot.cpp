#include "playtest/LevelBot.h"

#include "GameLogic/FloatAds/FloatAds.h"
#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeCacheOrder.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewHelper.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Screw/UI/ScrewSceneUI.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/EventSystem.h"

namespace Playtest {

using namespace ScrewHelper;
using ScrewConstant::SCREW_COUNT_PER_SET;

namespace {

constexpr float SecondsBetweenTaps = 0.15f;
constexpr float SecondsBetweenLooks = 0.1f;
/// How long a swinging board may keep the careful bot hoping that it uncovers something.
constexpr float PatienceWithBoards = 2.5f;
constexpr float StillSpeed = 0.3f;
/// With no screw taken and no step painted for this long, an attempt has stalled.
constexpr float StallSeconds = 120;

std::vector<ColorIndex> HeldColors(const RopeManager& goal) {
    std::vector<ColorIndex> colors;
    for (const Ref<RopeTempRope>& slot : goal.TempOrder()->Contents()) {
        if (slot->Color() != ColorIndex::Unknown)
            colors.push_back(slot->Color());
    }
    return colors;
}

int CountOf(const ScrewList& screws, ColorIndex color) {
    return static_cast<int>(std::ranges::count(screws, color, &ScrewItem::ColorIndex));
}

} // namespace

bool IsPaintingPicture() {
    const Ref<ScrewLoader> loader = ScrewLoader::Instance();
    return loader && loader->HasMini() && LevelDirector::Instance() && LevelDirector::Instance()->CurrentLevel();
}

void TapPictureScrews() {
    if (!IsPaintingPicture())
        return;
    const Ref<LevelDirector> director = LevelDirector::Instance();
    for (const Ref<ScrewItem>& screw : director->CurrentLevel()->GetVisibleLayerRemainScrews(true)) {
        const Vec2 point = director->ScrewCamera()->WorldToScreen(screw->GetNode().Position());
        Input::FeedPointerDown(point);
        Input::FeedPointerUp(point);
    }
}

bool LevelBot::FindLevel() {
    _director = LevelDirector::Instance();
    if (!_director || !_director->CurrentLevel())
        return false;
    if (!_goal)
        _goal = Scene::FindComponent<RopeManager>();
    return static_cast<bool>(_goal);
}

namespace {

/// The node of the level's HUD or of the floating bubble that would take a tap there, if any.
Ref<Node> HudOver(Vec2 screenPoint) {
    for (Ref<Node> node = EventSystem::Raycast(screenPoint); node; node = node->Parent()) {
        if (node->GetComponent<FloatAds>() || node->GetComponent<ScrewSceneUI>())
            return EventSystem::Raycast(screenPoint);
    }
    return {};
}

} // namespace

void LevelBot::Act() {
    WatchBubble();
    // The last tap must have been let go, or the next would land late, on a board that has moved on.
    if (Time::Now() >= _nextMove && !Input::PointerHeld() && FindLevel())
        Move();
}

void LevelBot::WatchBubble() {
    const Ref<FloatAds> bubble = Scene::FindComponent<FloatAds>();
    const bool flying = bubble && bubble->IsRuning && bubble->GetNode().ActiveInHierarchy();
    if (flying && !std::exchange(_bubbleSeen, true))
        ++_bubbleFlights;
    _bubbleSeen = flying;
}

void LevelBot::TapScrew(const ScrewItem& screw, float pause) {
    // A player aims at the screw, and whatever of the HUD or the bubble lies over it takes the tap instead. A shade
    // that the player opened over the level (the hammer waiting for its board, the settings) is put away first, as a
    // player would: the hammer by its Cancel, the settings by a tap on their shade.
    const Vec2 point = OnScreen(screw);
    const Ref<Node> cover = HudOver(point);
    if (!cover) {
        Input::FeedPointerDown(point);
        Input::FeedPointerUp(point);
        return Pause(pause);
    }
    for (Ref<Node> node = cover; node; node = node->Parent()) {
        if (node->Name() != "HammerMask" && node->Name() != "SettingMask")
            continue;
        const Ref<Node> cancel = node->FindDescendant("Strip/ToolCloseBtn");
        const Vec2 at = cancel ? EventSystem::ScreenCenterOf(*cancel) : point;
        Input::FeedPointerDown(at);
        Input::FeedPointerUp(at);
        return Pause(pause);
    }
    throw Error("a tap at a screw at ({:.0f}, {:.0f}) would go to {}", point.x, point.y, cover->Path());
}

Vec2 LevelBot::OnScreen(const ScrewItem& screw) const {
    return _director->ScrewCamera()->WorldToScreen(screw.GetNode().Position());
}

void LevelBot::TapAt(Vec2 screenPoint, float pause) {
    // Taps at random let the floating ad bubble drift off what they aim at rather than tap the bubble.
    for (Ref<Node> node = EventSystem::ClickTarget(screenPoint); node; node = node->Parent()) {
        if (node->GetComponent<FloatAds>())
            return Pause(SecondsBetweenTaps);
    }
    Input::FeedPointerDown(screenPoint);
    Input::FeedPointerUp(screenPoint);
    Pause(pause);
}

void LevelBot::Pause(float seconds) {
    _nextMove = Time::Now() + seconds;
}

void LevelBot::CheckLevel() {
    if (!FindLevel())
        return;
    CheckProgress();
    if (_goal->IsAtRest())
        CheckRopeBalance();
}

void LevelBot::CheckProgress() {
    const std::pair now(_director->GetRemainScrewCount(), _goal->PaintedStepCount());
    if (std::exchange(_progress, now) != now)
        _progressSince = Time::Now();
    if (Time::Now() > _progressSince + StallSeconds)
        throw Error("stalled with {} screws left and {} steps painted", now.first, now.second);
}

void LevelBot::CheckRopeBalance() const {
    int screws = 0;
    for (const Ref<ScrewLayer>& layer : _director->CurrentLevel()->GetScrewLayers())
        screws += layer->HoleCount();
    int inOrders = 0;
    for (const BoxScrewInfo& order : _goal->GetCurrentBoxScrewInfo())
        inOrders += order.cnt;
    const int left = _director->GetRemainScrewCount();
    const int held = _goal->TempOrder()->RopeCount();
    const int cached = static_cast<int>(_goal->CacheOrder()->Colors().size());
    const int painted = SCREW_COUNT_PER_SET * _goal->PaintedStepCount();
    if (left + held + cached + inOrders + painted != screws)
        throw Error("of {} screws, {} are on the board, {} held, {} cached, {} in orders and {} painted", screws, left,
                    held, cached, inOrders, painted);
    for (const ColorIndex color : _goal->CacheOrder()->Colors()) {
        if (_goal->GetRopeMaxOrder(color))
            throw Error("a {} rope stays in the cache row though an order has room for it", EnumName(color));
    }
}

void CarefulBot::Move() {
    Pause(SecondsBetweenLooks);
    if (!_goal->CanClickUI())
        return;
    const ScrewLevel& level = *_director->CurrentLevel();

    // Of the screws that an order takes, the one that does most to loosen a high board.
    ScrewList wanted = level.GetVisibleLayerRemainScrews(false);
    std::erase_if(wanted, [this](auto screw) { return !IsWanted(*screw) || _director->IsCovered(*screw); });
    if (!wanted.empty()) {
        const Ref<ScrewItem> best = std::ranges::min(wanted, {}, [](const Ref<ScrewItem>& screw) {
            return std::pair(screw->Layer()->LayerIndex(), WorkingScrews(screw->Board()->ScrewItems()).size());
        });
        _stuckSince.reset();
        return TapScrew(*best, SecondsBetweenTaps);
    }

    // A slot of the holding row is dear: first see what the next order and the swinging boards bring.
    if (!_stuckSince)
        _stuckSince = Time::Now();
    if (!_goal->IsAtRest() || (!AreBoardsStill() && Time::Now() < *_stuckSince + PatienceWithBoards))
        return;
    _stuckSince.reset();
    if (const ScrewList free = level.GetVisibleLayerRemainScrews(true); !free.empty())
        TapScrew(*ChooseScrewToPark(free), SecondsBetweenTaps);
}

bool LevelBot::IsWanted(const ScrewItem& screw) const {
    return static_cast<bool>(_goal->GetRopeMaxOrder(screw.ColorIndex()));
}

bool CarefulBot::AreBoardsStill() const {
    const Rect view = _director->ScrewCamera()->ViewBounds();
    for (const Ref<ScrewLayer>& layer : _director->CurrentLevel()->GetScrewLayers()) {
        for (const Ref<BoardItem>& board : layer->BoardItems()) {
            if (board->GetNode().ActiveInHierarchy() && board->Collider()->Bounds().Overlaps(view) &&
                glm::length(board->Body()->Velocity()) > StillSpeed)
                return false;
        }
    }
    return true;
}

void CarefulBot::AddWithAllInItsWay(Ref<ScrewItem> screw, ScrewList& plan) const {
    if (Holds(plan, screw))
        return;
    plan.push_back(screw);
    for (const Ref<PolygonCollider>& other : Physics::OverlapCollider(*screw->ClickShape())) {
        const Ref<BoardItem> board = other->GetComponent<BoardItem>();
        if (!board || board->Layer()->LayerMask() <= screw->Layer()->LayerMask())
            continue;
        // A board without screws rests on others of its layer.
        const ScrewList own = WorkingScrews(board->ScrewItems());
        for (const Ref<ScrewItem>& blocker : own.empty() ? board->Layer()->GetRemainScrews() : own)
            AddWithAllInItsWay(blocker, plan);
    }
}

/// A rope leaves the holding row sooner when it has company there or on the top layer.
float CarefulBot::ParkingCost(ColorIndex color) const {
    const ScrewLevel& level = *_director->CurrentLevel();
    const ScrewList top = level.GetScrewLayers()[level.GetTopLayerIndex()]->GetRemainScrews();
    const auto company = CountOf(top, color) + std::ranges::count(HeldColors(*_goal), color);
    return 1 - 0.1f * std::min<float>(company, SCREW_COUNT_PER_SET);
}

/// Roughly the slots that taking these screws fills, less a reward for the orders that it completes.
float CarefulBot::Cost(const ScrewList& plan) const {
    std::vector<BoxScrewInfo> orders = _goal->GetCurrentBoxScrewInfo();
    std::ranges::stable_sort(orders, std::greater(), &BoxScrewInfo::cnt);
    float cost = 0;
    for (const Ref<ScrewItem>& screw : plan) {
        const auto order = std::ranges::find_if(orders, [&](const BoxScrewInfo& candidate) {
            return candidate.color == screw->ColorIndex() && candidate.cnt < SCREW_COUNT_PER_SET;
        });
        if (order == orders.end())
            cost += ParkingCost(screw->ColorIndex());
        else
            cost -= ++order->cnt == SCREW_COUNT_PER_SET ? 1.5f : 0.2f;
    }
    return cost;
}

Ref<ScrewItem> CarefulBot::ChooseScrewToPark(const ScrewList& free) {
    // Either dig for a screw that an order wants, or clear a layer to see the next.
    const ScrewLevel& level = *_director->CurrentLevel();
    std::vector<ScrewList> goals;
    for (const Ref<ScrewItem>& screw : level.GetVisibleLayerRemainScrews(false)) {
        if (IsWanted(*screw))
            goals.push_back({screw});
    }
    for (const Ref<ScrewLayer>& layer : level.GetScrewLayers()) {
        if (layer->IsWorkLayer())
            goals.push_back(layer->GetRemainScrews());
    }
    _random.Shuffle(goals);

    Ref<ScrewItem> best = free.front();
    float bestCost = std::numeric_limits<float>::max();
    for (const ScrewList& goal : goals) {
        ScrewList plan;
        for (const Ref<ScrewItem>& screw : goal)
            AddWithAllInItsWay(screw, plan);
        const float cost = Cost(plan);
        std::erase_if(plan, [&](const Ref<ScrewItem>& screw) { return !Holds(free, screw); });
        if (plan.empty() || cost >= bestCost)
            continue;
        bestCost = cost;
        best = std::ranges::min(plan, {}, [this](const Ref<ScrewItem>& screw) {
            return std::pair(WorkingScrews(screw->Board()->ScrewItems()).size(), ParkingCost(screw->ColorIndex()));
        });
    }
    return best;
}

void LosingBot::Move() {
    const ScrewList free = _director->CurrentLevel()->GetVisibleLayerRemainScrews(true);
    if (free.empty() || !_goal->CanClickUI())
        return;
    // From below, where the colours of the next orders are least likely to lie.
    const auto unwanted = std::find_if(free.rbegin(), free.rend(), [this](auto screw) { return !IsWanted(*screw); });
    TapScrew(unwanted == free.rend() ? *free.front() : **unwanted, SecondsBetweenTaps);
}

void RecklessBot::Move() {
    using enum RopeCommon::LevelToolType;
    constexpr RopeCommon::LevelToolType Tools[] = {Coil, Clear, Hammer, Refresh};
    constexpr float ToolChance = 0.04f, PauseChance = 0.02f, AimChance = 0.7f, LongestPause = 4;

    if (_random.Value() < ToolChance)
        return _useTool(Tools[_random.Range(0, static_cast<int>(std::size(Tools)))]);
    if (_random.Value() < PauseChance)
        return Pause(_random.Range(0.0f, LongestPause));

    const ScrewList screws = _director->CurrentLevel()->GetVisibleLayerRemainScrews(false);
    if (!screws.empty() && _random.Value() < AimChance)
        TapAt(OnScreen(*screws[_random.Range(0, static_cast<int>(screws.size()))]), 0);
    else
        TapAt(Screen::Size() * Vec2{_random.Value(), _random.Value()}, 0);
}

} // namespace Playtest
