#pragma once

#include "GameLogic/Screw/ILevelListener.h"
#include "GameLogic/Screw/Rope/IRopeListener.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tween.h"

#include <deque>

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class CacheRope;
class PaintGrid;
class RopeBallItem;
class RopeCacheOrder;
class RopeOrder;
class RopeTempOrder;
class RopeTempRope;
class RopeTexture;
class UIDepth;

/// The goal layer of a level: it routes each freed rope to an order or a row, paints the picture with full orders, and
/// decides the win and the loss. It is the root of the template "Screw/PlayArea"; docs/ROPES.md has the rules.
///
/// A place is booked the moment a rope sets out for it, so no decision depends on an animation.
class RopeManager : public Component {
public:
    static constexpr int UnlockOrderCount = 2;
    static constexpr int UnlockOrderMax = 4;

    /// Needed before `Init`.
    void SetListener(Ref<IRopeListener> listener) { _listener = listener; }

    /// Ends the last attempt and shows the start of a new one. Taps are refused until `InitAnim` has played.
    void Init(int level, PaintDataPtr data);
    /// Brings in the first orders. The board must have loaded, as it chooses their colours.
    void InitAnim();
    /// Cancels every animation, delay and order of the attempt.
    void ResetAllData();
    /// The same, for leaving the level; the picture stays.
    void OnDispose();

    /// The base of the sorting orders, relative to the canvas.
    void SetUIDepth(int layer);
    /// The part of the world that is left for the boards.
    Rect GetScrewAreaRect() const;

    // Routing

    /// True when the screw's rope has set out; the caller then takes the screw off its board.
    bool OnScrewClicked(Ref<ScrewItem> screwItem);
    void OnScrewFinished();
    /// Whether buttons that change the level may act now.
    bool CanClickUI() const;

    /// Sends a rope from a world position to an order, or else to the holding row. False, with nothing booked, when
    /// it has nowhere to go.
    bool CanAddRope(ColorIndex colorIndex, Vec2 from);
    /// The fullest order that can take the colour; of equals, the leftmost.
    Ref<RopeOrder> GetRopeMaxOrder(ColorIndex colorIndex) const;
    /// Both send every waiting rope of their row that an order can take.
    void CheckTmpOrder();
    void CheckCacheRope();

    // Orders (RopeManager.Orders.cpp)

    /// By slot.
    const std::vector<Ref<RopeOrder>>& Orders() const { return _ropeOrderList; }
    /// Of the open orders. Ropes count from the moment they set out.
    std::vector<ColorIndex> GetCurrentBoxColors() const;
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() const;

    bool CanAddOrder() const;
    /// Opens the next slot, if possible in the colour that crowds the holding row. False when all are open.
    bool AddOrderForce();
    /// The commonest colour of the holding row; of equals, the leftmost.
    ColorIndex GetColorIndexInTmpOrder() const;
    void ClickOrderAdEvent();

    // Painting, win and loss (RopeManager.Painting.cpp)

    /// Counted from the moment their painting starts.
    int PaintedStepCount() const { return static_cast<int>(_playStepList.size()); }
    /// From a loss until its revive has played.
    bool InRevive() const { return _inRevive; }
    /// The attempt is under way, and nothing moves or waits to.
    bool IsAtRest() const;
    void ClearPaint();
    /// Hands the picture to the win panel: hides it and gives its centre on the screen.
    Vec2 PlayPaintAnim();
    /// Shows the picture again where the win panel took it from, as the panel closes.
    void TakePaintBack();
    void FailFunc();

    // Tools (RopeManager.Tools.cpp)

    /// Taps are refused while a tool is in use.
    void UseToolFunc(RopeCommon::LevelToolType type, bool isUse);
    /// Clear: the resting ropes of the holding row go to the cache row.
    void ClearTmpOrder();
    /// Hammer: the screws' ropes go to the cache row, and on from there.
    void ClearBoardColor(const std::vector<HammerScrewInfo>& screwInfos);
    /// After the revive's animation, a free Clear.
    void ReviveFunc();
    /// Puts ropes into the holding row without a flight, for a lesson.
    void SetTempOrder(const std::vector<ColorIndex>& list);

    // The parts that tools and tutorials reach for.

    Ref<RopeTempOrder> TempOrder() const { return _tempOrder; }
    Ref<RopeCacheOrder> CacheOrder() const { return _cacheOrder; }
    Ref<PaintGrid> Picture() const { return _listTrans; }
    Ref<Image> PaintMask() const { return _paintMask; }
    Ref<Node> OrderRoot() const { return _orderRoot; }
    Ref<UIDepth> RopeUIDepth() const { return _ropeUIDepth; }

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    using Action = IRopeListener::Action;

