#pragma once

#include "GameLogic/Screw/ILevelListener.h"
#include "GameLogic/Screw/PsdExportData.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

#include <set>

namespace Platform {
class CanvasGroup;
}

namespace GameLogic {

class LevelDirector;
class PaintGrid;

/// Plays the levels of the opening story. They have no orders, tools or lives, and the local server never hears of
/// them: every screw paints a step of the picture, which at last turns into the thing that it shows.
class ScrewMiniScene : public Component, public ILevelListener {
public:
    using Action = std::function<void()>;

    /// `action` runs once at the end, or soon when the level cannot be loaded: the story must go on.
    void LoadLevel(int level, Action action);
    void OnClean();
    /// The board is built.
    bool IsLevelComplete() const { return _isLevelComplete; }

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnDestroy() override { ResetAllData(); }

private:
    bool OnScrewClicked(Ref<ScrewItem> screw, Action hideAction, Action removeAction) override;
    void OnBoardClicked(Ref<BoardItem>, const std::vector<HammerScrewInfo>&) override {}
    std::vector<ColorIndex> GetCurrentBoxColors() override { return {}; }
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() override { return {}; }
    Rect GetScrewAreaRect() override;
    void OnScrewFinished() override;
    void OnLevelInitCompleted() override;
    void OnLevelLoadFailed() override;

    void ResetAllData();
    Task<> PlayEnterAnim();
    void StartGuide();
    const SampleExportData* ClaimStep(ColorIndex color);
    void PlayAnim(const SampleExportData& entry, Vec2 startPos, Action finishAct);
    void Unscrew(Ref<Node> screwAnim, Action removeAction);
    void CheckGameFinish();
    void PlayPixelArtAnim();
    void Finish();

    Ref<LevelDirector> _director;
    TemplateRef _line;
    Ref<PaintGrid> _listTrans;
    Ref<Node> _ropeRect;
    Ref<Node> _screwRect;
    Ref<Node> _paintNode;
    Ref<CanvasGroup> _paintCG;
    std::vector<Ref<Node>> _rectList;
    Ref<Node> _effect1;
    Ref<Node> _effect2;
    Ref<Node> _clothRect;
    Ref<Node> _flowerRect;
    Ref<Node> _keyRect;
    Ref<Node> _fingerRect;

    /// Owns every timeline and delay of the level.
    Lifetime _play{this};
    int _curLevel = 0;
    Action _finishCallback;
    PaintDataPtr _paintData;
    bool _isLevelComplete = false;
    bool _isBoardCleared = false;
    bool _isFinishing = false;
    int64_t _startTime = 0;
    float _paintNodeInitPosY = 0;
    float _minRopeAnimTime = 0;
    float _maxRopeAnimTime = 0;

    std::set<int> _playStepList;
    int _runningPaints = 0;
    std::vector<int> _paintSoundList;
    std::vector<Ref<ScrewItem>> _clickScrewList;
    std::vector<Ref<ScrewItem>> _guideItems;
};

} // namespace GameLogic
