#pragma once

#include "Platform/Tween/Tween.h"
#include "Platform/Ui/ScrollRect.h"

#include <map>

namespace Platform {

/// Marks the component of a cell's root that a data source fills.
class ICell {
public:
    virtual ~ICell() = default;
};

class IRecyclableScrollRectDataSource {
public:
    virtual int GetItemCount() = 0;
    /// The cell may have shown any other item of its type before.
    virtual void SetCell(ICell& cell, int index) = 0;

protected:
    ~IRecyclableScrollRectDataSource() = default;
};

/// What a data source also implements for a list of several kinds of cell.
class IRecyclableScrollRectMultipleDataSource {
public:
    /// Items of one type share their cells.
    virtual int GetItemType(int index) = 0;
    virtual Ref<Node> GetCellTemplate(int index) = 0;

protected:
    ~IRecyclableScrollRectMultipleDataSource() = default;
};

/// Makes, binds and keeps the cells of a list itself, as a screen that pools its rows does. The list asks it for a cell
/// when an item comes near the viewport, binds it with `ProvideData`, and hands it back when the item leaves.
class IRecyclableCellSource {
public:
    /// A cell for the item, anywhere; the list moves it under its content and places it.
    virtual Ref<Node> GetObject(int index) = 0;
    /// The cell is no longer shown. The list has hidden it already.
    virtual void ReturnObject(Ref<Node> cell) = 0;
    virtual void ProvideData(Ref<Node> cell, int index) = 0;
    /// The item's length along the list, for items that differ in it; 0 keeps the common cell size. Only a list of
    /// one lane asks.
    virtual float CellLength(int index) { return 0; }

protected:
    ~IRecyclableCellSource() = default;
};

/// The cells of one kind that a list's cell source makes and shows again, so that a cell is built only when no kept
/// one is left. Every list has one (`RecyclableScrollRect::Pool`); a source that pools its cells sets it up once and
/// then answers `GetObject` with `Acquire` and `ReturnObject` with `Release`.
///
/// - `Setup(home, build)`: `build` makes one new cell, under any node; kept cells wait, hidden, under `home`. Setting
///   it up again keeps the cells already kept.
/// - `Acquire()`: a kept cell, shown, the last released first; or else a new one from `build`. A kept cell that has
///   been destroyed, or is being destroyed, since it was released is dropped and never given.
/// - `Release(cell)`: hides the cell, moves it under `home` and keeps it; a dead cell is dropped.
/// - `Build()`: makes one new cell and keeps it as though released, so that a screen can build its cells ahead (a few
///   a frame, say) and the list's first fill only takes them. False when the pool is not set up.
/// - `Clear(dispose)`: destroys every kept cell, after `dispose` if given. Cells that the list shows are not kept:
///   `RecyclableScrollRect::ClearCells` hands them back first.
class RecyclableCellPool {
public:
    using Builder = std::function<Ref<Node>()>;

    void Setup(Ref<Node> home, Builder build);
    Ref<Node> Acquire();
    void Release(Ref<Node> cell);
    bool Build();
    void Clear(const std::function<void(Node&)>& dispose = {});
    /// The kept cells that are still alive.
    int KeptCount() const;

private:
    Ref<Node> _home;
    Builder _build;
    std::vector<Ref<Node>> _kept;
};

enum class DirectionType { Vertical, Horizontal };
ENUM_NAMES(DirectionType, Vertical, Horizontal);

enum class ItemTemplateType {
    Single,   ///< Clones of the prototype, as wide as a column and of the prototype's aspect.
    Multiple, ///< Clones of the source's templates at their own sizes. Only for vertical lists.
};
ENUM_NAMES(ItemTemplateType, Single, Multiple);

/// A scroll view for long lists: only the items in and near the viewport have cells. The content is as long as the
/// whole list, so positions, inertia and the elastic ends are those of any scroll view. It must have no layout group.
class RecyclableScrollRect : public ScrollRect {
public:
    /// Shows the source's items from the start, in new cells. `initCompleted` runs once the first ones are bound.
    void Initialize(Ref<IRecyclableScrollRectDataSource> dataSource, std::function<void()> initCompleted = {});
    void Initialize(std::function<void()> initCompleted = {}) { Initialize(_dataSource, std::move(initCompleted)); }

    /// The same, but the cells are used again.
    void ReloadData(Ref<IRecyclableScrollRectDataSource> dataSource, std::function<void()> finished = {});
    void ReloadData(std::function<void()> finished = {}) { ReloadData(_dataSource, std::move(finished)); }

