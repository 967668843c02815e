#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Component;

/// Whether a search looks at inactive nodes too.
enum class Inactive { Skip, Include };

/// An object of the scene: a name, a 2D transform with a rectangle, components and ordered children. A node owns its
/// children and components; everyone else holds a `Ref`.
///
/// The rectangle is placed by anchors, fractions of the parent's rectangle. The pivot, a fraction of the node's own
/// rectangle, is the node's origin; it sits at the anchored position, measured from the anchors. With the defaults
/// (everything centred, no size) the anchored position is simply the local position.
class Node final : public Object {
public:
    /// Without a parent the node is a root of the current scene.
    static Ref<Node> Create(std::string name, Ref<Node> parent = {});

    /// Copies the subtree with its components' template fields and names the copy "X(Clone)". References that point
    /// inside the subtree point inside the copy.
    Ref<Node> Clone(Ref<Node> parent = {}) const;

    /// Destroys the subtree after this frame's updates.
    void Destroy();

    /// Destroys the subtree now. Its memory stands until the end of the frame, so `this` stays valid in a callback.
    void DestroyImmediate();

    /// True from a call of either on this node.
    bool IsBeingDestroyed() const { return _doomed; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    /// 0 to 31; cameras and physics select by it.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    /// The names from the root down, joined by slashes.
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy

    Ref<Node> Parent() const;

    /// Becomes the last child. It keeps its local placement, or with `keepWorld` its place, angle and size on screen.
    void SetParent(Ref<Node> parent, bool keepWorld = false);

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Ref<Node> Child(int index) const;

    /// A copy, so the children may change while it is walked.
    std::vector<Ref<Node>> Children() const;

    /// The list itself, for walks that call no game code.
    const std::vector<std::unique_ptr<Node>>& ChildList() const { return _children; }

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// True for the node itself too.
    bool IsInside(const Node& ancestor) const;

    /// Follows a path of child names ("Panel/Title", ".." for the parent), active or not. Empty when it leads nowhere.
    Ref<Node> Find(std::string_view path) const;

    /// The first descendant, depth first, from which `path` leads on: its first name may lie at any depth.
    Ref<Node> FindDescendant(std::string_view path, Inactive inactive = Inactive::Skip) const;

    // Components. `T` may be an interface. Searches in children and parents begin at this node.

    template <class T>
    Ref<T> AddComponent() {
        auto component = std::make_unique<T>();
        const Ref<T> added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }

    template <class T>
    Ref<T> GetComponent() const {
        return As<T>(FirstComponent(Is<T>, Reach::Self, Inactive::Include));
    }
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return As<T>(FirstComponent(Is<T>, Reach::Down, inactive));
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        return As<T>(FirstComponent(Is<T>, Reach::Up, Inactive::Include));
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return AllAs<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return AllAs<T>(Reach::Down, inactive);
    }

    /// The list itself, for walks that call no game code.
    const std::vector<std::unique_ptr<Component>>& ComponentList() const { return _components; }

    // Transform. Angles are degrees, counter-clockwise.

    Vec2 LocalPosition() const { return _anchoredPosition + AnchorPoint(); }
    void SetLocalPosition(Vec2 position) { SetAnchoredPosition(position - AnchorPoint()); }
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return _scale; }
    void SetLocalScale(Vec2 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec2(scale)); }

    /// In the world. Under an ancestor of scale 0 no position can be reached, and setting one does nothing.
    Vec2 Position() const { return WorldMatrix().origin; }
    void SetPosition(Vec2 position);
    float Rotation() const;
    void SetRotation(float degrees);

    /// The product of the scales from the root down.
    Vec2 WorldScale() const;

    const Affine2& WorldMatrix() const;
    Vec2 LocalToWorld(Vec2 point) const { return WorldMatrix().Apply(point); }
    Vec2 WorldToLocal(Vec2 point) const { return WorldMatrix().Inverse().Apply(point); }

    /// Differs from any earlier reading once the world matrix or the rectangle may have changed. Never 0.
    std::uint32_t TransformVersion() const;

    // Rectangle

    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position);
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);

    /// The size beyond the distance between the anchors.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

    /// The lower left corner from the lower left anchor, and the upper right from the upper right.
    Vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vec2 OffsetMax() const { return OffsetMin() + _sizeDelta; }
    void SetOffsets(Vec2 min, Vec2 max);

    /// Fills the parent's rectangle.
    void Stretch();

    /// Around the pivot.
    Rect LocalRect() const { return {-_size * _pivot, _size * (1.0f - _pivot)}; }

    /// Lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> WorldCorners() const;

    /// The box around the world corners.
    Rect WorldRect() const;

    /// Use `Create`.
    explicit Node(std::string name);
    ~Node() override;

private:
    friend class Component;
    friend class World;
    friend class TemplateBuilder;

    enum class Reach { Self, Down, Up };
    using Filter = bool (*)(Component*);

    template <class T>
    static bool Is(Component* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }
    template <class T>
    static Ref<T> As(Component* component) {
        return {dynamic_cast<T*>(component), IdentityOf(component)};
    }
    template <class T>
    std::vector<Ref<T>> AllAs(Reach reach, Inactive inactive) const {
        std::vector<Component*> found;
        CollectComponents(Is<T>, reach, inactive, found);
        std::vector<Ref<T>> result;
        for (Component* component : found)
            result.push_back(As<T>(component));
        return result;
    }

    static ObjectId IdentityOf(const Component* component);
    Component* FirstComponent(Filter filter, Reach reach, Inactive inactive) const;
    void CollectComponents(Filter filter, Reach reach, Inactive inactive, std::vector<Component*>& found) const;
    std::vector<Ref<Component>> SubtreeComponents() const;

    void Attach(std::unique_ptr<Component> component);
    void Link(std::unique_ptr<Node> child);
    void Adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Unlink();
    std::unique_ptr<Node> CopyTree(class CloneMap& map) const;
    void ExpireTree();
    void RefreshActive();
    void MarkActive(bool parentActive, std::vector<Ref<Component>>& changed);
    void Notify(void (Component::*callback)());

    Vec2 AnchorPoint() const;
    void MarkMoved();
    void RefreshRect(bool pivotChanged = false);

    std::string _name;
    std::string _tag;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec2 _anchoredPosition{0};
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _sizeDelta{0};
    Vec2 _size{0};
    Vec2 _scale{1};
    float _rotation = 0;
    mutable Affine2 _world;
    mutable std::uint32_t _transformVersion = 0;
    mutable bool _worldStale = true;

    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _kept = false;
    bool _doomed = false;
    bool _dying = false;
};

} // namespace Platform
