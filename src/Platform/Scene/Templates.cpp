/*
 * Turns XML templates into node trees in two stages. Parsed elements are first expanded into a
 * Blueprint: parameters are filled in, used templates are worked in underneath, and edits are laid
 * over them in document order. TemplateBuilder then makes nodes and components from it, outside
 * the scene, and the World adds the finished tree, so a fault thrown on the way leaves the scene
 * untouched. A blueprint loaded by name is cached and shared as const between instances. The
 * sprite search walks the same blueprints without building any node.
 */
#include "Platform/Scene/Templates.h"

#include "Platform/Scene/World.h"

#include <set>

namespace Platform {
namespace {

// Bounds the recursion of templates that use each other in a circle. A chain of 32 nested uses
// still expands; a `use` met at depth 32 throws.
constexpr int MaxUseDepth = 32;

/// A node of a template after its `use`, parameters and edits have been worked in.
struct Blueprint {
    // Holds tag, place and merged attributes only; what stood inside the element is sorted into
    // the two lists below.
    DataNode node;
    // At most one for each tag, since Apply merges a second one into the first.
    std::vector<DataNode> components;
    std::vector<Blueprint> children;
};

/// A parameter's value, and where its user wrote it; a default has no such place.
struct Parameter {
    std::string value;
    std::optional<SourcePlace> given;
};
using Parameters = std::map<std::string, Parameter, std::less<>>;

// Replaces each ${name} in the attributes of the element and of everything below it. With `icon`
// set to "ui/ok", "${icon}_big" becomes "ui/ok_big".
void Substitute(DataNode& element, const Parameters& parameters) {
    std::erase_if(element.attributes, [&](DataAttribute& attribute) {
        std::string& text = attribute.value;
        const bool hadText = !text.empty();
        std::optional<SourcePlace> given;
        for (std::size_t start = 0, end; (start = text.find("${", start)) != text.npos;) {
            end = text.find('}', start);
            const auto parameter = parameters.find(std::string_view(text).substr(start + 2, end - start - 2));
            // Without a closing brace `end` is npos and the name looked up is merely the rest of
            // the text, so `end` has to be tested as well as the lookup.
            if (end == text.npos || parameter == parameters.end())
                throw attribute.place.Failure(fmt::format("\"{}\" names no parameter", text));
            text.replace(start, end - start + 1, parameter->second.value);
            // Goes on behind the inserted value, so a "${" inside a value stays as it is and
            // cannot cause an endless loop.
            start += parameter->second.value.size();
            if (!given)
                given = parameter->second.given;
        }
        // A value that its user gave is that user's to answer for: a fault in it names where it was written.
        if (given)
            attribute.place = *given;
        // An attribute that becomes empty through its parameters is dropped, as if never written,
        // and so overrides nothing when merged. One written as "" in the file stays and does
        // override.
        return hadText && text.empty();
    });
    for (DataNode& child : element.children)
        Substitute(child, parameters);
}

// Attributes of `from` win. The old entry is taken out first so that a name occurs once, and the
// new one brings its own place for error messages.
void MergeAttributes(DataNode& into, const DataNode& from) {
    for (const DataAttribute& attribute : from.attributes) {
        into.Take(attribute.name);
        into.attributes.push_back(attribute);
    }
}

// Goes down one level of direct children for each name; among siblings of the same name the first
// is found. An empty path gives `from` itself. The reference points into a vector, so it holds
// only until that list of children changes.
Blueprint& ChildAt(Blueprint& from, std::string_view path, const DataNode& asker) {
    Blueprint* current = &from;
    for (const std::string_view name : path.empty() ? std::vector<std::string_view>() : Split(path, '/')) {
        const auto next = std::ranges::find_if(
            current->children, [name](const Blueprint& child) { return child.node.Get("name") == name; });
        if (next == current->children.end())
            throw asker.place.Failure(fmt::format("there is no node {}", path));
        current = &*next;
    }
    return *current;
}

Blueprint Expand(DataNode element, int depth);

/// Works an element's attributes and children into a blueprint.
void Apply(Blueprint& target, DataNode element, int depth) {
    // The children are worked through in document order, so an Edit, a Remove or an `at` can reach
    // only nodes of the used template and those added further up.
    MergeAttributes(target.node, element);
    for (DataNode& child : element.children) {
        if (child.tag == "Node") {
            // `at` and, below, `path` are taken out rather than read, or they would end up among
            // the attributes of the node itself.
            Blueprint& parent = ChildAt(target, child.Take("at").value_or(""), child);
            parent.children.push_back(Expand(std::move(child), depth));
        } else if (child.tag == "Edit") {
            Blueprint& edited = ChildAt(target, child.Take("path").value_or(""), child);
            Apply(edited, std::move(child), depth);
        } else if (child.tag == "Remove") {
            const std::string_view path = child.Require("path");
            const Blueprint* removed = &ChildAt(target, path, child);
            // For "Panel/Title" the siblings are the children of "Panel"; for plain "Title" they
            // are those of the target.
            const std::size_t slash = path.rfind('/');
            auto& siblings = ChildAt(target, slash == path.npos ? "" : path.substr(0, slash), child).children;
            // Compares addresses, not names, so that of several siblings with the same name only
            // the one found goes.
            std::erase_if(siblings, [removed](const Blueprint& sibling) { return &sibling == removed; });
        } else if (const auto same = std::ranges::find(target.components, child.tag, &DataNode::tag);
                   same != target.components.end()) {
            MergeAttributes(*same, child);
            // Child elements are replaced by tag: two old Item elements and three new ones leave
            // the three new. All old ones go before any new one is added, so new ones with the
            // same tag do not remove each other.
            for (const DataNode& item : child.children)
                std::erase_if(same->children, [&](const DataNode& old) { return old.tag == item.tag; });
            std::ranges::move(child.children, std::back_inserter(same->children));
        } else {
            // The tag is not checked here; an unknown component is reported by Fill, when the
            // blueprint is built.
            target.components.push_back(std::move(child));
        }
    }
}

/// Expands a file's root element, taking the values of its parameters out of `user`'s attributes.
Blueprint ExpandRoot(DataNode root, DataNode& user, int depth) {
    if (root.tag != "Node")
        throw root.place.Failure("a template starts with <Node>");
    Parameters parameters;
    std::erase_if(root.children, [&](const DataNode& child) {
        if (child.tag != "Param")
            return false;
        const std::string name(child.Require("name"));
        // The place is copied before Take removes the attribute. What is no parameter stays with
        // the user, and Apply later lays it over the template's root.
        const auto written = std::ranges::find(user.attributes, name, &DataAttribute::name);
        std::optional<SourcePlace> given;
        if (written != user.attributes.end())
            given = written->place;
        parameters[name] = {user.Take(name).value_or(std::string(child.Get("default"))), std::move(given)};
        return true;
    });
    // Covers the whole file before any nested `use` is expanded. So `use` itself may hold a
    // parameter, and a value handed on to a nested template has already been filled in.
    Substitute(root, parameters);
    return Expand(std::move(root), depth);
}

Blueprint Expand(DataNode element, int depth) {
    // Without `use` the element is applied to this empty node. With it, the used template's root
    // takes its place first, so the user's attributes and children have the last word.
    Blueprint blueprint{{.tag = "Node", .place = element.place}};
    if (const auto used = element.Take("use")) {
        if (depth == MaxUseDepth)
            throw element.place.Failure(fmt::format("{} uses itself", *used));
        if (!Templates::Exists(*used))
            throw element.place.Failure(fmt::format("there is no template {}", *used));
        // Caches the parsed file, not its blueprint, because each user may give other parameters.
        // ExpandRoot works on a copy.
        const auto root =
            Assets::Cached<DataNode>(*used, [&] { return std::make_shared<DataNode>(DataNode::Load(*used)); });
        blueprint = ExpandRoot(*root, element, depth + 1);
    }
    Apply(blueprint, std::move(element), depth);
    return blueprint;
}

// With no user to take values from, every parameter gets its default.
Blueprint ExpandAlone(DataNode root) {
    DataNode noUser;
    return ExpandRoot(std::move(root), noUser, 0);
}

std::shared_ptr<const Blueprint> LoadBlueprint(std::string_view name) {
    return Assets::Cached<Blueprint>(name,
                                     [name] { return std::make_shared<Blueprint>(ExpandAlone(DataNode::Load(name))); });
}

/// A place in a rectangle: "x y" as fractions, or words such as "top-left" and "bottom-stretch".
struct Anchor {
    Vec2 min{0.5f};
    Vec2 max{0.5f};
};

/// "left top right bottom", or one number for all.
struct Margin {
    Vec2 lowerLeft;
    Vec2 upperRight;
};

} // namespace

template <>
struct FieldCodec<Anchor> {
    // Numbers give a single point: "0.25 1" sets both corners to (0.25, 1). Y points up, so "top"
    // is 1.
    static void Read(Anchor& anchor, std::string_view text, const FieldContext&) {
        static const std::map<std::string_view, Anchor> Named = {
            {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}},
            {"bottom", {{0.5f, 0}, {0.5f, 0}}},       {"left", {{0, 0.5f}, {0, 0.5f}}},
            {"right", {{1, 0.5f}, {1, 0.5f}}},        {"top-left", {{0, 1}, {0, 1}}},
            {"top-right", {{1, 1}, {1, 1}}},          {"bottom-left", {{0, 0}, {0, 0}}},
            {"bottom-right", {{1, 0}, {1, 0}}},       {"stretch", {{0, 0}, {1, 1}}},
            {"stretch-x", {{0, 0.5f}, {1, 0.5f}}},    {"stretch-y", {{0.5f, 0}, {0.5f, 1}}},
            {"top-stretch", {{0, 1}, {1, 1}}},        {"bottom-stretch", {{0, 0}, {1, 0}}},
            {"left-stretch", {{0, 0}, {0, 1}}},       {"right-stretch", {{1, 0}, {1, 1}}}};
        if (const auto named = Named.find(text); named != Named.end())
            anchor = named->second;
        else
            anchor.min = anchor.max = ReadField<Vec2>(text);
    }
};

