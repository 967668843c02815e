/*
 * Keeps the canvases of a run placed over what their camera shows, and draws and hit-tests what
 * lies beneath them. In the layout phase roots are placed first, then layouts rebuilt, then
 * meshes. Drawing and raycasting share one cached flat list of a root's subtree, nested canvases
 * included, rebuilt when the scene's structure changes. Each entry points to a scope, and each
 * modifier, such as a group, mask or canvas, turns the state of the scope outside it into its own,
 * afresh on each use.
 */
#include "Platform/Ui/Canvas.h"

#include "Platform/Core/Engine.h"
#include "Platform/Scene/ComponentCast.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/Layout.h"

namespace Platform {
namespace {

// Making it hooks the canvases into the layout phase and starts the event system, so enabling a
// canvas is enough to get both.
struct CanvasRegistry : Object {
    CanvasRegistry() {
        Engine::On(Phase::Layout).Connect(this, Canvas::ForceUpdateCanvases);
        EventSystem::Start();
    }

    std::vector<Ref<Canvas>> canvases;
    Ref<Camera> defaultCamera;
    Material grey{.shading = Shading::Adjust, .saturation = 0};
};

PerRun<CanvasRegistry> registry;

// Nested clips narrow to what they share; no rect yet means unclipped, so the first one is taken
// as it is.
void ClipTo(Clip& clip, const Rect& rect) {
    clip.rect = clip.rect ? clip.rect->Intersection(rect) : rect;
}

} // namespace

void Canvas::SetDefaultCamera(Ref<Camera> camera) {
    registry->defaultCamera = camera;
}

// The order matters: layouts work from the size that placing gives a canvas, and meshes from the
// sizes that the layouts give.
void Canvas::ForceUpdateCanvases() {
    for (const Ref<Canvas>& root : Roots()) {
        // The list is a copy, and placing one root may have ended another since it was made.
        if (root)
            root->Place();
    }
    LayoutRebuilder::RebuildPending();
    Graphic::RebuildDirtyMeshes();
}

std::vector<Ref<Canvas>> Canvas::Roots() {
    // Canvases leave the registry here and not when they are disabled; `OnEnable` puts them back.
    std::erase_if(registry->canvases,
                  [](const Ref<Canvas>& canvas) { return !canvas || !canvas->IsActiveAndEnabled(); });
    std::vector<Ref<Canvas>> roots;
    for (const Ref<Canvas>& canvas : registry->canvases) {
        if (canvas->IsRoot())
            roots.push_back(canvas);
    }
    return roots;
}

Ref<Canvas> Canvas::Outer() const {
    // Asked several times a frame of every canvas, and the answer holds until the scene's structure changes.
    if (std::exchange(_outerAt, Scene::StructureVersion()) != Scene::StructureVersion()) {
        // Starts from the parent, so that the canvas does not find itself.
        const Ref<Node> parent = GetNode().Parent();
        _outer = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    }
    return _outer;
}

Ref<Canvas> Canvas::RootCanvas() {
    const Ref<Canvas> outer = Outer();
    return outer ? outer->RootCanvas() : Ref<Canvas>(this);
}

// The order of the nearest canvas from here outwards that overrides sorting, or else the root's.
int Canvas::SortingOrder() const {
    const Ref<Canvas> outer = _overrideSorting ? nullptr : Outer();
    return outer ? outer->SortingOrder() : _sortingOrder;
}

// The root decides: a camera set on a nested canvas is not used. May be empty, in which case one
// world unit counts as one pixel.
Ref<Camera> Canvas::WorldCamera() const {
    if (const Ref<Canvas> outer = Outer())
        return outer->WorldCamera();
    if (_camera)
        return _camera;
    return registry->defaultCamera ? registry->defaultCamera : Camera::Main();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    _camera = camera;
    Place();
}

float Canvas::ScaleFactor() const {
    if (const Ref<Canvas> outer = Outer())
        return outer->ScaleFactor();
    const auto scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(PixelSize()) : 1;
}

Vec2 Canvas::PixelSize() const {
    const Ref<Camera> camera = WorldCamera();
    return camera ? camera->PixelSize() : Screen::Size();
}

Vec2 Canvas::ScreenToWorld(Vec2 screen) const {
    const Ref<Camera> camera = WorldCamera();
    return camera ? camera->ScreenToWorld(screen) : screen;
}

Vec2 Canvas::WorldToScreen(Vec2 world) const {
    const Ref<Camera> camera = WorldCamera();
    return camera ? camera->WorldToScreen(world) : world;
}

void Canvas::Place() {
    if (_mode != CanvasMode::Screen || !IsRoot())
        return;
    Node& node = GetNode();
    const Ref<Camera> camera = WorldCamera();
    const Vec2 pixels = PixelSize();
    const float factor = ScaleFactor();
    // With a factor of 2, a view 10 units high and 1000 pixels, this is 2 * 10 / 1000 = 0.02. The
    // node is then 1000 / 2 = 500 high, and 500 * 0.02 fills the 10 units.
    const float worldScale = camera ? factor * camera->ViewSize().y / pixels.y : factor;
    const Vec2 outerScale = node.Parent() ? node.Parent()->WorldScale() : Vec2(1);
    // The local scale below is divided by this, so under a parent scaled to nothing the canvas
    // keeps its last place.
    if (outerScale.x == 0 || outerScale.y == 0)
        return;
    node.SetPivot(Vec2(0.5f));
    node.SetSize(pixels / factor);
    node.SetLocalScale(worldScale / outerScale);
    node.SetRotation(camera ? camera->GetNode().Rotation() : 0);
    node.SetPosition(camera ? camera->GetNode().Position() : pixels * 0.5f);
}

void Canvas::Describe(Fields& fields) {
    fields("camera", _camera)("mode", _mode)("sortingOrder", _sortingOrder)("overrideSorting", _overrideSorting);
}

void Canvas::OnEnable() {
    // One that was disabled and enabled again between two calls of `Roots` is still listed, and
    // must not be listed twice.
    if (std::ranges::find(registry->canvases, Ref<Canvas>(this)) == registry->canvases.end())
        registry->canvases.push_back(this);
    Place();
}

// A nested canvas is not drawn by itself, as its items are in the root's list.
bool Canvas::IsSeenBy(const Camera& camera) const {
    return IsRoot() && (_mode == CanvasMode::World ? Drawable::IsSeenBy(camera) : WorldCamera().Get() == &camera);
}

void Canvas::Modify(CanvasState& state) const {
    // Such a canvas escapes the clips around it and needs a raycaster of its own to take taps.
    // Alpha and the other group state still carry through.
    if (_overrideSorting || IsRoot()) {
        state.sortingOrder = _sortingOrder;
        state.clip = {};
        state.hasRaycaster = false;
    }
    if (const auto raycaster = GetComponent<GraphicRaycaster>())
        state.hasRaycaster = raycaster->Enabled();
}

// Depth first, parents before children, so later items lie over earlier ones. `scope` is the
// innermost scope around the node.
void Canvas::Flatten(const Node& node, std::size_t scope) {
    const std::size_t firstItem = _items.size();
    std::vector<const ICanvasModifier*> ofChildren;
    const auto enter = [&](const ICanvasModifier* modifier) {
        _scopes.push_back({modifier, scope});
        scope = _scopes.size() - 1;
    };
    for (const auto& component : node.ComponentList()) {
        if (!component->IsActiveAndEnabled()) {
            if (!ComponentCast<Canvas>(*component))
                continue;
            // A canvas that is off hides its node and all beneath it, including graphics that came
            // before it in the component list.
            _items.resize(firstItem);
            return;
        }
        if (auto* graphic = ComponentCast<Graphic>(*component))
            _items.push_back({graphic, nullptr, graphic});
        else if (auto* guest = ComponentCast<ICanvasGuest>(*component))
            _items.push_back({nullptr, guest, component.get()});
        else if (const auto* modifier = ComponentCast<ICanvasModifier>(*component))
            modifier->ChildrenOnly() ? ofChildren.push_back(modifier) : enter(modifier);
    }
    // Set after the loop, so that a modifier also affects a graphic listed before it on the same
    // node.
    for (std::size_t i = firstItem; i < _items.size(); ++i)
        _items[i].scope = scope;
    // These are entered once the node's own items have their scope, so they reach the children and
    // not the node itself.
    std::ranges::for_each(ofChildren, enter);
    for (const auto& child : node.ChildList()) {
        if (child->ActiveInHierarchy())
            Flatten(*child, scope);
    }
}

void Canvas::Refresh() {
    // The items are bare pointers, so the cache relies on the version changing whenever a node or
    // component comes, goes or is switched.
    if (std::exchange(_flattenedAt, Scene::StructureVersion()) != Scene::StructureVersion()) {
        _scopes.assign(1, {});
        _items.clear();
        Flatten(GetNode(), 0);
    }
    // An outer scope always has a lower index, so one pass forward finds its state ready. Scope 0
    // is the untouched default and has no modifier.
    for (Scope& scope : std::span(_scopes).subspan(1)) {
        scope.state = _scopes[scope.outer].state;
        scope.modifier->Modify(scope.state);
    }
}

void Canvas::Draw(DrawList& list) {
    Refresh();
    for (const auto [graphic, guest, component, scope] : _items) {
        const CanvasState& state = _scopes[scope].state;
        const float alpha = state.alpha * (graphic ? graphic->Alpha() : 1);
        if (alpha <= 0 || state.withheld || (state.clip.rect && state.clip.rect->IsEmpty()))
            continue;
        const Material* material = graphic ? graphic->Material().get() : nullptr;
        const DrawStyle style{.material = state.grey ? &registry->grey : material,
                              .tint = {state.brightness, state.brightness, state.brightness, alpha},
                              .sortingOrder = state.sortingOrder,
                              .clip = state.clip.rect || state.clip.shape ? &state.clip : nullptr};
        const Affine2& placed = component->GetNode().WorldMatrix();
        // The nudge is applied in world space after the node's own matrix. `Raycast` leaves it
        // out, so a sunk button keeps its full tap area.
        const Affine2 toWorld = state.nudge ? *state.nudge * placed : placed;
        Guarded(component,
                [&] { graphic ? graphic->Draw(list, toWorld, style) : guest->DrawOnCanvas(list, toWorld, style); });
    }
}

std::optional<CanvasHit> Canvas::Raycast(Vec2 screen, bool asIfTaken, const Node* passedThrough) {
    Refresh();
    const Vec2 world = ScreenToWorld(screen);
    std::optional<CanvasHit> best;
    // Backwards, so the item drawn last is met first and wins among equals. After a hit of order
    // 0, an earlier item of order 5 replaces it, but another of order 5 does not. Alpha and the
    // clip's shape are not looked at here.
    for (auto item = _items.rbegin(); item != _items.rend(); ++item) {
        const CanvasState& state = _scopes[item->scope].state;
        // `asIfTaken` also finds what a group refuses for the moment, so that such a tap can be
        // answered.
        const bool blocks = state.blocksRaycasts || (asIfTaken && state.refusesForAMoment);
        if (!item->graphic || !item->graphic->RaycastTarget() || !state.hasRaycaster || !blocks)
            continue;
        if (passedThrough && item->graphic->GetNode().IsInside(*passedThrough))
            continue;
        if ((best && state.sortingOrder <= best->sortingOrder) ||
            (state.clip.rect && !state.clip.rect->Contains(world)))
            continue;
        if (item->graphic->Covers(world) && item->graphic->IsRaycastLocationValid(screen))
            best = {item->graphic, state.sortingOrder, state.interactable, state.refusesForAMoment};
    }
    return best;
}

void CanvasScaler::SetMatch(float match) {
    _match = Clamp01(match);
    if (const auto canvas = GetComponent<Canvas>())
        canvas->Place();
}

// For a reference of 1000 x 500 and 2000 x 2000 pixels the ratios are 2 and 4. Expand takes 2, so
// the whole reference fits; the last mode takes 4. Matching blends by powers: 0 gives 2, 1 gives
// 4, and 0.5 about 2.83.
float CanvasScaler::ScaleFactor(Vec2 pixelSize) const {
    const Vec2 ratio = pixelSize / _referenceResolution;
    if (_matchMode == ScreenMatchMode::MatchWidthOrHeight)
        return std::pow(ratio.x, 1 - _match) * std::pow(ratio.y, _match);
    return _matchMode == ScreenMatchMode::Expand ? std::min(ratio.x, ratio.y) : std::max(ratio.x, ratio.y);
}

void CanvasScaler::Describe(Fields& fields) {
    fields("referenceResolution", _referenceResolution)("matchMode", _matchMode)("match", _match);
}

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", _alpha)("interactable", _interactable)("blocksRaycasts", _blocksRaycasts);
    fields("ignoreParentGroups", _ignoreParentGroups)("signsRefusedTaps", _signsRefusedTaps);
}

