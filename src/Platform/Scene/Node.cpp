/*
 * Maintains the scene tree: it creates, clones, finds, moves, hides and destroys nodes, and tells
 * components about it. A parent owns its children, so a move takes the node out with `Unlink` and
 * hands it to `Link`. Links and activity flags are settled before the callbacks that report them.
 * As a callback may change the tree again, loops that run callbacks go by index or over a list of
 * `Ref`s that they check anew. Changes of structure, order, activity or layer raise the world's
 * `structureVersion`.
 */
#include "Platform/Scene/Node.h"

#include "Platform/Scene/World.h"

namespace Platform {
namespace {

constexpr int LayerCount = 32;

/// Takes the first name off a path.
std::string_view PopName(std::string_view& path) {
    const std::string_view name = path.substr(0, path.find('/'));
    // "a/b/c" gives "a" and leaves "b/c". After the last name there is no slash to drop, so the
    // minimum keeps the cut within the text.
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    return name;
}

Node* Follow(const Node& from, std::string_view path, Inactive inactive) {
    if (path.empty())
        return const_cast<Node*>(&from);
    const std::string_view name = PopName(path);
    if (name == ".")
        return Follow(from, path, inactive);
    // A node at the top of the scene has a null `Parent()`, so ".." from there finds nothing.
    if (name == "..")
        return from.Parent() ? Follow(*from.Parent(), path, inactive) : nullptr;
    for (const auto& child : from.ChildList()) {
        if (child->Name() != name || (inactive == Inactive::Skip && !child->ActiveSelf()))
            continue;
        // A failed branch does not end the search. With two children named A, "A/B" tries the
        // second when the first has no B.
        if (Node* found = Follow(*child, path, inactive))
            return found;
    }
    return nullptr;
}

} // namespace

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() = default;

Ref<Node> Node::Create(std::string name, Ref<Node> parent) {
    auto node = std::make_unique<Node>(std::move(name));
    // Inherited once, at creation. A later `SetLayer` on the parent does not reach down here;
    // `SetLayerRecursively` does.
    node->_layer = parent ? parent->_layer : 0;
    return World::Get().Add(std::move(node), parent);
}

Ref<Node> Node::Clone(Ref<Node> parent) const {
    CloneMap map;
    // Cloning takes two passes: every node and component must be in the map before fields are
    // copied, since a field may refer to something that comes later in the subtree.
    std::unique_ptr<Node> copy = CopyTree(map);
    copy->_name += "(Clone)";
    const auto originals = SubtreeComponents(), copies = copy->SubtreeComponents();
    // `CopyTree` keeps the order of components and children, so equal indexes in the two lists are
    // an original and its copy.
    for (std::size_t i = 0; i < originals.size(); ++i)
        Fields::Of(*copies[i]).CopyFrom(Fields::Of(*originals[i]), map);
    return World::Get().Add(std::move(copy), parent);
}

std::unique_ptr<Node> Node::CopyTree(CloneMap& map) const {
    auto copy = std::make_unique<Node>(_name);
    map.Add(*this, *copy);
    copy->_tag = _tag;
    copy->_layer = _layer;
    copy->_activeSelf = _activeSelf;
    copy->_anchoredPosition = _anchoredPosition;
    copy->_anchorMin = _anchorMin;
    copy->_anchorMax = _anchorMax;
    copy->_pivot = _pivot;
    copy->_sizeDelta = _sizeDelta;
    copy->_size = _size;
    copy->_scale = _scale;
    copy->_rotation = _rotation;
    for (const auto& component : _components) {
        const Component& original = *component;
        // `original` is a reference to the base class, so `typeid` yields the actual class of the
        // object and the twin gets the same one.
        std::unique_ptr<Component> twin = ComponentTypes::Create(typeid(original));
        if (!twin)
            throw Error("Cannot clone {}: it lacks REGISTER_COMPONENT", original.DebugName());
        twin->_enabled = original._enabled;
        map.Add(original, *twin);
        copy->Attach(std::move(twin));
    }
    for (const auto& child : _children)
        copy->Link(child->CopyTree(map));
    return copy;
}

void Node::Destroy() {
    // Only queues the node. The flag keeps a second call from queueing it twice.
    if (!std::exchange(_doomed, true))
        World::Get().doomedNodes.push_back(this);
}

void Node::DestroyImmediate() {
    // `_dying` stops re-entry: a callback below that destroys this node again returns here.
    if (!IsAlive() || std::exchange(_dying, true))
        return;
    _doomed = true;
    // With `_dying` set, `MarkActive` counts the node as inactive, so the subtree is switched off
    // before its components are finished.
    RefreshActive();
    for (const Ref<Component>& component : SubtreeComponents()) {
        // An earlier callback may have destroyed this component or moved its node out of the
        // subtree. Both are passed over.
        if (component && component->_node->IsInside(*this))
            component->Finish();
    }
    if (!IsAlive())
        return; // One of those callbacks destroyed an ancestor, which took this subtree along.
    // Kept now because `Unlink` clears `_parent`.
    Node* const parent = _parent;
    ExpireTree();
    // Ownership is handed over instead of freeing the node here, since a method of this very
    // subtree may be further up the call stack.
    World::Get().remains.push_back(Unlink());
    parent->Notify(&Component::OnChildrenChanged);
}

void Node::ExpireTree() {
    _doomed = _dying = true;
    Expire();
    for (const auto& component : _components)
        component->Expire();
    for (const auto& child : _children)
        child->ExpireTree();
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerCount)
        throw Error("There is no layer {}", layer);
    if (std::exchange(_layer, layer) != layer)
        ++World::Get().structureVersion;
}