    /// A rope that has left the cache row's list and waits for the row to slide in.
    struct CacheToOrderSt {
        Ref<RopeOrder> order;
        Ref<RopeBallItem> targetBall;
        Ref<CacheRope> rope; ///< empty for one that was not drawn
        Ref<Node> start;
    };

    /// The places to which painting an entry would scroll the picture.
    struct ScrollNeeds {
        bool low = false;
        bool high = false;
    };

    /// `action`, made harmless once this attempt has ended.
    Action DuringAttempt(Action action) const;
    bool IsAcceptingInput() const { return _finishInit && !_isUseTool && !_isClearAnim; }
    bool IsGuideLevel() const { return _curLevel == 1; }
    void StopAttempt();
    void PlayScrewAnim(const ScrewItem& screw);
    void PlayFlight(ColorIndex color, Vec2 from, const RopeBallItem& ball);
    void PlayCacheMoves();
    Ref<RopeTexture> CreateRope(Vec2 worldStart);
    void ForgetRope(Ref<RopeTexture> rope);

    void MeasureOrderRow();
    Ref<RopeOrder> GetOrderObj();
    ColorIndex GetNextColor(ColorIndex defaultColor);
    void AddOrder(int index, ColorIndex defaultColor = ColorIndex::Unknown);
    void PlayOrderAnim(int index, bool isHave, ColorIndex color);
    void SettleOrder(Ref<RopeOrder> order);

    void InitPaint();
    void RefreshUI(bool isInit, Vec2 startPos);
    float PaintedShare() const;
    void CheckOrderList(Ref<RopeOrder> order);
    Task<> TryPlayNextAnim();
    const SampleExportData* GetDataByColor(ColorIndex color) const;
    bool CanPaintNextOrder(const RopeOrder& order) const;
    bool AllPointIsInArea(const SampleExportData& exportData, const SampleExportData& curExportData) const;
    ScrollNeeds ScrollNeedsOf(const SampleExportData& entry) const;
    std::optional<float> ScrollTargetOf(const PixelSample& sample) const;
    void CheckPaintArea(const PixelSample& sample);
    void PlayAnim(Ref<RopeOrder> order);
    void StartPainting(const SampleExportData& entry, Ref<RopeTexture> rope, float paintTime);
    void FinishPainting(const SampleExportData& entry, Ref<RopeTexture> rope, int sound);
    void CheckGameWin();
    void CheckGameOver();
    bool CheckTmpOrderCanToOrder() const;
    bool AllOrderIsReady() const;

    void PlayClearTransfer();
    void EndTransfer(bool wasEmpty);

    Ref<Text> _levelTxt;
    TemplateRef _line;
    Ref<PaintGrid> _listTrans;
    Ref<Image> _paintMask;
    Ref<Node> _paintNode;
    Ref<Node> _paintTop; ///< the room up to it sets the height of the viewport
    Ref<RopeTempOrder> _tempOrder;
    Ref<RopeCacheOrder> _cacheOrder;
    TemplateRef _orderPrefab;
    Ref<Button> _orderAdBtn1;
    Ref<Button> _orderAdBtn2;
    Ref<Node> _orderRoot;
    Ref<Node> _ropeRect;
    Ref<Node> _screwRect;
    Ref<Node> _screwArea;
    Ref<UIDepth> _screwDepth;
    Ref<UIDepth> _ropeUIDepth;
    Ref<UIDepth> _painterUIDepth;
    Ref<UIDepth> _paintDepth;

    Ref<IRopeListener> _listener;
    /// Owns every timeline and delay of the attempt.
    Lifetime _attempt{this};
    int _curLevel = 0;
    PaintDataPtr _data;
    bool _finishInit = false;
    bool _inRevive = false;
    bool _isUseTool = false;
    bool _isClearAnim = false;
    bool _isClearDue = false; ///< a Clear waits for the cache row to slide in

    // Off the screen's edges, as anchored positions in the row of orders.
    float _leftPosX = 0;
    float _rightPosX = 0;
    float _topPosY = 0;

    std::vector<Ref<RopeOrder>> _ropeOrderList;
    int _coloredOrderCount = 0;
    std::vector<CacheToOrderSt> _cacheMoves;
    std::vector<Ref<RopeTexture>> _allRopeList;
    std::vector<Ref<Node>> _screwAnimList;

    std::deque<Ref<RopeOrder>> _animQueue;
    std::vector<int> _playStepList;
    std::vector<const SampleExportData*> _paintDataList; ///< being painted now; they point into `_data`
    std::vector<int> _paintSoundList;
    Sequence _paintAreaSeq;
};

} // namespace GameLogic
