/*
 * Keeps the row of ropes that wait for an order of their colour. `_cacheColorList` says which
 * colours are held, and the slots only show them, so the two may differ while ropes fly or when
 * there are more ropes than slots; `RefreshAllRope` brings them together again. A rope comes in by
 * `AddRopeByColor` and then `AddRopeAnim`, and goes out by `RemoveRopeByColor` and then
 * `RemoveRopeAnim`. The row slides in before its action runs and slides out after the last rope of
 * a batch has landed.
 */
#include "GameLogic/Screw/Rope/RopeCacheOrder.h"

#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

using namespace RopeCommon;

namespace {

constexpr float RopeWidth = 30;
// Where `SlideIn` moves the root; `SlideOut` and `Init` bring it back to 0.
constexpr float ShownX = -85;
constexpr float SlidePause = 0.1f;
constexpr float FadeTime = 0.15f;

// What each rope of a batch adds to the flight of the one before.
constexpr float FlightTimeStep = 0.05f;
constexpr float FlightHeightStep = 70;

} // namespace

void CacheRope::Book(ColorIndex type) {
    _colorIndex = type;
    // No longer `Hide`, so the next call of `FreeSlot` passes this slot over even before the
    // flight starts.
    _curState = CacheRopeState::Anim;
    _icon->SetSprite(BallSprite(type));
}

void CacheRope::AddRopeAnim(Vec2 ballStartPos, int index, std::function<void()> action) {
    SoundHelper::TempFireToOrderEffect();
    _icon->SetEnabled(true);
    _node->SetLocalScale(1);
    _node->SetPosition(ballStartPos);

    // Read after the world position is set, which gives the start as seen from the slot; the
    // flight then ends at local zero.
    const Vec2 start = _node->LocalPosition();
    // Halfway across, and at the mirrored height of the start: from (100, -300) the rope of index
    // 2 bends towards (50, 440).
    const Vec2 control{start.x / 2, -start.y + FlightHeightStep * index};
    const float time = CacheOrderToOrderTimeSingle + FlightTimeStep * index;
    _flight = Tweens::Sequence(this)
                  .Append(Tweens::LocalPath(_node, GetBeizerList(start, control, Vec2(0)), time).SetEase(Ease::Linear))
                  .Join(Tweens::Value(this, 0.0f, RopeWidth, time, [this](float width) { SetWidth(width); })
                            .SetEase(Ease::Linear))
                  .Join(Tweens::Scale(_node, CacheRopeScale, time))
                  .AppendCallback([this, action] {
                      // Set before the action, which may hide or destroy this rope: set
                      // afterwards, it would bring a hidden rope back to life, so nothing may
                      // follow the call.
                      _curState = CacheRopeState::Active;
                      action();
                  });
}

void CacheRope::Show(ColorIndex type) {
    Book(type);
    // `Book` has marked the rope as flying, but this one appears in its place at once.
    _curState = CacheRopeState::Active;
    _icon->SetEnabled(true);
    _node->SetLocalScale(CacheRopeScale);
    SetWidth(RopeWidth);
}

void CacheRope::Leave() {
    // Neither free nor `Active`, so until `Hide` the slot is not filled again and no second order
    // can take its rope.
    _curState = CacheRopeState::Anim;
    _isLeaving = true;
}

void CacheRope::Hide() {
    _curState = CacheRopeState::Hide;
    _colorIndex = ColorIndex::Unknown;
    _isLeaving = false;
    // A rope hidden in mid-flight must not land later and turn `Active` again.
    _flight.Kill();
    _icon->SetEnabled(false);
    SetWidth(0);
}

void CacheRope::SetWidth(float width) {
    GetNode().SetSizeDelta({width, GetNode().SizeDelta().y});
}

void CacheRope::Describe(Fields& fields) {
    fields("node", _node)("icon", _icon);
}

REGISTER_COMPONENT(CacheRope);

void RopeCacheOrder::Init() {
    _showSeq.Kill();
    _hideSeq.Kill();
    _slideAction = {};
    _parentRoot->SetAnchoredPosition({0, _parentRoot->AnchoredPosition().y});
    _group->SetAlpha(0);

    for (const Ref<CacheRope> rope : GetComponentsInChildren<CacheRope>(Inactive::Include))
        rope->GetNode().DestroyImmediate();
    _cacheColorList.clear();
    _tmpContents.clear();
    for (int i = 0; i < MaxSlotCount; ++i)
        _tmpContents.push_back(CreateRope(_cacheList));
}

bool RopeCacheOrder::IsAtRest() const {
    return !_showSeq.IsActive() && !_hideSeq.IsActive() &&
           std::ranges::none_of(GetComponentsInChildren<CacheRope>(),
                                [](auto rope) { return rope->State() == CacheRopeState::Anim; });
}

void RopeCacheOrder::SlideIn(Action act) {
    _hideSeq.Kill();
    // A slide that is under way keeps its own action, and the newcomer's runs right now without
    // waiting for it.
    if (_showSeq.IsActive()) {
        if (act)
            act();
        return;
    }
    _slideAction = std::move(act);
    _showSeq = Tweens::Sequence(this)
                   .Append(Tweens::AnchorPosX(_parentRoot, ShownX, SlideTime))
                   .AppendInterval(SlidePause)
                   .AppendCallback([this] { RunSlideAction(); });
}