template <>
struct FieldCodec<Margin> {
    static void Read(Margin& margin, std::string_view text, const FieldContext&) {
        const auto words = SplitWords(text);
        if (words.size() != 1 && words.size() != 4)
            throw Error("\"{}\" is not one number or four", text);
        // With a single word the index modulo 1 is 0 for every side; with four it is the index
        // itself.
        const auto side = [&](std::size_t index) { return ReadField<float>(words[index % words.size()]); };
        // "10 20 30 40" gives a lower left of (10, 40) and an upper right of (30, 20).
        margin = {{side(0), side(3)}, {side(2), side(1)}};
    }
};

/// Turns a blueprint into nodes that are in no scene yet, so that no callback runs before every field is set.
class TemplateBuilder {
public:
    static std::unique_ptr<Node> Build(const Blueprint& blueprint, int layer) {
        TemplateBuilder builder;
        auto root = std::make_unique<Node>("");
        builder.Fill(*root, blueprint, layer);
        // Fields are read only once the whole tree stands, because the context passes the root
        // along and a field may refer to a node or component that comes later in the file.
        for (const auto& [component, element] : builder._unread) {
            Fields fields = Fields::Of(*component);
            fields("enabled", component->_enabled).Read(*element, {&component->GetNode(), root.get()});
        }
        return root;
    }

private:
    void Fill(Node& node, const Blueprint& blueprint, int layer) {
        ReadNode(node, blueprint.node, layer);
        for (const DataNode& element : blueprint.components) {
            std::unique_ptr<Component> component = ComponentTypes::Create(element.tag);
            if (!component)
                throw element.place.Failure(fmt::format("there is no component {}", element.tag));
            _unread.emplace_back(component.get(), &element);
            node.Attach(std::move(component));
        }
        for (const Blueprint& child : blueprint.children) {
            // Linked before it is filled, so that RefreshRect in ReadNode can measure against a
            // parent whose rectangle is already set. The child starts from this node's layer,
            // which may differ from the one passed in.
            node.Link(std::make_unique<Node>(""));
            Fill(*node._children.back(), child, node._layer);
        }
    }

