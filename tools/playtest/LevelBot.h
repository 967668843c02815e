#pragma once

#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Screw/ScrewItem.h"
#include "Platform/Core/Random.h"

namespace GameLogic {
class LevelDirector;
class RopeManager;
} // namespace GameLogic

namespace Playtest {

/// Whether one of the opening story's picture levels is being played.
bool IsPaintingPicture();
/// Taps every free screw of that level once; the level has no orders, so nothing can go wrong.
void TapPictureScrews();

using namespace GameLogic;

/// Plays the level that is on the screen, through the same input as a finger.
class LevelBot {
public:
    virtual ~LevelBot() = default;

    /// Call it before every frame. It does nothing while no level is shown.
    void Act();

    /// Call it once a frame. Throws when the level has stalled, or when it is at rest and a screw is neither on the
    /// board, nor a rope in a row or an order, nor painted, or a cached rope has missed its order.
    void CheckLevel();

    /// The floating bubble's flights that it has seen while it played.
    int BubbleFlights() const { return _bubbleFlights; }

protected:
    /// The bot's own chance is apart from the game's, so it never changes a deal.
    explicit LevelBot(std::uint64_t seed) : _random(seed) {}

    /// An order has room for it.
    bool IsWanted(const ScrewItem& screw) const;
    Vec2 OnScreen(const ScrewItem& screw) const;
    void TapAt(Vec2 screenPoint, float pause);
    /// A tap aimed at a screw. Throws when the level's HUD or the floating bubble lies over it.
    void TapScrew(const ScrewItem& screw, float pause);
    void Pause(float seconds);

    Ref<LevelDirector> _director;
    Ref<RopeManager> _goal;
    Random _random;

private:
    virtual void Move() = 0;
    bool FindLevel();
    void WatchBubble();
    void CheckProgress();
    void CheckRopeBalance() const;

    double _nextMove = 0;
    bool _bubbleSeen = false;
    int _bubbleFlights = 0;
    /// The screws left and the steps painted, and since when they have stood so.
    std::pair<int, int> _progress{-1, -1};
    double _progressSince = 0;
};

/// An attentive player who uses no tools. It sees the orders, the holding row and the screws of the layers in play,
/// as boards are translucent, but nothing of the layers below and not which orders will come.
class CarefulBot final : public LevelBot {
public:
    explicit CarefulBot(std::uint64_t seed) : LevelBot(seed) {}

private:
    void Move() override;
    bool AreBoardsStill() const;
    void AddWithAllInItsWay(Ref<ScrewItem> screw, ScrewList& plan) const;
    float Cost(const ScrewList& plan) const;
    float ParkingCost(ColorIndex color) const;
    Ref<ScrewItem> ChooseScrewToPark(const ScrewList& free);

    /// When it first found nothing to send to an order.
    std::optional<double> _stuckSince;
};

/// Fills the holding row with what no order wants.
class LosingBot final : public LevelBot {
public:
    LosingBot() : LevelBot(0) {}

private:
    void Move() override;
};

/// Taps as fast as the input allows, at screws and at nothing, and reaches for tools at random. It pauses now and
/// then, so that things come to rest and can be counted.
class RecklessBot final : public LevelBot {
public:
    using UseTool = std::function<void(RopeCommon::LevelToolType)>;

    /// `useTool` presses that tool's button.
    RecklessBot(std::uint64_t seed, UseTool useTool) : LevelBot(seed), _useTool(std::move(useTool)) {}

private:
    void Move() override;

    UseTool _useTool;
};

} // namespace Playtest
