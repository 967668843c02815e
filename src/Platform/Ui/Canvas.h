#pragma once

#include "Platform/Render/Camera.h"
#include "Platform/Render/Renderer.h"

namespace Platform {

class Graphic;

/// What a part of a canvas inherits from the nodes above it.
struct CanvasState {
    int sortingOrder = 0;
    float alpha = 1;
    float brightness = 1;
    bool grey = false;
    /// Moves what is drawn, in world space, without moving the nodes or what a tap hits.
    std::optional<Affine2> nudge;
    Clip clip;
    bool hasRaycaster = false;
    bool blocksRaycasts = true;
    bool interactable = true;
    /// Below a group that refuses taps for a moment and shows it when one comes.
    bool refusesForAMoment = false;
    /// Not drawn, whatever the groups below say of alpha, though it takes taps as ever.
    bool withheld = false;
};

/// A component that changes how its node's subtree is drawn and hit. It is asked anew each time, so it need not
/// report its changes.
class ICanvasModifier {
public:
    virtual void Modify(CanvasState& state) const = 0;
    /// Whether the graphics of its own node are left as they are.
    virtual bool ChildrenOnly() const { return false; }

protected:
    ~ICanvasModifier() = default;
};

/// A component that is no graphic but is drawn among them, clipped and faded like one. It takes no taps.
class ICanvasGuest {
public:
    virtual void DrawOnCanvas(DrawList& list, const Affine2& toWorld, DrawStyle style) = 0;

protected:
    ~ICanvasGuest() = default;
};

/// The graphic that a screen point falls on.
struct CanvasHit {
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    bool interactable = true;
    /// Refused for a moment: see `CanvasGroup::SignsRefusedTaps`.
    bool refused = false;
};

enum class CanvasMode {
    Screen, ///< A root canvas keeps its node on its camera's view, and only that camera draws it.
    World,  ///< The node stays where it is put, and every camera that sees its layer draws it.
};
ENUM_NAMES(CanvasMode, Screen, World);

/// Draws the graphics of its subtree in hierarchy order. A canvas inside another one matters only when it overrides
/// the sorting: it then has an order of its own, escapes the masks above it, and takes taps only if its own node has a
/// `GraphicRaycaster`. Disabling a canvas hides its subtree.
class Canvas : public Drawable, public ICanvasModifier {
public:
    /// The camera of root canvases that name none. Without one they use `Camera::Main`.
    static void SetDefaultCamera(Ref<Camera> camera);

    /// Places the root canvases and carries out pending layout now, instead of at the end of the frame.
    static void ForceUpdateCanvases();

    /// The enabled root canvases.
    static std::vector<Ref<Canvas>> Roots();

    bool IsRoot() const { return !Outer(); }
    Ref<Canvas> RootCanvas();

    /// The order in force: the outer canvas's, unless this one is a root or overrides it.
    int SortingOrder() const;
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }

    /// The root canvas's camera.
    Ref<Camera> WorldCamera() const;
    void SetWorldCamera(Ref<Camera> camera);

    /// Screen pixels to one unit of the root canvas.
    float ScaleFactor() const;
    Vec2 PixelSize() const;

    /// Without any camera the world is measured in screen pixels.
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

    /// Of a root canvas: the topmost graphic that takes a tap at this screen point.
    /// `asIfTaken`: groups that refuse taps for a moment take them, as they will once the moment is over.
    /// `passedThrough`: the graphics of that subtree are not there, as to find what a cover lies over.
    std::optional<CanvasHit> Raycast(Vec2 screen, bool asIfTaken = false, const Node* passedThrough = nullptr);

    /// Fits a root canvas to its camera's view; happens every frame anyway.
    void Place();

    /// Fields: camera, mode, sortingOrder, overrideSorting.
    void Describe(Fields& fields) override;
    bool IsSeenBy(const Camera& camera) const override;
    void Draw(DrawList& list) override;
    void Modify(CanvasState& state) const override;

protected:
    void OnEnable() override;
    void OnParentChanged() override { Place(); }

private:
    /// A modifier and the scope that it lies in.
    struct Scope {
        const ICanvasModifier* modifier = nullptr;
        std::size_t outer = 0;
        CanvasState state;
    };