    static void ReadNode(Node& node, const DataNode& element, int layer) {
        Anchor anchor, pivot;
        std::optional<Vec2> anchorMin, anchorMax;
        std::optional<Margin> margin;
        Fields fields;
        fields("name", node._name)("active", node._activeSelf)("layer", layer)("tag", node._tag);
        fields("pos", node._anchoredPosition)("size", node._sizeDelta)("scale", node._scale);
        fields("rotation", node._rotation)("anchor", anchor)("anchorMin", anchorMin)("anchorMax", anchorMax);
        fields("pivot", pivot)("margin", margin).Read(element);

        node.SetLayer(layer);
        // `anchorMin` and `anchorMax` each override one corner of `anchor`: "top" with an
        // `anchorMax` of "1 1" spans (0.5, 1) to (1, 1).
        node._anchorMin = anchorMin.value_or(anchor.min);
        node._anchorMax = anchorMax.value_or(anchor.max);
        // The pivot is read with the anchor's words but is a single point, so only `min` counts.
        node._pivot = pivot.min;
        for (int axis = 0; margin && axis < 2; ++axis) {
            // A margin needs a distance between the anchors; on an axis without one, `pos` and
            // `size` stand.
            if (node._anchorMin[axis] == node._anchorMax[axis])
                continue;
            // With margins of 10 left and 30 right and a pivot of 0.5, the size delta is -40 and
            // the position 10 - 20 = -10. In a parent 200 wide the node then reaches from 10 to
            // 170.
            node._sizeDelta[axis] = -margin->lowerLeft[axis] - margin->upperRight[axis];
            node._anchoredPosition[axis] = margin->lowerLeft[axis] + node._sizeDelta[axis] * node._pivot[axis];
        }
        // The members were written directly, past the setters, so the size has to be worked out
        // here, after the last of them.
        node.RefreshRect();
    }

