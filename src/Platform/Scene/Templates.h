#pragma once

#include "Platform/Resource/Assets.h"
#include "Platform/Scene/Fields.h"

namespace Platform {

/// Trees of nodes and components written as XML; docs/TEMPLATES.md describes the format.
namespace Templates {

bool Exists(std::string_view name);

/// Builds the template under `parent`, or as a root of the scene, and wakes it. The root has the name that the
/// template gives it. Throws, with file and line, when the template is missing or faulty, and then adds nothing.
Ref<Node> Instantiate(std::string_view name, Ref<Node> parent = {});

/// The same from a parsed `<Node>` element.
Ref<Node> Instantiate(const DataNode& element, Ref<Node> parent = {});

/// Whether `SpritesOf` follows the templates that a component's field names, such as the rows of a list or the
/// prefabs of a pool, and names what any field and inactive nodes may show, for a dialog whose opening switches on
/// parts of it: then some of the names given may be no sprite. A dialog shows its rows; a level's pools may never show
/// theirs, and what is decoded for a level waits until it is shown or the level is over.
enum class Named { Skip, Follow };
/// The sprites that the components of its active nodes name, those of the templates that it uses included, for
/// decoding them before it is shown. Throws as `Instantiate` does.
std::vector<std::string> SpritesOf(std::string_view name, Named named = Named::Skip);
std::vector<std::string> SpritesOf(const DataNode& element, Named named = Named::Skip);

/// Builds the template and drops it without waking it, showing it to `inspect` in between. Throws as `Instantiate`
/// does.
void Check(std::string_view name, const std::function<void(const Node&)>& inspect = {});

/// Whether its root holds a component of this type, with those of the templates that it uses; without building it.
/// Throws as `Instantiate` does.
bool RootHolds(std::string_view name, std::string_view component);

} // namespace Templates

/// A field that names a template.
struct TemplateRef {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    Ref<Node> Instantiate(Ref<Node> parent = {}) const { return Templates::Instantiate(name, parent); }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(TemplateRef& value, std::string_view text, const FieldContext&);
};

/// A data asset: an XML file whose root element holds the fields of `T`. Read once a run. Throws with file and line.
template <Described T>
std::shared_ptr<const T> LoadDataAsset(std::string_view name) {
    return Assets::Cached<T>(name, [name] {
        auto value = std::make_shared<T>();
        Fields::Of(*value).Read(DataNode::Load(name));
        return value;
    });
}

} // namespace Platform
