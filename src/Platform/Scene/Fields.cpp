/*
 * Turns template text into field values and carries those values over to clones. A type's
 * `Describe` fills a `Fields` with names, addresses and type-erased functions; `Read` sends
 * attributes to `readText` and child elements to `readElement`, while `CopyFrom` pairs two such
 * lists. References and method bindings are looked up from the field's own node upwards, ending
 * with the template root. A codec that throws knows only its text, so `Read` adds the element, the
 * attribute and the place in the file.
 */
#include "Platform/Scene/Fields.h"

#include "Platform/Scene/Component.h"

namespace Platform {

Node& FieldContext::Resolve(std::string_view reference) const {
    if (!reference.starts_with('@'))
        throw Error("a reference starts with @, \"{}\" does not", reference);
    // The root is searched too before the walk stops. For "@Bar/Fill" on a node B inside A, B's
    // own Bar/Fill is tried first, then A's. "@." matches at once, on `node` itself. In a data
    // asset `node` is null, so the loop never runs and the reference fails.
    for (Node* scope = node; scope; scope = scope == root ? nullptr : scope->Parent().Get()) {
        if (const Ref<Node> found = scope->Find(reference.substr(1)))
            return *found;
    }
    throw Error("{} leads nowhere", reference);
}

const Fields::Field& Fields::FindField(std::string_view name, const DataNode& element, const SourcePlace& place) const {
    const auto found = std::ranges::find(_fields, name, &Field::name);
    if (found != _fields.end())
        return *found;
    std::vector<std::string_view> known;
    for (const Field& field : _fields)
        known.push_back(field.name);
    throw place.Failure(fmt::format("{} has no field {} (it has: {})", element.tag, name, fmt::join(known, ", ")));
}

void Fields::Read(const DataNode& element, const FieldContext& context) const {
    for (const DataAttribute& attribute : element.attributes) {
        const Field& field = FindField(attribute.name, element, attribute.place);
        try {
            field.readText(field.value, attribute.value, context);
        } catch (const std::exception& error) {
            throw attribute.place.Failure(fmt::format("{}.{}: {}", element.tag, attribute.name, error.what()));
        }
    }
    for (const DataNode& child : element.children) {
        const Field& field = FindField(child.tag, element, child.place);
        // False means that the type neither has a `Describe` nor is a list of such structs. Errors
        // from inside the child pass through unwrapped, because the nested `Read` has already
        // given them their own place.
        if (!field.readElement(field.value, child, context))
            throw child.place.Failure(fmt::format("{}.{} must be written as an attribute", element.tag, child.tag));
    }
}

void Fields::CopyFrom(const Fields& original, const CloneMap& map) const {
    // Fields are paired by position, not by name, so both lists must come from the same
    // `Describe`, listing in the same order. `at` throws if the original's list is the shorter
    // one.
    for (std::size_t i = 0; i < _fields.size(); ++i)
        _fields[i].copy(_fields[i].value, original._fields.at(i).value, map);
}

const std::any& Fields::FindMethod(std::string_view name) const {
    for (const auto& [candidate, function] : _methods) {
        if (candidate == name)
            return function;
    }
    throw Error("there is no method {}", name);
}

MethodBinding MethodBinding::Resolve(std::string_view text, const FieldContext& context) {
    const auto parts = Split(text, '.');
    if (parts.size() != 2)
        throw Error("\"{}\" is not of the form Component.Method", text);
    for (Node* scope = context.node; scope; scope = scope == context.root ? nullptr : scope->Parent().Get()) {
        // The nearest node wins, and on one node the first component of that name.
        for (const auto& component : scope->ComponentList()) {
            if (ComponentTypes::NameOf(*component) == parts[0])
                return {*component, std::string(parts[1])};
        }
    }
    throw Error("there is no {} on this node or above it", parts[0]);
}

MethodBinding MethodBinding::Remapped(const CloneMap& map) const {
    // A target outside the cloned subtree is not in the map, so the clone then calls the same
    // component as the original.
    return {map(target), method};
}

std::any MethodBinding::Function() const {
    // The function is bound to the object that `Describe` ran on, which is why a clone looks it up
    // anew on its remapped target. It is returned by value because the `Fields` it comes from is a
    // temporary.
    return Fields::Of(*target).FindMethod(method);
}

void FieldCodec<bool>::Read(bool& value, std::string_view text, const FieldContext&) {
    if (text != "true" && text != "false")
        throw Error("\"{}\" is neither true nor false", text);
    value = text == "true";
}

void FieldCodec<Vec2>::Read(Vec2& value, std::string_view text, const FieldContext&) {
    const auto numbers = SplitWords(text);
    if (numbers.empty() || numbers.size() > 2)
        throw Error("\"{}\" is not one number or two", text);
    // With a single number, front and back are the same word: "2" gives (2, 2).
    value = {ReadField<float>(numbers.front()), ReadField<float>(numbers.back())};
}

void FieldCodec<Color>::Read(Color& value, std::string_view text, const FieldContext&) {
    unsigned bits = 0;
    const char* const end = text.data() + text.size();
    // The length is tested first, so `text[0]` is never read from an empty text. Parsing must stop
    // exactly at the end, which rejects a stray character after valid digits.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        std::from_chars(text.data() + 1, end, bits, 16).ptr != end)
        throw Error("\"{}\" is not a colour such as #ffcc00 or #ffcc0080", text);
    // "#ffcc0080" parses to 0xffcc0080: the shift leaves 0xffcc00 as the colour, and the low byte
    // 0x80 gives an alpha of 128/255, about 0.5.
    value = text.size() == 7 ? Color::Rgb(bits) : Color::Rgb(bits >> 8, (bits & 255) / 255.0f);
}

} // namespace Platform