    // Borrowed pointers: the components belong to the tree, the elements to the blueprint, which
    // must outlive Build.
    std::vector<std::pair<Component*, const DataNode*>> _unread;
};

namespace {

Ref<Node> InstantiateBlueprint(const Blueprint& blueprint, Ref<Node> parent) {
    return World::Get().Add(TemplateBuilder::Build(blueprint, parent ? parent->Layer() : 0), parent);
}

void CollectSprites(const Blueprint& blueprint, std::vector<std::string>& sprites, std::set<std::string>* named);

// Only what is nested as Bone inside Bone counts; other children are skipped with all they hold.
void CollectBoneSprites(const DataNode& bone, std::vector<std::string>& sprites) {
    for (const DataNode& child : bone.children) {
        if (child.tag != "Bone")
            continue;
        if (const std::string_view sprite = child.Get("sprite"); !sprite.empty())
            sprites.emplace_back(sprite);
        CollectBoneSprites(child, sprites);
    }
}

/// A field may name a data asset of another kind by the same path, which is no template: of a skeleton, what its
/// bones show is taken in (the sprites of its skins are the wearer's to name); anything else is passed over.
void CollectNamed(const std::string& name, std::vector<std::string>& sprites, std::set<std::string>* named) {
    std::shared_ptr<const Blueprint> blueprint;
    try {
        // Expanding throws when the root is no Node, which is how data of another kind is told
        // apart.
        blueprint = LoadBlueprint(name);
    } catch (const std::exception&) {
        try {
            if (const DataNode root = DataNode::Load(name); root.tag == "Skeleton")
                CollectBoneSprites(root, sprites);
        } catch (const std::exception&) {
            // Neither a template nor a skeleton.
        }
        return;
    }
    CollectSprites(*blueprint, sprites, named);
}

/// With `named`, also of inactive nodes, of every field that may name a sprite (a tab's selected look), and of the
/// templates that a field names, such as the rows of a list, once each.
void CollectSprites(const Blueprint& blueprint, std::vector<std::string>& sprites, std::set<std::string>* named) {
    // A null `named` stands for Named::Skip. An inactive node then drops out with its whole
    // subtree.
    if (!named && blueprint.node.Get("active") == "false")
        return;
    for (const DataNode& component : blueprint.components) {
        for (const DataAttribute& field : component.attributes) {
            const bool isPath = field.value.find('/') != std::string::npos && !field.value.starts_with('@');
            // Tested first, so a `sprite` field counts in both modes, with or without a slash, and
            // is not followed as a template.
            if (field.name == "sprite" && !field.value.empty())
                sprites.push_back(field.value);
            else if (named && isPath && Templates::Exists(field.value)) {
                // The name is entered before it is followed, so templates that name each other
                // come to an end.
                if (named->insert(field.value).second)
                    CollectNamed(field.value, sprites, named);
            } else if (named && isPath) {
                sprites.push_back(field.value);
            }
        }
    }
    for (const Blueprint& child : blueprint.children)
        CollectSprites(child, sprites, named);
}

std::vector<std::string> SpritesOfBlueprint(const Blueprint& blueprint, Templates::Named named) {
    std::vector<std::string> sprites;
    // The starting template is not in the set, so one that is named again from below is walked a
    // second time; the duplicates go below.
    std::set<std::string> followed;
    CollectSprites(blueprint, sprites, named == Templates::Named::Follow ? &followed : nullptr);
    // Sorting brings equal names together, as unique drops only neighbours. The result is
    // therefore in alphabetical order, not tree order.
    std::ranges::sort(sprites);
    sprites.erase(std::ranges::unique(sprites).begin(), sprites.end());
    return sprites;
}

} // namespace

