#pragma once

#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeCacheOrder.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "Support/TestEngine.h"

namespace Testing {

using namespace GameLogic;

/// Joins the board to the goal layer as the level flow does, and notes what the screens would be told.
class GoalListener : public Component, public ILevelListener, public IRopeListener {
public:
    bool OnScrewClicked(Ref<ScrewItem> screw, Action, Action removeAction) override;
    void OnBoardClicked(Ref<BoardItem>, const std::vector<HammerScrewInfo>&) override {}
    std::vector<ColorIndex> GetCurrentBoxColors() override { return goal->GetCurrentBoxColors(); }
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() override { return goal->GetCurrentBoxScrewInfo(); }
    Rect GetScrewAreaRect() override { return goal->GetScrewAreaRect(); }
    void OnScrewFinished() override { goal->OnScrewFinished(); }
    void OnLevelInitCompleted() override { goal->InitAnim(); }
    void OnLevelLoadFailed() override { ADD_FAILURE() << "the level did not load"; }

    void UpdateExp(float rate, Vec2) override { progress.push_back(rate); }
    void FinishOrderAddDiamond(Vec2) override {}
    void RefreshToolList() override {}
    bool IsPaintHeldBack() override { return holdsPaint; }
    void SuccessFunc() override { ++wins; }
    void OnLevelLost(int percent) override { losses.push_back(percent); }
    void OfferRevive(int, Action reviveAction, Action) override { revive = reviveAction; }
    void FailFunc() override {}
    void ReviveFunc(Action action) override { action(); }
    void UseGoodFunc(RopeCommon::LevelToolType type, Action action) override;
    void ShowToast(const std::string& text) override { toasts.push_back(text); }
    void ShowRewardedAd(const std::string&, Action onReward) override { adReward = onReward; }

    Ref<RopeManager> goal;
    bool holdsPaint = false;
    int wins = 0;
    std::vector<int> losses;
    std::vector<float> progress;
    std::vector<std::string> toasts;
    Action revive;
    Action adReward;
};

/// The real play area over the real board.
class GoalFixture : public EngineTest {
protected:
    /// A colour that `StartPlain` gives to no order.
    static constexpr ColorIndex Stray = ColorIndex::DeepGreen;

    GoalFixture() { OpenScene(); }
    void OpenScene();

    /// Starts a shipped level, with its picture changed by `edit`, and waits until it takes taps.
    void Start(int level, const std::function<void(PsdExportData&)>& edit = {});
    /// A level of many steps, all of them red.
    void StartPlain();

    /// Ropes that come from no screw.
    void Send(ColorIndex color, int count = 1);
    /// Presses at a world point, and releases in the next frame.
    void Tap(Vec2 point);
    /// Taps a free screw that an order wants, or with `wanted` false one that none wants. False when there is none.
    bool TapScrew(bool wanted);
    void Settle();

    /// By slot.
    std::vector<int> RopeCounts() const;
    std::vector<ColorIndex> Held() const;
    /// The colours that rest in the cache row's slots.
    std::vector<ColorIndex> CacheShown() const;
    /// On the board, in the rows, in orders and in the picture.
    int RopesAccountedFor() const;

    Ref<LevelDirector> director;
    Ref<RopeManager> goal;
    Ref<GoalListener> listener;
    PaintDataPtr picture;
};

} // namespace Testing