void RopeCacheOrder::SlideOut() {
    _showSeq.Kill();
    if (!_hideSeq.IsActive()) {
        _hideSeq =
            Tweens::Sequence(this).AppendInterval(SlidePause).Append(Tweens::AnchorPosX(_parentRoot, 0, SlideTime));
    }
    // Killing the slide in has also cut off the callback that would run its action, so a waiting
    // one runs here and is not lost.
    RunSlideAction();
}

void RopeCacheOrder::Update() {
    // Slid out, the row stays in sight for as long as it holds ropes, since the player plans with them.
    const bool isWanted = !_cacheColorList.empty() || _parentRoot->AnchoredPosition().x < ShownX / 4;
    // A full fade takes 0.15 seconds. An empty row starts to fade out once x passes -21.25, in the
    // last quarter of its way back.
    _group->SetAlpha(_group->Alpha() + (isWanted ? 1 : -1) * Time::Delta() / FadeTime);
}

void RopeCacheOrder::RunSlideAction() {
    // Taken out before the call, so it runs once even if it slides the row itself, and an action
    // that it sets is kept.
    if (const Action action = std::exchange(_slideAction, {}))
        action();
}

Ref<CacheRope> RopeCacheOrder::AddRopeByColor(ColorIndex color) {
    if (color == ColorIndex::Unknown)
        return {};
    const Ref<CacheRope> slot = FreeSlot();
    // With every slot taken, the rope gets a temporary node just for its flight. Its colour is
    // listed all the same and moves into a slot when one is free.
    const Ref<CacheRope> rope = slot ? slot : CreateRope(_tempRopeNode);
    rope->Book(color);
    _cacheColorList.push_back(color);
    return rope;
}

void RopeCacheOrder::AddRopeAnim(Ref<CacheRope> rope, Vec2 startPos, int totalCount, int index) {
    if (!rope)
        return;
    rope->AddRopeAnim(startPos, index, [this, rope, isLast = index + 1 == totalCount] {
        // A temporary rope ends with its flight, but its colour stays in the list for
        // `RefreshAllRope` to show.
        if (rope->GetNode().Parent() == _tempRopeNode)
            rope->GetNode().DestroyImmediate();
        else if (UnseenCount(rope->Color()) < 0) // An order took it while it flew.
            rope->Hide();
        RefreshAllRope();
        if (isLast)
            SlideOut();
    });
}

std::pair<Ref<CacheRope>, Ref<Node>> RopeCacheOrder::RemoveRopeByColor(ColorIndex color) {
    // Erases one entry, not every one of that colour. This happens even if no slot shows it, as
    // for a rope still in flight.
    if (const auto listed = std::ranges::find(_cacheColorList, color); listed != _cacheColorList.end())
        _cacheColorList.erase(listed);
    for (const Ref<CacheRope> slot : _tmpContents) {
        if (slot->State() == CacheRopeState::Active && slot->Color() == color) {
            slot->Leave();
            return {slot, slot->GetNode()};
        }
    }
    // The colour rests in no slot, so the caller gets no rope and the temporary node as the place
    // to start from.
    return {{}, _tempRopeNode};
}

void RopeCacheOrder::RemoveRopeAnim(Ref<CacheRope> rope) {
    if (rope)
        rope->Hide();
    // The slot just freed can now take a colour that had found no room.
    RefreshAllRope();
}

Ref<CacheRope> RopeCacheOrder::CreateRope(Ref<Node> parent) {
    const Ref<CacheRope> rope = _cacheRopePrefab.Instantiate(parent)->GetComponent<CacheRope>();
    rope->Hide();
    return rope;
}

Ref<CacheRope> RopeCacheOrder::FreeSlot() const {
    const auto free =
        std::ranges::find_if(_tmpContents, [](auto slot) { return slot->State() == CacheRopeState::Hide; });
    return free != _tmpContents.end() ? *free : nullptr;
}

/// Listed ropes of the colour, less those that rest in a slot or are flying in.
int RopeCacheOrder::UnseenCount(ColorIndex color) const {
    const auto seen = std::ranges::count_if(GetComponentsInChildren<CacheRope>(Inactive::Include),
                                            [color](auto rope) { return rope->IsListed() && rope->Color() == color; });
    return static_cast<int>(std::ranges::count(_cacheColorList, color) - seen);
}

void RopeCacheOrder::RefreshAllRope() {
    for (const ColorIndex color : _cacheColorList) {
        // Both conditions are worked out anew for each entry, since every `Show` uses up a slot
        // and lowers the count. For red, red, blue with one red in sight and one slot free, the
        // first entry shows the second red and blue goes on waiting.
        if (const Ref<CacheRope> slot = FreeSlot(); slot && UnseenCount(color) > 0)
            slot->Show(color);
    }
}

void RopeCacheOrder::Describe(Fields& fields) {
    fields("parentRoot", _parentRoot)("group", _group)("cacheList", _cacheList);
    fields("cacheRopePrefab", _cacheRopePrefab)("tempRopeNode", _tempRopeNode);
}

REGISTER_COMPONENT(RopeCacheOrder);

} // namespace GameLogic