// Tells only that the XML file is there; its root may still be something other than a Node.
bool Templates::Exists(std::string_view name) {
    return Assets::Exists(name, ".xml");
}

Ref<Node> Templates::Instantiate(std::string_view name, Ref<Node> parent) {
    return InstantiateBlueprint(*LoadBlueprint(name), parent);
}

Ref<Node> Templates::Instantiate(const DataNode& element, Ref<Node> parent) {
    // Expanded anew on each call, from a copy of the element; only the templates it uses come from
    // the cache.
    return InstantiateBlueprint(ExpandAlone(element), parent);
}

std::vector<std::string> Templates::SpritesOf(std::string_view name, Named named) {
    return SpritesOfBlueprint(*LoadBlueprint(name), named);
}

std::vector<std::string> Templates::SpritesOf(const DataNode& element, Named named) {
    return SpritesOfBlueprint(ExpandAlone(element), named);
}

void Templates::Check(std::string_view name, const std::function<void(const Node&)>& inspect) {
    // The tree is never handed to the World and is freed on return. Building it already reads
    // every field, so it finds faults even without `inspect`.
    const std::unique_ptr<Node> root = TemplateBuilder::Build(*LoadBlueprint(name), 0);
    if (inspect)
        inspect(*root);
}

bool Templates::RootHolds(std::string_view name, std::string_view component) {
    const std::vector<DataNode>& components = LoadBlueprint(name)->components;
    // Compares tags as written in the XML, so a base class or interface does not match, and
    // components of child nodes do not count.
    return std::ranges::find(components, component, &DataNode::tag) != components.end();
}

void FieldCodec<TemplateRef>::Read(TemplateRef& value, std::string_view text, const FieldContext&) {
    // An empty name is allowed and means no template. A wrong one fails when the field is read,
    // not at the first Instantiate; the template itself is not expanded here, so two templates may
    // name each other in fields.
    if (!text.empty() && !Templates::Exists(text))
        throw Error("there is no template {}", text);
    value.name = text;
}

} // namespace Platform
