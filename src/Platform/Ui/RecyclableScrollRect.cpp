/*
 * Shows a long list through few cells. `PlaceSlots` gives each item a rectangle in the content and
 * sets the content's length; `ShowCellsInView` then compares those slots with the scrolled
 * distance, puts away the cells that fell outside and binds the missing ones. The slots are a
 * snapshot, so a change in count or sizes needs `PlaceSlots` again before showing. Cells come from
 * `_cellSource` when one is set, and otherwise from clones that wait in `_idleByType`. Distances
 * along the list are positive from its start on either axis.
 */
#include "Platform/Ui/RecyclableScrollRect.h"

#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"

namespace Platform {
namespace {

/// Items this near the viewport have cells too, as a fraction of its length.
constexpr float RecyclingThreshold = 0.2f;

bool IsUsable(const Ref<Node>& cell) {
    return cell && !cell->IsBeingDestroyed();
}

} // namespace

void RecyclableCellPool::Setup(Ref<Node> home, Builder build) {
    _home = home;
    _build = std::move(build);
}

Ref<Node> RecyclableCellPool::Acquire() {
    while (!_kept.empty()) {
        const Ref<Node> cell = _kept.back();
        _kept.pop_back();
        if (IsUsable(cell)) {
            cell->SetActive(true);
            return cell;
        }
    }
    return _build ? _build() : Ref<Node>();
}

void RecyclableCellPool::Release(Ref<Node> cell) {
    if (!IsUsable(cell))
        return;
    cell->SetActive(false);
    if (_home)
        cell->SetParent(_home, false);
    _kept.push_back(cell);
}

bool RecyclableCellPool::Build() {
    if (!_build)
        return false;
    const Ref<Node> cell = _build();
    if (!cell)
        return false;
    Release(cell);
    return true;
}

void RecyclableCellPool::Clear(const std::function<void(Node&)>& dispose) {
    // The list is emptied before the first callback, so a `dispose` that releases or acquires
    // cells works on a fresh `_kept` and cannot upset this loop.
    for (const Ref<Node>& cell : std::exchange(_kept, {})) {
        if (!IsUsable(cell))
            continue;
        if (dispose)
            dispose(*cell);
        cell->Destroy();
    }
}

int RecyclableCellPool::KeptCount() const {
    return static_cast<int>(std::ranges::count_if(_kept, IsUsable));
}

void RecyclableScrollRect::Initialize(Ref<IRecyclableScrollRectDataSource> dataSource,
                                      std::function<void()> initCompleted) {
    ResetToInitState(false);
    ReloadData(dataSource, std::move(initCompleted));
}

void RecyclableScrollRect::ReloadData(Ref<IRecyclableScrollRectDataSource> dataSource, std::function<void()> finished) {
    ResetToInitState(true);
    _dataSource = dataSource;
    // On a mismatch the list stays empty, as the reset has already run, and `finished` is not
    // called.
    if (IsMultiple() && !_dataSource.As<IRecyclableScrollRectMultipleDataSource>())
        return Log::Error("DataSource must be IRecyclableScrollRectMultipleDataSource");
    PlaceSlots();
    ShowCellsInView();
    if (finished)
        finished();
}

void RecyclableScrollRect::ResetToInitState(bool keepCachePool) {
    _scroll.Kill();
    // The empty range puts away every shown cell. It comes before the idle cells are destroyed, so
    // that the ones just put away go with them, and while `_cellSource` is still set, so that a
    // source gets its own back.
    KeepCells(0, 0);
    _slots.clear();
    if (!keepCachePool) {
        for (const auto& [type, cell] : std::exchange(_idleByType, {})) {
            if (cell)
                cell->Destroy();
        }
    }

    const bool vertical = _direction == DirectionType::Vertical;
    SetVertical(vertical);
    SetHorizontal(!vertical);
    StopMovement();
    Canvas::ForceUpdateCanvases();
    Node& content = *Content();
    const Vec2 start = vertical ? Vec2(0.5f, 1) : Vec2(0, 0.5f);
    Vec2 size = content.Size();
    // Only the length is zeroed; `PlaceSlots` divides the size across the list into lanes. With
    // the pivot at the start edge, a later change of length grows away from that edge and position
    // 0 remains the start.
    size[MainAxis()] = 0;
    content.SetAnchors(start, start);
    content.SetPivot(start);
    content.SetSize(size);
    content.SetAnchoredPosition(Vec2(0));
}

void RecyclableScrollRect::UpdateCell(int position) {
    const auto shown = _shownByIndex.find(position);
    if (shown == _shownByIndex.end() || !shown->second.node)
        return;
    _lastUpdateCellIndex = position;
    if (_cellSource)
        _cellSource->ProvideData(shown->second.node, position);
    else
        _dataSource->SetCell(*shown->second.node->GetComponent<ICell>(), position);
}

void RecyclableScrollRect::ClearCells() {
    ResetToInitState(true);
    _cellSource = {};
    _totalCount = 0;
}

void RecyclableScrollRect::RefillCells(int startIndex) {
    ResetToInitState(true);
    PlaceSlots();
    const int index = std::clamp(startIndex, 0, std::max(ItemCount() - 1, 0));
    Refill(index < std::ssize(_slots) ? _slots[index].place.min[MainAxis()] : 0);
}

void RecyclableScrollRect::RefillCellsFromEnd(int endOffset) {
    ResetToInitState(true);
    PlaceSlots();
    // With 10 items of length 100, a viewport of 300 and an `endOffset` of 2, `last` is 7, its
    // slot ends at 800 and the distance is 500. A short list can give a negative distance, which
    // `SetScrolled` raises to 0.
    const int last = ItemCount() - 1 - std::max(endOffset, 0);
    const float viewLength = Viewport().LocalRect().Size()[MainAxis()];
    Refill(last >= 0 && last < std::ssize(_slots) ? _slots[last].place.max[MainAxis()] - viewLength : 0);
}

void RecyclableScrollRect::Refill(float distance) {
    _scroll.Kill();
    StopMovement();
    SetScrolled(distance);
    ShowCellsInView();
}

void RecyclableScrollRect::RefreshCells() {
    // Goes over a copy, because binding runs code of the source that may change the shown cells;
    // `UpdateCell` looks each index up again and skips one that has gone.
    for (const auto& [index, cell] : std::map(_shownByIndex))
        UpdateCell(index);
}

int RecyclableScrollRect::FirstVisibleIndex() const {
    const int axis = MainAxis();
    const float from = Scrolled(), to = from + Viewport().LocalRect().Size()[axis];
    for (int index = 0; index < std::ssize(_slots); ++index) {
        // Both tests are strict, so an item that only touches an edge does not count: scrolled to
        // 200 with items of 100, item 1 ends at 200 and the answer is 2.
        if (_slots[index].place.max[axis] > from && _slots[index].place.min[axis] < to)
            return index;
    }
    return -1;
}

void RecyclableScrollRect::ScrollToCellWithinTime(int index, float seconds, std::function<void()> ended) {
    if (index < 0 || index >= std::ssize(_slots)) {
        if (ended)
            ended();
        return;
    }
    _scroll.Kill();
    StopMovement();
    const float to = std::clamp(_slots[index].place.min[MainAxis()], 0.0f, MostScrolled());
    if (seconds <= 0) {
        Refill(to);
        if (ended)
            ended();
        return;
    }
    _scroll = Tweens::Value(this, Scrolled(), to, seconds, [this](float distance) {
        SetScrolled(distance);
        ShowCellsInView();
    });
    // Tied to the kill, so a drag or a refill, which kill the tween, runs it too.
    if (ended)
        _scroll.OnKill(std::move(ended));
}

Ref<Node> RecyclableScrollRect::CellOf(int index) const {
    const auto shown = _shownByIndex.find(index);
    return shown == _shownByIndex.end() ? Ref<Node>() : shown->second.node;
}

int RecyclableScrollRect::ItemCount() const {
    if (_cellSource)
        return _totalCount;
    return _dataSource ? _dataSource->GetItemCount() : 0;
}

float RecyclableScrollRect::Scrolled() const {
    const Vec2 position = Content()->AnchoredPosition();
    // The content moves up as a vertical list advances but left as a horizontal one does, so x
    // changes sign: -250 is a distance of 250.
    return MainAxis() == 1 ? position.y : -position.x;
}

void RecyclableScrollRect::SetScrolled(float distance) {
    Vec2 position = Content()->AnchoredPosition();
    const float clamped = std::clamp(distance, 0.0f, MostScrolled());
    position[MainAxis()] = MainAxis() == 1 ? clamped : -clamped;
    Content()->SetAnchoredPosition(position);
}

float RecyclableScrollRect::MostScrolled() const {
    const int axis = MainAxis();
    return std::max(Content()->Size()[axis] - Viewport().LocalRect().Size()[axis], 0.0f);
}

void RecyclableScrollRect::RemoveCell(int position) {
    // Indices from `position` on now mean other items, so their cells are put away and bound anew,
    // while earlier ones stay. The source's count must already be lower, since `PlaceSlots` reads
    // it here.
    KeepCells(0, position);
    PlaceSlots();
    ShowCellsInView();
}

void RecyclableScrollRect::Describe(Fields& fields) {
    ScrollRect::Describe(fields);
    fields("DataSource", _dataSource)("PrototypeCell", _prototypeCell)("Direction", _direction);
    fields("itemTemplateType", _itemTemplateType)("IsGrid", _isGrid)("segments", _segments);
    fields("SelfInitialize", _selfInitialize);
}

bool RecyclableScrollRect::WantsDrag(Vec2 direction) const {
    return !(_dragHooks.refuseDrag && _dragHooks.refuseDrag()) && ScrollRect::WantsDrag(direction);
}

void RecyclableScrollRect::OnBeginDrag(const PointerEvent& event) {
    _scroll.Kill();
    ScrollRect::OnBeginDrag(event);
    if (_dragHooks.beginDrag)
        _dragHooks.beginDrag();
}

void RecyclableScrollRect::OnEndDrag(const PointerEvent& event) {
    ScrollRect::OnEndDrag(event);
    if (_dragHooks.endDrag)
        _dragHooks.endDrag();
}

void RecyclableScrollRect::OnStart() {
    if (_prototypeCell)
        _prototypeCell->SetActive(false);
    if (_selfInitialize)
        Initialize();
}

bool RecyclableScrollRect::IsMultiple() const {
    return _itemTemplateType == ItemTemplateType::Multiple && _direction == DirectionType::Vertical;
}

// Fills line by line, each line as long as its longest cell. With a width of 300, 3 lanes and a
// prototype of 200 by 100, cells scale to 100 by 50, and item 4 gets the corner (100, 50) in a
// vertical list.
void RecyclableScrollRect::PlaceSlots() {
    const int along = MainAxis(), across = 1 - along, lanes = _isGrid ? Segments() : 1;
    const auto multiple = IsMultiple() ? _dataSource.As<IRecyclableScrollRectMultipleDataSource>() : nullptr;
    Vec2 contentSize = Content()->Size();
    const float laneWidth = contentSize[across] / static_cast<float>(lanes);
    float lineStart = 0, length = 0;

    _slots.clear();
    for (int index = 0, count = ItemCount(); index < count; ++index) {
        Vec2 size = multiple ? multiple->GetCellTemplate(index)->Size() : CellSize();
        if (!multiple && size[across] > 0)
            size *= laneWidth / size[across];
        if (const float cellLength = _cellSource && lanes == 1 ? _cellSource->CellLength(index) : 0; cellLength > 0)
            size[along] = cellLength;
        if (index % lanes == 0)
            lineStart = length;
        Vec2 corner;
        corner[along] = lineStart;
        corner[across] = static_cast<float>(index % lanes) * laneWidth + (laneWidth - size[across]) / 2;
        _slots.push_back({{corner, corner + size}, multiple ? multiple->GetItemType(index) : 0});
        length = std::max(length, lineStart + size[along]);
    }
    contentSize[along] = length;
    Content()->SetSize(contentSize);
}

Vec2 RecyclableScrollRect::CellSize() {
    if (_prototypeCell || !_cellSource)
        return _prototypeCell->Size();
    // Zero stands for not yet measured. `PlaceSlots` gets here only while placing an item, so item
    // 0 exists when it is asked for.
    if (_sourceCellSize == Vec2(0)) {
        const Ref<Node> first = _cellSource->GetObject(0);
        _sourceCellSize = first->Size();
        first->SetActive(false);
        _cellSource->ReturnObject(first);
    }
    return _sourceCellSize;
}

void RecyclableScrollRect::ShowCellsInView() {
    if (!_dataSource && !_cellSource)
        return;
    // From the content's own placement, which is already right in the frame that moves it.
    const int axis = MainAxis();
    const float scrolled = Scrolled();
    const Rect view = Viewport().LocalRect();
    // For a viewport of 500 scrolled to 1000 the span is 900 to 1600, so items of 100 from 9 up to
    // 15 have cells.
    const float from = scrolled - view.Size()[axis] * RecyclingThreshold;
    const float to = scrolled + view.Size()[axis] * (1 + RecyclingThreshold);
    const auto firstSlot = std::ranges::find_if(_slots, [&](const Slot& slot) { return slot.place.max[axis] > from; });
    const auto endSlot =
        std::find_if(firstSlot, _slots.end(), [&](const Slot& slot) { return slot.place.min[axis] >= to; });

    // A source that has shrunk without a reload is not asked for the items that it has lost.
    const int first = static_cast<int>(firstSlot - _slots.begin());
    const int end = std::min(static_cast<int>(endSlot - _slots.begin()), ItemCount());
    // Putting away comes first, so that the cells that leave can serve the items that enter.
    KeepCells(first, end);
    for (int index = first; index < end && index < std::ssize(_slots); ++index) {
        if (!_shownByIndex.contains(index))
            ShowCell(index);
    }
}

void RecyclableScrollRect::ShowCell(int index) {
    const Slot slot = _slots[index];
    const Ref<Node> cell = NewCell(index, slot.type);
    cell->SetAnchors({0, 1}, {0, 1});
    // Slots measure downwards and offsets upwards from the top left anchor, so y is negated and
    // its ends swap: (100, 50) to (200, 100) becomes (100, -100) to (200, -50).
    cell->SetOffsets({slot.place.min.x, -slot.place.max.y}, {slot.place.max.x, -slot.place.min.y});
    cell->SetActive(true);
    // `UpdateCell` finds the cell through this map, so the entry must exist before the call.
    _shownByIndex[index] = {cell, slot.type};
    UpdateCell(index);
}

Ref<Node> RecyclableScrollRect::NewCell(int index, int type) {
    if (_cellSource) {
        const Ref<Node> cell = _cellSource->GetObject(index);
        if (cell->Parent() != Content())
            cell->SetParent(Content());
        return cell;
    }
    // Idle cells may have been destroyed while waiting; removing them first means that whatever
    // `extract` finds can be used.
    std::erase_if(_idleByType, [](const auto& idle) { return !IsUsable(idle.second); });
    if (const auto idle = _idleByType.extract(type))
        return idle.mapped();
    if (IsMultiple())
        return _dataSource.As<IRecyclableScrollRectMultipleDataSource>()->GetCellTemplate(index)->Clone(Content());
    return _prototypeCell->Clone(Content());
}

void RecyclableScrollRect::KeepCells(int first, int end) {
    // Walks a copy because entries are erased on the way. Each entry goes before its cell is
    // handed on, so a source that looks at the list from `ReturnObject` no longer finds it shown.
    for (const auto& [index, cell] : std::map(_shownByIndex)) {
        if (index >= first && index < end)
            continue;
        _shownByIndex.erase(index);
        if (cell.node)
            cell.node->SetActive(false);
        if (_cellSource) {
            if (IsUsable(cell.node))
                _cellSource->ReturnObject(cell.node);
        } else {
            _idleByType.emplace(cell.type, cell.node);
        }
    }
}

REGISTER_COMPONENT(RecyclableScrollRect);

} // namespace Platform
