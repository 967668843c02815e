#pragma once

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Guide/GuidePointer.h"
#include "GameLogic/Screw/ILevelListener.h"
#include "GameLogic/Screw/Rope/IRopeListener.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Animator;
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class SkeletonAnimation;
} // namespace Platform

namespace GameConfig {
struct DRScrewLevel;
}

namespace pb {
class S2C_ScrewLevelFinish;
class S2C_ScrewLevelStart;
} // namespace pb

namespace GameLogic {

class CameraStackTool;
class LevelDirector;
class RopeManager;
class ScrewLevelGuide;
class ScrewSceneUI;

/// A tutorial's say in which screw may be tapped.
class IScrewSceneistener {
public:
    /// Empty lets every tap through.
    virtual Ref<ScrewItem> GetCurGuideScrewItem() = 0;

protected:
    ~IScrewSceneistener() = default;
};

/// Runs one level at a time around the board and the goal layer: its start and end with the local server, the effects
/// of the tools, and its statistics. It is the root of the template "Level/ScrewScene"; docs/LEVEL_FLOW.md has the
/// whole course.
///
/// A visit lasts from `Events::ScrewStartLevelEvent` to `Events::ScrewExitLevelEvent`; each restart within it is a new
/// attempt.
class ScrewSceneManager : public Component, public ILevelListener, public IRopeListener {
public:
    using BoardChoice = std::function<void(const std::vector<HammerScrewInfo>&)>;

    /// The sorting depths of the HUD and the goal layer: over the boards, and under them while the hammer waits.
    static constexpr int TopLayer = 2000;
    static constexpr int BottomLayer = 100;

    /// Empty while the level scene is not built.
    static Ref<ScrewSceneManager> Instance();
    /// What home's auto-open chain does once a level has shown, and as it begins to close: home registers it
    /// (`Data/Wiring.h`).
    static void SetHomeHooks(std::function<void()> levelShown, std::function<void()> levelClosing);

    /// Asks the local server for a start, which takes a life. Ignored while another is under way.
    void SendStartLevel(bool isRestart);

    int CurLevel() const { return _curLevel; }
    bool GetIsGuideLevel() const { return _curLevel == 1; }
    /// The board of the present attempt is built.
    bool IsLevelComplete() const { return _isLevelComplete; }
    bool CanPaint() const { return _canPaint; }
    float ScrewlevelScale() const { return _screwlevelScale; }
    int LevelPiggyBankDiamond() const { return _levelPiggyBankDiamond; }
    void ShowScrewCanvas(bool isShow);

    // Statistics

    /// The counts of the level in play, for those who add to them.
    VemtRecord::LevelRecord& Statistics() { return _statistics; }
    /// The entry of `counts` for a tool's goods id; null for other goods.
    static int* CountOf(VemtRecord::ToolCounts& counts, int goodId);

    void RecordLevelEnd(RopeCommon::LevelState state) const;
    void RecordLevelSuccess() const;
    void RecordLevelFail() const;
    void RecordLevelExit() const;

    // For tutorials

    Ref<IScrewSceneistener> ScrewSceneListener() const { return _screwSceneListener; }
    void SetScrewSceneListener(Ref<IScrewSceneistener> listener) { _screwSceneListener = listener; }
    /// `position` is in the world.
    void ShowGuideFinger(bool isShow, Vec2 position = Vec2(0));
    /// When the guide finger shows, it jabs at what it points at (`Beckoning`), as a lesson's cover takes a tap.
    void BeckonGuideFinger();
    /// Points at a tool's button and then runs `callback`; does neither when there is no such button.
    void SetToolBtnById(int goodId, const Action& callback);

    Ref<Camera> ScrewCamera() const { return _screwCamera; }
    Ref<Canvas> ScrewCanvas() const { return _screwCanvas; }
    Ref<ScrewSceneUI> SceneUI() const { return _screwSceneUI; }
    Ref<RopeManager> Ropes() const { return _ropeManager; }
    Ref<LevelDirector> Director() const { return _director; }

    // Outcomes and tools (ScrewSceneManager.Outcomes.cpp)

