#pragma once

#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class CanvasGroup;
class Image;
} // namespace Platform

namespace GameLogic {

/// One slot of the cache row, or a spare rope on its way there.
class CacheRope : public Component {
public:
    using CacheRopeState = RopeCommon::CacheRopeState;

    CacheRopeState State() const { return _curState; }
    ColorIndex Color() const { return _colorIndex; }
    /// It stands for an entry of the row's list: it rests or is arriving. A leaving rope does not.
    bool IsListed() const { return _curState != CacheRopeState::Hide && !_isLeaving; }

    /// Takes the slot for a rope that `AddRopeAnim` will bring.
    void Book(ColorIndex type);
    /// Flies in from a world position. Later ropes of a batch (`index`) fly higher and longer.
    void AddRopeAnim(Vec2 ballStartPos, int index, std::function<void()> action);
    /// Rests here at once.
    void Show(ColorIndex type);
    /// Stays in sight until `Hide`.
    void Leave();
    void Hide();

    void Describe(Fields& fields) override;

private:
    void SetWidth(float width);

    Ref<Node> _node;
    Ref<Image> _icon;

    CacheRopeState _curState = CacheRopeState::Hide;
    ColorIndex _colorIndex = ColorIndex::Unknown;
    bool _isLeaving = false;
    Sequence _flight;
};

/// The basket beside the holding row, into which tools and the revive put ropes. What it holds is a list without a
/// limit; its four slots only show part of that list.
class RopeCacheOrder : public Component {
public:
    using Action = std::function<void()>;

    static constexpr int MaxSlotCount = 4;
    static constexpr float SlideTime = 0.5f;

    /// Empty and slid out. The action of a running slide is dropped.
    void Init();

    /// In the order of arrival; ropes that are still flying in count.
    const std::vector<ColorIndex>& Colors() const { return _cacheColorList; }
    const std::vector<Ref<CacheRope>>& Contents() const { return _tmpContents; }
    /// Nothing slides or flies.
    bool IsAtRest() const;

    /// Slides the row in. `act` runs exactly once: when the row is in, when the slide is cut short by `SlideOut`, or
    /// at once if the row is sliding in already.
    void SlideIn(Action act = {});
    void SlideOut();

    /// Lists the colour and gives the rope that will carry it in: a free slot, or else a spare that ends on arrival.
    Ref<CacheRope> AddRopeByColor(ColorIndex color);
    /// Flies that rope in from a world position. The row slides out when the last of the batch has landed.
    void AddRopeAnim(Ref<CacheRope> rope, Vec2 startPos, int totalCount, int index);

    /// Takes the colour off the list. Gives the slot that shows it, if any, and the node that it leaves from.
    std::pair<Ref<CacheRope>, Ref<Node>> RemoveRopeByColor(ColorIndex color);
    /// That rope has left; an unseen one may take its slot.
    void RemoveRopeAnim(Ref<CacheRope> rope);

    void Describe(Fields& fields) override;

private:
    void Update() override;
    Ref<CacheRope> CreateRope(Ref<Node> parent);
    Ref<CacheRope> FreeSlot() const;
    int UnseenCount(ColorIndex color) const;
    void RefreshAllRope();
    void RunSlideAction();

    Ref<Node> _parentRoot;
    Ref<CanvasGroup> _group;
    Ref<Node> _cacheList;
    TemplateRef _cacheRopePrefab;
    Ref<Node> _tempRopeNode;

    std::vector<Ref<CacheRope>> _tmpContents;
    std::vector<ColorIndex> _cacheColorList;
    Sequence _showSeq;
    Sequence _hideSeq;
    Action _slideAction;
};

} // namespace GameLogic
