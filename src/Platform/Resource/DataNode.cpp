/*
 * Parses XML with pugixml and copies it into a tree of nodes that know their file and line. `Load`
 * finds the asset and passes its bytes to `Parse`, where one `Converter` places syntax errors and
 * builds the tree.
 */
#include "Platform/Resource/DataNode.h"

#include "Platform/Core/Files.h"
#include "Platform/Resource/Assets.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Platform {
namespace {

// Everything that walks the tree recurses, so a damaged file must not be able to make it deep.
constexpr int MaxDepth = 100;

// Counts lines in one forward sweep, which suffices because `Convert` visits elements in document
// order. The places it hands out share one file name string.
class Converter {
public:
    Converter(std::string_view xml, std::string fileName)
        : _xml(xml), _place{std::make_shared<std::string>(std::move(fileName)), 1} {}

    /// Offsets must be asked for in rising order.
    const SourcePlace& PlaceAt(std::size_t offset) {
        // Resumes where the last call stopped: with a newline at index 3, asking for offset 5
        // moves the line from 1 to 2. An offset beyond the text stops at its end.
        for (; _offset < std::min(offset, _xml.size()); ++_offset)
            _place.line += _xml[_offset] == '\n';
        return _place;
    }

    DataNode Convert(pugi::xml_node element, int depth) {
        DataNode node{.tag = element.name(), .place = PlaceAt(element.offset_debug())};
        // The root has depth 0, so 101 levels pass and the next one throws.
        if (depth > MaxDepth)
            throw node.place.Failure("elements are nested too deeply");
        for (const pugi::xml_attribute attribute : element.attributes()) {
            // Looking up by name gives the first attribute of that name, so a repeated one differs
            // from it.
            if (element.attribute(attribute.name()) != attribute)
                throw node.place.Failure(fmt::format("{} is given twice", attribute.name()));
            node.attributes.push_back({attribute.name(), attribute.value(), node.place});
        }
        for (const pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_element)
                node.children.push_back(Convert(child, depth + 1));
        }
        return node;
    }

private:
    std::string_view _xml;
    SourcePlace _place;
    std::size_t _offset = 0;
};

} // namespace

DataNode DataNode::Parse(std::string_view xml, std::string fileName) {
    Converter converter(xml, std::move(fileName));
    pugi::xml_document document;
    // Reading the bytes as UTF-8 without conversion keeps pugixml's offsets valid for `xml`, in
    // which the lines are counted.
    const auto result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw converter.PlaceAt(result.offset).Failure(result.description());
    return converter.Convert(document.document_element(), 0);
}

DataNode DataNode::Load(std::string_view assetName) {
    const AssetFile& file = Assets::Require(assetName, ".xml");
    return Parse(ReadFile(file.path), file.name + ".xml");
}

// The view points into this node, so `Take` or another change to `attributes` can invalidate it.
// Absent and empty look alike here; `Take` tells them apart.
std::string_view DataNode::Get(std::string_view name) const {
    const auto found = std::ranges::find(attributes, name, &DataAttribute::name);
    return found == attributes.end() ? std::string_view() : found->value;
}

std::string_view DataNode::Require(std::string_view name) const {
    const std::string_view value = Get(name);
    if (value.empty())
        throw place.Failure(fmt::format("{} needs {}", tag, name));
    return value;
}

std::optional<std::string> DataNode::Take(std::string_view name) {
    const auto found = std::ranges::find(attributes, name, &DataAttribute::name);
    if (found == attributes.end())
        return std::nullopt;
    std::string value = std::move(found->value);
    attributes.erase(found);
    return value;
}

} // namespace Platform