    struct Item {
        Graphic* graphic; ///< null for a guest
        ICanvasGuest* guest;
        Component* component;
        std::size_t scope = 0;
    };

    Ref<Canvas> Outer() const;
    void Refresh();
    void Flatten(const Node& node, std::size_t scope);

    Ref<Camera> _camera;
    CanvasMode _mode = CanvasMode::Screen;
    int _sortingOrder = 0;
    bool _overrideSorting = false;

    // The subtree in drawing order. The raw pointers hold for as long as the scene's structure version does.
    std::vector<Scope> _scopes;
    std::vector<Item> _items;
    std::uint64_t _flattenedAt = 0;
    /// The outer canvas, as of a structure version.
    mutable Ref<Canvas> _outer;
    mutable std::uint64_t _outerAt = 0;
};

/// Lets the graphics of the canvas on its node take taps.
class GraphicRaycaster : public Component {};

enum class ScreenMatchMode {
    MatchWidthOrHeight,
    Expand, ///< The canvas is never smaller than the reference.
    Shrink, ///< The canvas is never larger than the reference.
};
ENUM_NAMES(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);

/// Scales the root canvas on its node with the screen. Without one, a canvas unit is a screen pixel.
class CanvasScaler : public Component {
public:
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    ScreenMatchMode MatchMode() const { return _matchMode; }

    /// 0 follows the screen's width, 1 its height.
    float Match() const { return _match; }
    void SetMatch(float match);

    float ScaleFactor(Vec2 pixelSize) const;

    /// Fields: referenceResolution, matchMode, match.
    void Describe(Fields& fields) override;

private:
    Vec2 _referenceResolution = Screen::DesignSize;
    ScreenMatchMode _matchMode = ScreenMatchMode::Expand;
    float _match = 0;
};

/// Fades a subtree as one, and switches its input.
class CanvasGroup : public Component, public ICanvasModifier {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }

    /// Off: taps still land on the subtree, but nothing in it answers.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

    /// Off: taps pass through the subtree. Alpha has no say in that.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    /// On: while the group is seen but takes no taps, or lets them through, that is only for a moment, as while a
    /// screen appears; a tap on a control in it shows that it was seen (`IRefusedTapHandler`), though it still does
    /// nothing.
    bool SignsRefusedTaps() const { return _signsRefusedTaps; }
    void SetSignsRefusedTaps(bool on) { _signsRefusedTaps = on; }

    /// Fields: alpha, interactable, blocksRaycasts, ignoreParentGroups, signsRefusedTaps.
    void Describe(Fields& fields) override;
    void Modify(CanvasState& state) const override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    bool _signsRefusedTaps = false;
};

/// Clips its descendants, and their taps, to the node's upright rectangle.
class RectMask : public Component, public ICanvasModifier {
public:
    /// How far above the node's lower edge the clipping begins, in the node's units.
    float BottomPadding() const { return _bottomPadding; }
    void SetBottomPadding(float padding) { _bottomPadding = padding; }

    /// Fields: softness (the width of the fade at the left and right, and at the top and bottom).
    void Describe(Fields& fields) override;
    void Modify(CanvasState& state) const override;
    bool ChildrenOnly() const override { return true; }

private:
    Vec2 _softness{0};
    float _bottomPadding = 0;
};

/// Multiplies its descendants' opacity by that of a sprite laid over the node's rectangle. Of nested ones only the
/// innermost shape counts.
class SoftMask : public Component, public ICanvasModifier {
public:
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }

    /// Fields: sprite, inverted.
    void Describe(Fields& fields) override;
    void Modify(CanvasState& state) const override;
    bool ChildrenOnly() const override { return true; }

private:
    SpritePtr _sprite;
    bool _inverted = false;
};

} // namespace Platform