// Ignoring parent groups drops their alpha, flags and refusal, but not clips, grey or sorting,
// which are no part of a group.
void CanvasGroup::Modify(CanvasState& state) const {
    state.alpha = _alpha * (_ignoreParentGroups ? 1 : state.alpha);
    state.interactable = _interactable && (_ignoreParentGroups || state.interactable);
    state.blocksRaycasts = _blocksRaycasts && (_ignoreParentGroups || state.blocksRaycasts);
    // A group that is not seen refuses nothing for a moment: it is away.
    const bool refusing = _signsRefusedTaps && _alpha > 0 && (!_interactable || !_blocksRaycasts);
    state.refusesForAMoment = refusing || (!_ignoreParentGroups && state.refusesForAMoment);
}

void RectMask::Describe(Fields& fields) {
    fields("softness", _softness);
}

void RectMask::Modify(CanvasState& state) const {
    Rect open = GetNode().WorldRect();
    // The padding is in the node's own units; the absolute value keeps it raising the bottom edge
    // of a node that is flipped.
    open.min.y += _bottomPadding * std::abs(GetNode().WorldScale().y);
    ClipTo(state.clip, open);
    // Nested masks share one softness, the larger on each axis.
    state.clip.softness = glm::max(state.clip.softness, _softness * glm::abs(GetNode().WorldScale()));
}

void SoftMask::Describe(Fields& fields) {
    fields("sprite", _sprite)("inverted", _inverted);
}

void SoftMask::Modify(CanvasState& state) const {
    const Node& node = GetNode();
    // An inverted mask leaves the rectangle open, as its shape cuts a hole instead of keeping what
    // is inside.
    if (!_inverted)
        ClipTo(state.clip, node.WorldRect());
    // There is room for one shape, so an inner mask's replaces an outer one's, while their
    // rectangles still intersect.
    if (_sprite)
        state.clip.shape = ClipShape{_sprite.get(), node.LocalRect(), node.WorldMatrix(), _inverted};
}

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(GraphicRaycaster);
REGISTER_COMPONENT(CanvasScaler);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(RectMask);
REGISTER_COMPONENT(SoftMask);

} // namespace Platform