    void SuccessFunc() override;
    void FailFunc() override;
    void ReviveFunc(Action action) override;
    void FinishOrderAddDiamond(Vec2 orderPos) override;
    void UseGoodFunc(RopeCommon::LevelToolType type, Action action) override;
    /// Darkens all but the boards, and gives the screws of the next one tapped to `setAct`.
    void UseHammerTool(BoardChoice setAct);
    void CancelUseHammer();
    /// Hands the picture to the win panel: gives its centre on the screen.
    Vec2 PlayPaintAnim();
    /// The win panel closes, and the level is left a moment later: the level takes its picture back, while the window
    /// keeps the panel as last seen until home has come.
    void TakePaintBack();

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    // The board's side.
    bool OnScrewClicked(Ref<ScrewItem> screw, Action hideAction, Action removeAction) override;
    void OnBoardClicked(Ref<BoardItem> board, const std::vector<HammerScrewInfo>& screwInfos) override;
    std::vector<ColorIndex> GetCurrentBoxColors() override;
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() override;
    Rect GetScrewAreaRect() override;
    void OnScrewFinished() override;
    void OnLevelInitCompleted() override;
    void OnLevelLoadFailed() override;

    // The goal layer's side.
    void UpdateExp(float rate, Vec2 startPos) override;
    void RefreshToolList() override;
    bool IsPaintHeldBack() override { return !_canPaint; }
    void OnLevelLost(int progress) override { _statistics.firstFailProgress = progress; }
    void OfferRevive(int level, Action reviveAction, Action failAction) override;
    void ShowToast(const std::string& text) override;
    void ShowRewardedAd(const std::string& placement, Action onReward) override;

    void ScrewStartLevelEvent();
    void ListenDuringVisit();
    void DressScene();
    void StartLevelFunc(const pb::S2C_ScrewLevelStart& reply);
    void RecordLevelStart(const pb::S2C_ScrewLevelStart& reply);
    void EndAttempt();
    void GiveUpStart();
    Task<> PlayEnterAnim();
    /// Lets the tools take taps once the level has been shown and no run of taps from before is on its way.
    Task<> FreeToolsOnceTapsRest();
    Task<> PlayHardAnim();
    void ScrewExitLevelEvent(const Action& onLeft);
    Task<> PlayExitAnim(Action onLeft);
    VemtRecord::LevelRecord CurrentRecord() const;

    /// The piggy bank's diamonds, the win and its rewards, in one frame: they are saved together or not at all.
    void SendWin();
    void SendLevelFinish(bool success);
    void LevelFinishFunc(const pb::S2C_ScrewLevelFinish& reply);
    Task<> OpenLossDialog(int level, Action reviveAction, Action failAction);
    void HideToolEffects();
    void SetUIDepth(int layer);
    Vec2 LevelCentre() const;
    void ScrewUnlockFeatureEvent(int goodId);
    void PrepareClearLesson();
    void ScrewClickToolBtnEvent();

    Ref<Animator> _animator;
    Ref<CameraStackTool> _cameraStack;
    Ref<ScrewSceneUI> _screwSceneUI;
    Ref<RopeManager> _ropeManager;
    Ref<ScrewLevelGuide> _levelGuide;
    Ref<LevelDirector> _director;
    Ref<Camera> _screwCamera;
    Ref<Canvas> _screwCanvas;
    Ref<CanvasGroup> _screwCanvasGroup;
    Ref<Image> _backdrop;
    Ref<Node> _toolMask;
    Ref<SkeletonAnimation> _clearEffect;
    Ref<SkeletonAnimation> _hammerEffect;
    Ref<SkeletonAnimation> _refreshEffect;
    Ref<Node> _fingerRect;
    Beckoning _fingerBeckoning;
    Ref<Animator> _hardAnimator;
    Ref<Animator> _reviveAnimator;
    Ref<Node> _piggyBankObj;

    Lifetime _visit{this};
    Lifetime _attempt{this};

    int _curLevel = 0;
    /// Whose board and picture are played: an earlier level's, for a level that cycles.
    int _curConfigLevel = 0;
    const DRScrewLevel* _dRScrewLevel = nullptr;
    PaintDataPtr _paintData;
    bool _isStarting = false;
    bool _isLevelComplete = false;
    bool _isGivenUp = false;
    bool _canPaint = true;
    float _screwlevelScale = 1;
    Ref<IScrewSceneistener> _screwSceneListener;

    Sequence _toolEffectSeq;
    BoardChoice _setHammerColorListAct;
    Vec2 _boardPos{0};
    bool _isHammerGuide = false;
    int _levelPiggyBankDiamond = 0;
    int _orderAnimNum = 0;

    VemtRecord::LevelRecord _statistics;
    int64_t _startTime = 0;
};

} // namespace GameLogic
