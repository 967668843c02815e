#include "Platform/Ui/RecyclableScrollRect.h"

#include "Platform/Core/Log.h"
#include "Platform/Ui/Canvas.h"

namespace Platform {
namespace {

/// Items this near the viewport have cells too, as a fraction of its length.
constexpr float RecyclingThreshold = 0.2f;

bool IsUsable(const Ref<Node>& cell) {
    return cell && !cell->IsBeingDestroyed();
}

} // namespace

void RecyclableScrollRect::Initialize(Ref<IRecyclableScrollRectDataSource> dataSource,
                                      std::function<void()> initCompleted) {
    ResetToInitState(false);
    ReloadData(dataSource, std::move(initCompleted));
}

void RecyclableScrollRect::ReloadData(Ref<IRecyclableScrollRectDataSource> dataSource, std::function<void()> finished) {
    ResetToInitState(true);
    _dataSource = dataSource;
    if (IsMultiple() && !_dataSource.As<IRecyclableScrollRectMultipleDataSource>())
        return Log::Error("DataSource must be IRecyclableScrollRectMultipleDataSource");
    PlaceSlots();
    ShowCellsInView();
    if (finished)
        finished();
}

void RecyclableScrollRect::ResetToInitState(bool keepCachePool) {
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
    _dataSource->SetCell(*shown->second.node->GetComponent<ICell>(), position);
}

void RecyclableScrollRect::RemoveCell(int position) {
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

void RecyclableScrollRect::OnStart() {
    if (_prototypeCell)
        _prototypeCell->SetActive(false);
    if (_selfInitialize)
        Initialize();
}

bool RecyclableScrollRect::IsMultiple() const {
    return _itemTemplateType == ItemTemplateType::Multiple && _direction == DirectionType::Vertical;
}

void RecyclableScrollRect::PlaceSlots() {
    const int along = MainAxis(), across = 1 - along, lanes = _isGrid ? Segments() : 1;
    const auto multiple = IsMultiple() ? _dataSource.As<IRecyclableScrollRectMultipleDataSource>() : nullptr;
    Vec2 contentSize = Content()->Size();
    const float laneWidth = contentSize[across] / static_cast<float>(lanes);
    float lineStart = 0, length = 0;

    _slots.clear();
    for (int index = 0, count = _dataSource->GetItemCount(); index < count; ++index) {
        Vec2 size = multiple ? multiple->GetCellTemplate(index)->Size() : _prototypeCell->Size();
        if (!multiple && size[across] > 0)
            size *= laneWidth / size[across];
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

void RecyclableScrollRect::ShowCellsInView() {
    if (!_dataSource)
        return;
    const int axis = MainAxis();
    const Rect view = Viewport().LocalRect(), content = ContentRect();
    const float scrolled = axis == 1 ? content.max.y - view.max.y : view.min.x - content.min.x;
    const float from = scrolled - view.Size()[axis] * RecyclingThreshold;
    const float to = scrolled + view.Size()[axis] * (1 + RecyclingThreshold);
    const auto firstSlot = std::ranges::find_if(_slots, [&](const Slot& slot) { return slot.place.max[axis] > from; });
    const auto endSlot =
        std::find_if(firstSlot, _slots.end(), [&](const Slot& slot) { return slot.place.min[axis] >= to; });

    // A source that has shrunk without a reload is not asked for the items that it has lost.
    const int first = static_cast<int>(firstSlot - _slots.begin());
    const int end = std::min(static_cast<int>(endSlot - _slots.begin()), _dataSource->GetItemCount());
    KeepCells(first, end);
    for (int index = first; index < end && index < std::ssize(_slots); ++index) {
        if (!_shownByIndex.contains(index))
            ShowCell(index);
    }
}

void RecyclableScrollRect::ShowCell(int index) {
    const Slot slot = _slots[index];
    std::erase_if(_idleByType, [](const auto& idle) { return !IsUsable(idle.second); });
    Ref<Node> cell;
    if (const auto idle = _idleByType.extract(slot.type))
        cell = idle.mapped();
    else if (IsMultiple())
        cell = _dataSource.As<IRecyclableScrollRectMultipleDataSource>()->GetCellTemplate(index)->Clone(Content());
    else
        cell = _prototypeCell->Clone(Content());

    cell->SetAnchors({0, 1}, {0, 1});
    cell->SetOffsets({slot.place.min.x, -slot.place.max.y}, {slot.place.max.x, -slot.place.min.y});
    cell->SetActive(true);
    _shownByIndex[index] = {cell, slot.type};
    UpdateCell(index);
}

void RecyclableScrollRect::KeepCells(int first, int end) {
    for (const auto& [index, cell] : std::map(_shownByIndex)) {
        if (index >= first && index < end)
            continue;
        _shownByIndex.erase(index);
        _idleByType.emplace(cell.type, cell.node);
        if (cell.node)
            cell.node->SetActive(false);
    }
}

REGISTER_COMPONENT(RecyclableScrollRect);

} // namespace Platform