void Node::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (const auto& child : _children)
        child->SetLayerRecursively(layer);
}

std::string Node::Path() const {
    // Tests `Parent()`, not `_parent`, so that the world's own top node stays out of the path.
    return Parent() ? _parent->Path() + "/" + _name : _name;
}

void Node::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) == active)
        return;
    RefreshActive();
    if (_parent)
        _parent->Notify(&Component::OnChildrenChanged);
}

void Node::RefreshActive() {
    // The flags of the whole subtree are settled before any callback can look at them, or change them again.
    std::vector<Ref<Component>> changed;
    // A node without a parent counts as inactive, whatever its own flag says.
    MarkActive(_parent && _parent->_activeInHierarchy, changed);
    ++World::Get().structureVersion;
    // Two full rounds, so that in `OnEnable` a component can rely on the others in `changed`
    // having had their turn to wake. A `Ref` whose component was destroyed on the way is skipped.
    for (const auto step : {&Component::Wake, &Component::RefreshRunning}) {
        for (const Ref<Component>& component : changed) {
            if (component)
                (component.Get()->*step)();
        }
    }
}

void Node::MarkActive(bool parentActive, std::vector<Ref<Component>>& changed) {
    const bool active = parentActive && _activeSelf && !_dying;
    // The walk can stop at a node whose state stays the same, because its descendants depend on
    // it. Hiding a child of a hidden parent, for instance, changes nothing and calls nobody.
    if (std::exchange(_activeInHierarchy, active) == active)
        return;
    for (const auto& component : _components) {
        changed.push_back(*component);
        if (!active)
            component->StopAllCoroutines();
    }
    for (const auto& child : _children)
        child->MarkActive(active, changed);
}

void Node::Notify(void (Component::*callback)()) {
    // A callback may attach a component and make the vector reallocate, so the loop holds an index
    // and reads the size afresh each time.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component._running)
            Guarded(component, [&] { (component.*callback)(); });
    }
}

Ref<Node> Node::Parent() const {
    // Nodes at the top of the scene hang under the world's `top`. Callers see null instead, while
    // the code here uses `_parent` to reach it.
    return _parent == &World::Get().top ? nullptr : _parent;
}

void Node::SetParent(Ref<Node> parent, bool keepWorld) {
    Node& newParent = parent ? *parent : World::Get().top;
    if (&newParent == _parent || _dying)
        return;
    // Without this check the node would end up owning its own ancestor, a loop cut off from the
    // scene.
    if (newParent.IsInside(*this))
        throw Error("{} cannot become a child of {}", Path(), newParent.Path());

    // Read before the node is unlinked, because the position, rotation and scale are worked out
    // through the old ancestors.
    const Vec2 position = Position(), scale = WorldScale(), size = _size;
    const float rotation = Rotation();
    Node* const oldParent = _parent;
    _kept = false;
    newParent.Link(Unlink());
    if (keepWorld) {
        const Vec2 outer = newParent.WorldScale();
        // A world scale of 2 under a new parent scaled by 4 becomes a local 0.5. If either axis of
        // the parent is 0 there is nothing to divide by, and the local scale is kept.
        if (outer.x != 0 && outer.y != 0)
            SetLocalScale(scale / outer);
        SetRotation(rotation);
        SetSize(size);
        SetPosition(position);
    }
    // Needed without `keepWorld` too: a node stretched by its anchors takes its size from the new
    // parent.
    RefreshRect();
    RefreshActive();
    // The list is made before the first callback, so each entry is tested again in case an earlier
    // one destroyed or disabled it.
    for (const Ref<Component>& component : GetComponentsInChildren<Component>()) {
        if (component && component->_running)
            Guarded(component, [&] { component->OnParentChanged(); });
    }
    oldParent->Notify(&Component::OnChildrenChanged);
    newParent.Notify(&Component::OnChildrenChanged);
}

