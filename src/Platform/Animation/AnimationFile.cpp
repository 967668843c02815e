/*
 * Opens animation files and reads their attributes, with errors that name the place. Each name
 * asked for is remembered, and `Finish` rejects attributes outside that list, so it must come
 * after the last read.
 */
#include "Platform/Animation/AnimationFile.h"

namespace Platform {

DataNode LoadAnimationFile(std::string_view name, std::string_view rootTag) {
    DataNode root = DataNode::Load(fmt::format("Animations/{}", name));
    if (root.tag != rootTag)
        throw root.place.Failure(fmt::format("expected {}, not {}", rootTag, root.tag));
    return root;
}

void ElementReader::Parse(std::string_view name, const std::function<void(std::string_view)>& parse) {
    // Noted even when the attribute is absent, so that `Finish` can list the names asked for. Only
    // the view is kept; the name's text must outlive the reader.
    _asked.push_back(name);
    const auto attribute = std::ranges::find(_element.attributes, name, &DataAttribute::name);
    try {
        if (attribute != _element.attributes.end())
            parse(attribute->value);
    } catch (const std::exception& error) {
        throw Failure(fmt::format("{}.{}: {}", _element.tag, name, error.what()));
    }
}

void ElementReader::Finish() const {
    for (const DataAttribute& attribute : _element.attributes) {
        if (std::ranges::find(_asked, attribute.name) == _asked.end())
            throw Failure(
                fmt::format("this {} has no {} (it has: {})", _element.tag, attribute.name, fmt::join(_asked, ", ")));
    }
}

KeyReader::KeyReader(const DataNode& element, size_t targetIndex, Ease ease, float& endTime)
    : ElementReader(element), _ease(Get("ease", ease)), _delay(Get<float>("delay")), _endTime(endTime) {
    if (element.tag != "Key")
        throw Failure(fmt::format("expected Key, not {}", element.tag));
    // With delay 0.5 and stagger 0.25, the target at index 2 starts at 0.5 + 0.25 * 2 = 1.
    _delay += Get<float>("stagger") * static_cast<float>(targetIndex);
    // The value is dropped; asking for it keeps `Finish` from rejecting `at`, which `ReadClipKey`
    // has already split into targets.
    Get<std::string>("at");
}

Curve KeyReader::GetCurve(std::string_view name, CurveKind kind) {
    Curve curve;
    Parse(name, [&](std::string_view text) { curve = Curve::Parse(text, kind, _ease); });
    // The shift comes first so that the end time includes the delay.
    curve.Shift(_delay);
    _endTime = std::max(_endTime, curve.EndTime());
    return curve;
}

NameKeys KeyReader::GetNames(std::string_view name) {
    NameKeys names;
    Parse(name, [&](std::string_view text) { names = NameKeys::Parse(text); });
    names.Shift(_delay);
    _endTime = std::max(_endTime, names.EndTime());
    return names;
}

} // namespace Platform