    /// Shows nothing until the next `Initialize` or `ReloadData`.
    void ResetToInitState(bool keepCachePool = false);

    /// Binds an item again if it has a cell.
    void UpdateCell(int position);
    /// Call it when the source has dropped an item. The list stays where it is scrolled to.
    void RemoveCell(int position);

    // ---- With a cell source: the list knows only a count, and the source makes and binds every cell.

    /// Takes the place of a data source until `ClearCells`. The cells take the size of the prototype cell, or else of
    /// the first cell that the source gives.
    void SetCellSource(Ref<IRecyclableCellSource> source) { _cellSource = source; }
    void SetTotalCount(int count) { _totalCount = std::max(count, 0); }
    int TotalCount() const { return _totalCount; }
    /// Hands every cell back to the source, and forgets the source, the count and the place scrolled to.
    void ClearCells();
    /// The pool that a cell source may keep its cells in. The list itself neither fills nor empties it.
    RecyclableCellPool& Pool() { return _pool; }
    /// Places the items and scrolls so that `startIndex` begins the viewport, or as near as the content allows.
    void RefillCells(int startIndex = 0);
    /// Places the items and scrolls so that the item `endOffset` places before the last ends the viewport.
    void RefillCellsFromEnd(int endOffset = 0);
    /// Binds the items that have cells again, and makes no cell.
    void RefreshCells();
    /// The first item that shows in the viewport, or -1.
    int FirstVisibleIndex() const;
    /// Scrolls so that the item begins the viewport, evenly over that time. A drag, a fill or another scroll ends it.
    /// `ended` runs once when the scroll ends, however it does, and at once for no time or an item that is not there.
    void ScrollToCellWithinTime(int index, float seconds, std::function<void()> ended = {});
    /// A cell that stands for the item now, if any.
    Ref<Node> CellOf(int index) const;

    /// What a screen is told of the player's drags, and asked before one. `refuseDrag` returning true leaves the
    /// drag to whatever lies behind the list. All three are owned by the list, and `ClearDragHooks` drops them at once.
    struct DragHooks {
        std::function<void()> beginDrag;
        std::function<void()> endDrag;
        std::function<bool()> refuseDrag;
    };
    void SetDragHooks(DragHooks hooks) { _dragHooks = std::move(hooks); }
    void ClearDragHooks() { _dragHooks = {}; }

    /// The item that was bound last.
    int LastUpdateCellIndex() const { return _lastUpdateCellIndex; }

    /// The columns of a vertical grid, or the rows of a horizontal one; at least 2.
    int Segments() const { return std::max(_segments, 2); }
    void SetSegments(int segments) { _segments = segments; }

    /// Fields: DataSource, PrototypeCell, Direction, itemTemplateType, IsGrid, segments, SelfInitialize, and those of
    /// `ScrollRect`.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;
    void AfterScroll() override { ShowCellsInView(); }
    bool WantsDrag(Vec2 direction) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    struct Slot {
        /// From the content's top left corner, rightwards and downwards.
        Rect place;
        int type = 0;
    };

    struct Cell {
        Ref<Node> node;
        int type = 0;
    };

    int MainAxis() const { return _direction == DirectionType::Vertical; }
    int ItemCount() const;
    /// How far the content is moved from its start, along the list; 0 at the start.
    float Scrolled() const;
    void SetScrolled(float distance);
    /// The greatest distance that leaves no gap at the end.
    float MostScrolled() const;
    void Refill(float distance);
    Ref<Node> NewCell(int index, int type);
    Vec2 CellSize();
    bool IsMultiple() const;
    void PlaceSlots();
    void ShowCellsInView();
    void ShowCell(int index);
    /// Puts away the cells of the items that are not in [first, end).
    void KeepCells(int first, int end);

    Ref<IRecyclableScrollRectDataSource> _dataSource;
    Ref<Node> _prototypeCell;
    DirectionType _direction = DirectionType::Vertical;
    ItemTemplateType _itemTemplateType = ItemTemplateType::Single;
    bool _isGrid = false;
    int _segments = 2;
    bool _selfInitialize = false;

    Ref<IRecyclableCellSource> _cellSource;
    RecyclableCellPool _pool;
    int _totalCount = 0;
    Vec2 _sourceCellSize{0};
    Tween _scroll;
    DragHooks _dragHooks;

    std::vector<Slot> _slots;
    std::map<int, Cell> _shownByIndex;
    std::multimap<int, Ref<Node>> _idleByType;
    int _lastUpdateCellIndex = 0;
};

} // namespace Platform