// Joins the two and nothing more. `Adopt` and `SetParent` follow it with the refresh of size and
// activity and with the callbacks.
void Node::Link(std::unique_ptr<Node> child) {
    child->_parent = this;
    child->MarkMoved();
    _children.push_back(std::move(child));
}

void Node::Adopt(std::unique_ptr<Node> child) {
    Node& adopted = *child;
    Link(std::move(child));
    // The size comes before activity, so that components wake on a node that is already laid out.
    adopted.RefreshRect();
    adopted.RefreshActive();
    Notify(&Component::OnChildrenChanged);
}

// Requires a parent. The caller receives ownership, and dropping the result deletes the whole
// subtree.
std::unique_ptr<Node> Node::Unlink() {
    const auto place = _parent->_children.begin() + SiblingIndex();
    std::unique_ptr<Node> self = std::move(*place);
    _parent->_children.erase(place);
    _parent = nullptr;
    ++World::Get().structureVersion;
    return self;
}

Ref<Node> Node::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        throw Error("{} has no child {}", Path(), index);
    return *_children[index];
}

std::vector<Ref<Node>> Node::Children() const {
    std::vector<Ref<Node>> children;
    children.reserve(_children.size());
    for (const auto& child : _children)
        children.push_back(*child);
    return children;
}

int Node::SiblingIndex() const {
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Node>::get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!_parent)
        return;
    const auto from = _parent->_children.begin() + SiblingIndex();
    // Clamped to the existing places, which is what lets `SetAsLastSibling` pass the largest int.
    const auto to = _parent->_children.begin() + std::clamp(index, 0, _parent->ChildCount() - 1);
    if (from == to)
        return;
    // The siblings in between keep their order. In A B C D, moving A to 2 gives B C A D, and
    // moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    ++World::Get().structureVersion;
    _parent->Notify(&Component::OnChildrenChanged);
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// A node counts as inside itself.
bool Node::IsInside(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsInside(ancestor));
}

Ref<Node> Node::Find(std::string_view path) const {
    return Follow(*this, path, Inactive::Include);
}

Ref<Node> Node::FindDescendant(std::string_view path, Inactive inactive) const {
    std::string_view rest = path;
    const std::string_view first = PopName(rest);
    for (const auto& child : _children) {
        if (inactive == Inactive::Skip && !child->_activeSelf)
            continue;
        if (Node* found = child->_name == first ? Follow(*child, rest, inactive) : nullptr)
            return found;
        // Hands down the whole path, so its first name may match at any depth, while the remaining
        // names must follow directly below. The search is depth first and leaves out the starting
        // node.
        if (const Ref<Node> found = child->FindDescendant(path, inactive))
            return found;
    }
    return {};
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component& attached = *_components.emplace_back(std::move(component));
    // Must precede `Wake`, whose callbacks may already ask for the node.
    attached._node = this;
    ++World::Get().structureVersion;
    attached.Wake();
    attached.RefreshRunning();
}

std::vector<Ref<Component>> Node::SubtreeComponents() const {
    return GetComponentsInChildren<Component>(Inactive::Include);
}

ObjectId Node::IdentityOf(const Component* component) {
    return component ? component->Identity() : ObjectId{};
}

Component* Node::FirstComponent(Filter filter, Reach reach, Inactive inactive) const {
    for (const auto& component : _components) {
        if (filter(component.get()))
            return component.get();
    }
    // Only `Down` goes on to the children and only `Up` to the parent. On the way up `inactive`
    // has no effect.
    if (reach != Reach::Down)
        return reach == Reach::Up && _parent ? _parent->FirstComponent(filter, reach, inactive) : nullptr;
    for (const auto& child : _children) {
        if (inactive == Inactive::Skip && !child->_activeSelf)
            continue;
        if (Component* found = child->FirstComponent(filter, reach, inactive))
            return found;
    }
    return nullptr;
}

// A node's own components come before those of its children, each in stored order, and `Clone`
// relies on this to pair originals with copies. The starting node is included even when it is
// inactive, as `inactive` is tested on children only.
void Node::CollectComponents(Filter filter, Reach reach, Inactive inactive, std::vector<Component*>& found) const {
    for (const auto& component : _components) {
        if (filter(component.get()))
            found.push_back(component.get());
    }
    if (reach != Reach::Down)
        return;
    for (const auto& child : _children) {
        if (inactive == Inactive::Include || child->_activeSelf)
            child->CollectComponents(filter, reach, inactive, found);
    }
}

} // namespace Platform
