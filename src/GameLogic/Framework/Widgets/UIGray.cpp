/*
 * Switches materials on the images under a node, and on the node's own text, to grey or dim them.
 * UIGray and UIImageAdjust do so only when their flag changes, and both write the same material,
 * so on shared images the later change decides. UIGrayGroup passes its state on to the UIGray
 * components it collected and handles text outlines itself.
 */
#include "GameLogic/Framework/Widgets/UIGray.h"

#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr Color GrayOutline = Color::Rgb(0x5a5a5a);

void ApplyMaterial(const Node& node, const MaterialPtr& material) {
    for (const Ref<Image>& image : node.GetComponentsInChildren<Image>(Inactive::Include))
        image->SetMaterial(material);
    // Hidden ones too, or one that is hidden while grey would stay grey for good.
    for (const Ref<RawImage>& image : node.GetComponentsInChildren<RawImage>(Inactive::Include))
        image->SetMaterial(material);
    if (const auto text = node.GetComponent<Text>())
        text->SetMaterial(material);
}

} // namespace

void UIGray::SetGray(bool gray) {
    if (std::exchange(_isGray, gray) != gray)
        ApplyMaterial(GetNode(), gray ? ResourceHelper::LoadMaterial("UIGrayMat") : nullptr);
}

void UIGray::Describe(Fields& fields) {
    fields("isGray", _isGray);
}

void UIGray::OnAwake() {
    // The flag may already be true from the template with no material applied. Setting it back to
    // false first makes SetGray see a change and do the work.
    SetGray(std::exchange(_isGray, false));
}

void UIImageAdjust::SetAdjust(bool adjust) {
    if (std::exchange(_isAdjust, adjust) != adjust)
        ApplyMaterial(GetNode(), adjust ? ResourceHelper::LoadMaterial("UIImageAdjustMat") : nullptr);
}

void UIImageAdjust::Describe(Fields& fields) {
    fields("isAdjust", _isAdjust);
}

void UIImageAdjust::OnAwake() {
    SetAdjust(std::exchange(_isAdjust, false));
}

void UIGrayGroup::Init() {
    // A second pass while grey would note the grey outlines as the colours to return to.
    if (std::exchange(_isInit, true))
        return;
    _grays = GetComponentsInChildren<UIGray>(Inactive::Include);
    for (const Ref<Text>& text : GetComponentsInChildren<Text>(Inactive::Include)) {
        if (const auto color = text->OutlineColor())
            _outlines.push_back({text, *color});
    }
}

void UIGrayGroup::SetGray(bool gray) {
    // The original colours must be noted before the first change, even if this runs ahead of
    // OnAwake.
    Init();
    _isGray = gray;
    for (const Ref<UIGray>& member : _grays) {
        if (member)
            member->SetGray(gray);
    }
    for (const auto& [text, color] : _outlines) {
        if (text)
            text->SetOutlineColor(gray ? GrayOutline : color);
    }
}

REGISTER_COMPONENT(UIGray);
REGISTER_COMPONENT(UIImageAdjust);
REGISTER_COMPONENT(UIGrayGroup);

} // namespace GameLogic
