/*
 * Sizes and places nodes from the outermost layout inwards. A change queues the outermost node
 * whose layout it can affect, and `RebuildPending` later walks each queued tree twice, first for
 * widths (axis 0) and then for heights (axis 1). On the way down, a node's own size is settled
 * before its group divides it among the children, while `LayoutRebuilder::Measure` asks the
 * components of a node what size they want. Changes made during a walk queue again and are handled
 * in the next pass.
 */
#include "Platform/Ui/Layout.h"

#include "Platform/Core/PerRun.h"

namespace Platform {
namespace {

// A size that changes during a pass asks for another. Sound layouts settle in two or three; one that never does must
// not hang the frame.
constexpr int MaxPasses = 8;

/// The outermost nodes of the layouts that wait for a rebuild.
PerRun<std::vector<Ref<Node>>> pending;

// The first match in component order that is active and enabled, or null. The node keeps the
// ownership.
template <class Controller>
Controller* Running(const Node& node) {
    for (const auto& component : node.ComponentList()) {
        if (auto* controller = component->IsActiveAndEnabled() ? dynamic_cast<Controller*>(component.get()) : nullptr)
            return controller;
    }
    return nullptr;
}

void ArrangeTree(Node& node, int axis) {
    // The fitter sets the size that the group then shares out, and the group sets the children's
    // sizes before the walk goes into them. In another order each step would work with the sizes
    // of the previous walk.
    if (auto* fitter = Running<ContentSizeFitter>(node))
        fitter->Arrange(axis);
    if (auto* group = Running<LayoutGroup>(node))
        group->Arrange(axis);
    for (const Ref<Node>& child : node.Children()) {
        if (child && child->ActiveInHierarchy())
            ArrangeTree(*child, axis);
    }
}

void ArrangeTree(Node& node) {
    // Widths must be final in the whole tree before heights are asked for: a flexible grid, for
    // one, derives its rows from its width.
    ArrangeTree(node, 0);
    ArrangeTree(node, 1);
}

void SetLength(Node& node, int axis, float length) {
    Vec2 size = node.Size();
    size[axis] = length;
    node.SetSize(size);
}

} // namespace

void FieldCodec<Alignment>::Read(Alignment& value, std::string_view text, const FieldContext&) {
    // An axis that no word names keeps its default, and "center" changes neither. "top-right"
    // gives the fraction {1, 1}, so 1 is the right and the top.
    value = {};
    for (const std::string_view word : Split(text, '-')) {
        if (word == "left" || word == "right")
            value.fraction.x = word == "right";
        else if (word == "top" || word == "bottom")
            value.fraction.y = word == "top";
        else if (word != "center")
            throw Error("\"{}\" is not an alignment such as center, left or top-right", text);
    }
}

void FieldCodec<Padding>::Read(Padding& value, std::string_view text, const FieldContext&) {
    const auto words = SplitWords(text);
    if (words.size() != 1 && words.size() != 4)
        throw Error("\"{}\" is not one number or four", text);
    // With a single word the remainder is 0 for each index, so that number serves all four sides.
    const auto side = [&](std::size_t index) { return ReadField<float>(words[index % words.size()]); };
    value = {side(0), side(1), side(2), side(3)};
}

void LayoutRebuilder::MarkLayoutForRebuild(Node& node) {
    if (!node.ActiveInHierarchy())
        return;
    Ref<Node> root = node;
    // A child's size can move everything in the groups around it, so the climb goes on while the
    // parent has a running group. A label in a row in a column queues the column, and a second
    // change in the same row finds it already there.
    while (root->Parent() && Running<LayoutGroup>(*root->Parent()))
        root = root->Parent();
    if (Running<LayoutController>(*root) && std::ranges::find(*pending, root) == pending->end())
        pending->push_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node& node) {
    // Arranges the node even if nothing marked it, then everything else that waits, not just what
    // belongs to the node.
    ArrangeTree(node);
    RebuildPending();
}

void LayoutRebuilder::RebuildPending() {
    for (int pass = 0; pass < MaxPasses && !pending->empty(); ++pass) {
        // The list is taken out before the walk, so nodes marked meanwhile go to a new list for
        // the next pass and do not disturb this loop. What is still queued after the last pass
        // waits for the next call.
        for (const Ref<Node>& root : std::exchange(*pending, {})) {
            // The node may be gone since it was queued.
            if (root)
                ArrangeTree(*root);
        }
    }
}

LayoutSize LayoutRebuilder::Measure(const Node& node, int axis) {
    LayoutSize size{0, 0, 0};
    for (const auto& component : node.ComponentList()) {
        if (auto* element = component->Enabled() ? dynamic_cast<ILayoutElement*>(component.get()) : nullptr) {
            const LayoutSize asked = element->Measure(axis);
            // Several elements on a node do not add up; each of the three values is the largest
            // that one of them asks for.
            size = {std::max(size.min, asked.min), std::max(size.preferred, asked.preferred),
                    std::max(size.flexible, asked.flexible)};
        }
    }
    if (const auto element = node.GetComponent<LayoutElement>(); element && element->Enabled()) {
        for (const auto field : {&LayoutSize::min, &LayoutSize::preferred, &LayoutSize::flexible}) {
            // A value from 0 up replaces what was measured, even by less, and a negative one
            // leaves it. A measured preferred size of 120 with 80 given becomes 80; if a minimum
            // of 100 is given too, the last step raises it to 100.
            if (const float given = element->Size(axis).*field; given >= 0)
                size.*field = given;
        }
    }
    size.preferred = std::max(size.preferred, size.min);
    return size;
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    _ignoreLayout = ignore;
    // The climb starts at the parent whether or not this node is ignored, so the siblings close
    // the gap or make room.
    LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void LayoutElement::SetPreferred(int axis, float size) {
    // A negative size withdraws the setting, and `Measure` goes by the node's other components
    // again.
    _sizes[axis].preferred = size;
    LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void LayoutElement::SetMin(int axis, float size) {
    _sizes[axis].min = size;
    LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void LayoutElement::Describe(Fields& fields) {
    fields("ignoreLayout", _ignoreLayout);
    fields("minWidth", _sizes[0].min)("preferredWidth", _sizes[0].preferred)("flexibleWidth", _sizes[0].flexible);
    fields("minHeight", _sizes[1].min)("preferredHeight", _sizes[1].preferred)("flexibleHeight", _sizes[1].flexible);
}

void ContentSizeFitter::SetFit(FitMode horizontal, FitMode vertical) {
    _fit[0] = horizontal;
    _fit[1] = vertical;
    SetDirty();
}

void ContentSizeFitter::Describe(Fields& fields) {
    fields("horizontal", _fit[0])("vertical", _fit[1]);
}

void ContentSizeFitter::Arrange(int axis) {
    if (_fit[axis] == FitMode::Unconstrained)
        return;
    const LayoutSize size = LayoutRebuilder::Measure(GetNode(), axis);
    SetLength(GetNode(), axis, _fit[axis] == FitMode::Min ? size.min : size.preferred);
}

void LayoutGroup::SetPadding(Platform::Padding padding) {
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(Alignment alignment) {
    _alignment = alignment;
    SetDirty();
}

void LayoutGroup::Describe(Fields& fields) {
    fields("padding", _padding)("align", _alignment);
}

std::vector<Ref<Node>> LayoutGroup::Members() const {
    std::vector<Ref<Node>> members = GetNode().Children();
    // Goes by the child's own active flag, so the group can also be measured while a node above it
    // is inactive. The order of the children is kept, and it decides the order of placement.
    std::erase_if(members, [](const Ref<Node>& child) {
        const auto element = child->GetComponent<LayoutElement>();
        return !child->ActiveSelf() || child->IsBeingDestroyed() || (element && element->IgnoreLayout());
    });
    return members;
}

float LayoutGroup::StartOffset(int axis, float length) const {
    // Gives a distance from the left edge, or from the top edge downwards, which is why the y
    // fraction is turned round. A spare 100 with a centred alignment adds 50 to the padding. If
    // the content is too long, the spare is negative and centred content sticks out on both sides.
    const float spare = InnerSize(axis) - length;
    return axis == 0 ? _padding.left + spare * _alignment.fraction.x
                     : _padding.top + spare * (1 - _alignment.fraction.y);
}

void LayoutGroup::PlaceChild(Node& child, int axis, float offset, float length) {
    // Read before the anchors change, because the size of a stretched child depends on them.
    Vec2 size = child.Size(), position = child.AnchoredPosition();
    size[axis] = length;
    // `offset` runs from the parent's top left corner, where the anchors go, and y points up,
    // hence the minus signs. With offset 20, length 100 and a centred pivot, x becomes 70 and y
    // becomes -70.
    position[axis] = axis == 0 ? offset + length * child.Pivot().x : -offset - length * (1 - child.Pivot().y);
    child.SetAnchors({0, 1}, {0, 1});
    // With both anchors on one point, the size delta is the size itself.
    child.SetSizeDelta(size);
    child.SetAnchoredPosition(position);
}

void LinearLayoutGroup::SetSpacing(float spacing) {
    _spacing = spacing;
    SetDirty();
}

void LinearLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("spacing", _spacing)("controlWidth", _control[0])("controlHeight", _control[1])("expand", _expand);
}

LayoutSize LinearLayoutGroup::MeasureChild(const Node& child, int axis) const {
    const float own = child.Size()[axis];
    // A child whose size is not controlled asks for what it has as both minimum and preferred, so
    // its slot never shrinks below it.
    LayoutSize size = _control[axis] ? LayoutRebuilder::Measure(child, axis) : LayoutSize{own, own, 0};
    if (_expand && axis == _mainAxis)
        size.flexible = std::max(size.flexible, 1.0f);
    return size;
}

LayoutSize LinearLayoutGroup::Measure(int axis) {
    LayoutSize total{0, 0, 0};
    const auto members = Members();
    for (const Ref<Node>& child : members) {
        const LayoutSize size = MeasureChild(*child, axis);
        // Lengths add up along the main axis, and the largest child decides across it.
        for (const auto field : {&LayoutSize::min, &LayoutSize::preferred, &LayoutSize::flexible})
            total.*field = axis == _mainAxis ? total.*field + size.*field : std::max(total.*field, size.*field);
    }
    // Three children have two gaps. The check for no members is needed because 0 - 1 would wrap to
    // a huge unsigned number.
    const float gaps = axis == _mainAxis && !members.empty() ? _spacing * static_cast<float>(members.size() - 1) : 0;
    const float fixed = gaps + Padding().Total(axis);
    // The flexible value is a weight, not a length, so gaps and padding are not added.
    return {total.min + fixed, total.preferred + fixed, total.flexible};
}

void LinearLayoutGroup::Arrange(int axis) {
    const auto members = Members();
    if (axis != _mainAxis) {
        for (const Ref<Node>& child : members) {
            const float length = _control[axis] ? InnerSize(axis) : child->Size()[axis];
            PlaceChild(*child, axis, StartOffset(axis, length), length);
        }
    } else {
        const LayoutSize total = Measure(axis);
        // The node's whole size, since the totals include the padding.
        const float room = GetNode().Size()[axis];
        // How far the children get from minimum to preferred: totals of 100 and 200 in a room of
        // 150 give 0.5. Equal totals would divide by zero and need no blending.
        const float granted = total.min == total.preferred ? 1 : InverseLerp(total.min, total.preferred, room);
        // The length for each unit of flexible weight. A room of 300 with 200 preferred and a
        // weight of 2 gives 50, and `used` then comes to 300, which leaves nothing for the
        // alignment to move.
        const float share = total.flexible > 0 ? std::max(room - total.preferred, 0.0f) / total.flexible : 0;
        const float used = Lerp(total.min, total.preferred, granted) + share * total.flexible;
        // `StartOffset` adds the padding itself, so it is taken out here.
        float offset = StartOffset(axis, used - Padding().Total(axis));
        for (const Ref<Node>& child : members) {
            const LayoutSize size = MeasureChild(*child, axis);
            const float slot = Lerp(size.min, size.preferred, granted) + size.flexible * share;
            const float length = _control[axis] ? slot : child->Size()[axis];
            // The offset moves on by the slot, not by the child's length, so a smaller child does
            // not pull the next one closer.
            PlaceChild(*child, axis, offset + (slot - length) / 2, length);
            offset += slot + _spacing;
        }
    }
    // Noted after placing, so that the group's own changes do not look like changes from outside
    // in `LateUpdate`.
    _arranged.clear();
    for (const Ref<Node>& child : members)
        _arranged.emplace_back(child, child->Size());
}

void LinearLayoutGroup::LateUpdate() {
    // Notices children that were resized without marking the layout. Those destroyed since are
    // passed over.
    if (std::ranges::any_of(_arranged, [](const auto& was) { return was.first && was.first->Size() != was.second; }))
        SetDirty();
}

void GridLayoutGroup::SetCellSize(Vec2 size) {
    _cellSize = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vec2 spacing) {
    _spacing = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
    _constraint = constraint;
    _constraintCount = count;
    SetDirty();
}

void GridLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("cellSize", _cellSize)("spacing", _spacing)("constraint", _constraint)("constraintCount", _constraintCount);
    fields("bottomUp", _bottomUp)("alignLastRow", _alignLastRow);
}

int GridLayoutGroup::ColumnsFor(int cellCount) const {
    constexpr float RoundingSlack = 0.001f;
    const int given = std::max(_constraintCount, 1);
    int columns = given;
    if (_constraint == GridConstraint::FixedRowCount)
        columns = (cellCount + given - 1) / given;
    else if (_constraint == GridConstraint::Flexible)
        columns =
            static_cast<int>((InnerSize(0) + _spacing.x + RoundingSlack) / std::max(_cellSize.x + _spacing.x, 1.0f));
    // Never more columns than cells, so a short single row is aligned by its real width. At least
    // 1 even for an empty grid, because the callers divide by the result.
    return std::max(std::min(columns, cellCount), 1);
}

float GridLayoutGroup::Span(int axis, int cells) const {
    // Three cells of 100 with a spacing of 10 span 320. No cells span 0, not minus one spacing.
    return cells > 0 ? static_cast<float>(cells) * (_cellSize[axis] + _spacing[axis]) - _spacing[axis] : 0;
}

LayoutSize GridLayoutGroup::Measure(int axis) {
    const int count = static_cast<int>(Members().size()), columns = ColumnsFor(count);
    const float length = Span(axis, axis == 0 ? columns : (count + columns - 1) / columns) + Padding().Total(axis);
    // Minimum and preferred are equal, so a surrounding linear group that controls the size does
    // not shrink the cells' slot.
    return {length, length};
}

void GridLayoutGroup::Arrange(int axis) {
    const auto members = Members();
    const int count = static_cast<int>(members.size()), columns = ColumnsFor(count);
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // Seven cells in three columns leave one in the last row. With `_alignLastRow` that cell
        // is aligned as a row of one; otherwise it starts where the full rows do.
        const int inRow = _alignLastRow ? std::min(columns, count - row * columns) : columns;
        // Cells fill row by row. Bottom up, only the rows are turned round: of three, row 0 gets
        // place 2, the lowest, as places count from the top.
        const int place = axis == 0 ? i % columns : _bottomUp ? rows - 1 - row : row;
        const float start = StartOffset(axis, Span(axis, axis == 0 ? inRow : rows));
        PlaceChild(*members[i], axis, start + static_cast<float>(place) * (_cellSize[axis] + _spacing[axis]),
                   _cellSize[axis]);
    }
}

REGISTER_COMPONENT(LayoutElement);
REGISTER_COMPONENT(ContentSizeFitter);
REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);

} // namespace Platform
