#pragma once

#include "Platform/Scene/Component.h"

// Throughout, `axis` is 0 for x and 1 for y. Widths are settled before heights are asked for.

namespace Platform {

/// Where something lies in a box: 0 is left or bottom, 1 right or top. Written "center", "left", "top-right" and so on.
struct Alignment {
    Vec2 fraction{0.5f};
};

template <>
struct FieldCodec<Alignment> {
    static void Read(Alignment& value, std::string_view text, const FieldContext&);
};

/// Written "left top right bottom", or one number for all.
struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;

    float Total(int axis) const { return axis == 0 ? left + right : top + bottom; }
};

template <>
struct FieldCodec<Padding> {
    static void Read(Padding& value, std::string_view text, const FieldContext&);
};

/// What something asks for along one axis. A negative value leaves the matter to others.
struct LayoutSize {
    float min = -1;
    float preferred = -1;
    /// Its share of the room that is left over.
    float flexible = -1;
};

class ILayoutElement {
public:
    virtual LayoutSize Measure(int axis) = 0;

protected:
    ~ILayoutElement() = default;
};

/// Layout is carried out once a frame, before drawing, wherever something was marked.
namespace LayoutRebuilder {

/// Says that what the node asks for has changed. Costs little where no layout cares.
void MarkLayoutForRebuild(Node& node);

/// Lays the subtree out now, so that its sizes can be read.
void ForceRebuildLayoutImmediate(Node& node);

void RebuildPending();

/// The most that any of the node's elements asks for, unless a `LayoutElement` says otherwise. Nothing is negative.
LayoutSize Measure(const Node& node, int axis);

} // namespace LayoutRebuilder

/// Overrides what its node asks of a layout, or takes the node out of it.
class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);

    LayoutSize Size(int axis) const { return _sizes[axis]; }
    void SetPreferredWidth(float width) { SetPreferred(0, width); }
    void SetPreferredHeight(float height) { SetPreferred(1, height); }
    void SetMinHeight(float height) { SetMin(1, height); }

    /// Fields: ignoreLayout, minWidth, preferredWidth, flexibleWidth, and the same three for the height.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
    void OnDisable() override { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

private:
    void SetPreferred(int axis, float size);
    void SetMin(int axis, float size);

    bool _ignoreLayout = false;
    LayoutSize _sizes[2];
};

/// Sizes or places nodes when the layout is rebuilt.
class LayoutController : public Component {
public:
    virtual void Arrange(int axis) = 0;

protected:
    void SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
    void OnEnable() override { SetDirty(); }
    void OnRectChanged() override { SetDirty(); }
};

enum class FitMode { Unconstrained, Min, Preferred };
ENUM_NAMES(FitMode, Unconstrained, Min, Preferred);

/// Gives its node the size that the node's text or layout group asks for. The pivot stays put.
class ContentSizeFitter : public LayoutController {
public:
    void SetFit(FitMode horizontal, FitMode vertical);

    /// Fields: horizontal, vertical.
    void Describe(Fields& fields) override;
    void Arrange(int axis) override;

private:
    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

/// Places the node's active children, anchoring them at its top left corner.
class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    Platform::Padding Padding() const { return _padding; }
    void SetPadding(Platform::Padding padding);
    void SetChildAlignment(Alignment alignment);

    /// Fields: padding, align (centred unless set).
    void Describe(Fields& fields) override;

protected:
    void OnChildrenChanged() override { SetDirty(); }

    /// The children that take part.
    std::vector<Ref<Node>> Members() const;

    /// The room inside the padding.
    float InnerSize(int axis) const { return GetNode().Size()[axis] - _padding.Total(axis); }

    /// From the left or top edge to where something of this length begins when it is aligned.
    float StartOffset(int axis, float length) const;

    /// `offset` runs from the left edge rightwards, or from the top edge downwards.
    static void PlaceChild(Node& child, int axis, float offset, float length);

private:
    Platform::Padding _padding;
    Alignment _alignment;
};

/// A row or a column. A child keeps its size on an axis that the group does not control. On one that it does, children
/// get what they ask for along the line (shrinking towards their minimum, or sharing what is left if flexible) and
/// fill the group across it.
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);

    /// Fields: spacing, controlWidth, controlHeight, expand (all children share what is left), and `LayoutGroup`'s.
    void Describe(Fields& fields) override;
    LayoutSize Measure(int axis) override;
    void Arrange(int axis) override;

protected:
    explicit LinearLayoutGroup(int mainAxis) : _mainAxis(mainAxis) {}

private:
    void LateUpdate() override;
    LayoutSize MeasureChild(const Node& child, int axis) const;

    int _mainAxis;
    float _spacing = 0;
    bool _control[2] = {};
    bool _expand = false;
    /// A node does not tell its parent that it was resized, so the sizes that were arranged are watched.
    std::vector<std::pair<Ref<Node>, Vec2>> _arranged;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENUM_NAMES(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

/// Equal cells, row by row from the left. `Flexible` takes as many columns as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing);
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraint(GridConstraint constraint, int count);

    /// Fields: cellSize, spacing, constraint, constraintCount, bottomUp (the first row is the lowest), alignLastRow (a
    /// short last row follows the alignment), and `LayoutGroup`'s.
    void Describe(Fields& fields) override;
    LayoutSize Measure(int axis) override;
    void Arrange(int axis) override;

private:
    int ColumnsFor(int cellCount) const;
    float Span(int axis, int cells) const;

    Vec2 _cellSize{100};
    Vec2 _spacing{0};
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
    bool _bottomUp = false;
    bool _alignLastRow = false;
};

} // namespace Platform
