#pragma once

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

    std::vector<Slot> _slots;
    std::map<int, Cell> _shownByIndex;
    std::multimap<int, Ref<Node>> _idleByType;
    int _lastUpdateCellIndex = 0;
};

} // namespace Platform
