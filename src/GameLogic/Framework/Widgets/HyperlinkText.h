#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// With `bestFit`, set in the largest size at which all of it shows. The canvas's own text fits that way already.
class ShrinkText : public Text {};

/// A text with links, written `<href=value>words</href>`, which are coloured and underlined. A tag that is left open,
/// or whose value is empty or has white space, is drawn as it stands. A `TextExpand` on the node takes over the
/// underlining.
class NewHyperlinkText : public ShrinkText, public IPointerClickHandler {
public:
    struct HyperlinkInfo {
        std::string name;
        /// The bytes of the drawn text that it covers.
        int begin = 0;
        int end = 0;
        /// One for each of its lines, in the node's space.
        std::vector<Rect> boxes;
    };

    /// Gives the value of the link that was tapped.
    Platform::Event<std::string> onHyperlinkClick;

    NewHyperlinkText() : NewHyperlinkText(Rgba(0, 130, 219)) {}

    /// The links as they are drawn.
    const std::vector<HyperlinkInfo>& Links();

    std::string DrawnText() const override;
    void OnPointerClick(const PointerEvent& event) override;

    /// Fields: onHyperlinkClick, and those of `Text`.
    void Describe(Fields& fields) override;

protected:
    explicit NewHyperlinkText(Rgba linkColor);

    void OnPopulateMesh(Mesh& mesh) override;

private:
    Rgba _innerTextColor;
    std::vector<HyperlinkInfo> _links;
};

/// The same with green links, for dark grounds and pictures.
class NewHyperlinkText2 : public NewHyperlinkText {
public:
    NewHyperlinkText2() : NewHyperlinkText(Rgba(129, 253, 47)) {}
};

} // namespace GameLogic
