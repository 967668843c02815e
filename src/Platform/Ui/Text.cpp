/*
 * Turns a text, or the translation of a key, into a mesh of glyphs. The setters only mark what
 * they touch: new words or type also ask for a new layout of the node, while a colour or alignment
 * asks just for new vertices. The mesh is later filled from a cached layout, and the outline and
 * shadow are added to that copy.
 */
#include "Platform/Ui/Text.h"

#include "Platform/Text/Localization.h"

namespace Platform {

const std::string& Text::GetText() const {
    // A key is translated anew at each call, so a change of language needs only a redraw.
    if (!_key.empty())
        _text = Localization::Translate(_key);
    return _text;
}

void Text::SetText(std::string text) {
    // With a key set, even an equal text must go on, or the key would stay and the next change of
    // language would replace the text.
    if (_key.empty() && text == _text)
        return;
    _key.clear();
    _text = std::move(text);
    SetTextDirty();
}

void Text::SetKey(std::string key) {
    _key = std::move(key);
    _text.clear();
    FollowLanguage();
    SetTextDirty();
}

void Text::SetFontSize(float size) {
    _style.fontSize = size;
    SetTextDirty();
}

void Text::SetAlignment(Alignment alignment) {
    _alignment = alignment;
    SetVerticesDirty();
}

void Text::SetWrap(bool wrap) {
    _style.wrap = wrap;
    SetTextDirty();
}

void Text::SetRichText(bool on) {
    _style.richText = on;
    SetTextDirty();
}

void Text::SetOutlineColor(Platform::Color color) {
    // Compared before the outline is overwritten, while the two colours can still match.
    if (_shadow && _shadow == _outline)
        _shadow = color;
    _outline = color;
    SetVerticesDirty();
}

TextStyle Text::Style() const {
    TextStyle style = _style;
    style.color = VertexColor();
    style.horizontalAlign = static_cast<HorizontalAlign>(std::lround(2 * _alignment.fraction.x));
    // Fractions of 0, 0.5 and 1 become 0, 1 and 2 across, but 2, 1 and 0 in height.
    style.verticalAlign = static_cast<VerticalAlign>(std::lround(2 - 2 * _alignment.fraction.y));
    if (style.maxSize <= 0)
        style.maxSize = style.fontSize;
    // A font size of 16 with maxSize unset and a minSize of 20 gives 16 for both, so the range is
    // never upside down.
    style.minSize = std::min(style.minSize, style.maxSize);
    return style;
}

const TextLayout& Text::Layout() {
    CurrentMesh();
    return _layout;
}

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("text", _text)("key", _key)("fontSize", _style.fontSize)("align", _alignment)("wrap", _style.wrap);
    fields("truncate", _style.truncate)("richText", _style.richText)("lineSpacing", _style.lineSpacing);
    fields("bestFit", _style.bestFit)("minSize", _style.minSize)("maxSize", _style.maxSize);
    fields("outline", _outline)("outlineWidth", _outlineWidth)("shadow", _shadow)("shadowOffset", _shadowOffset);
}

LayoutSize Text::Measure(int axis) {
    return {.preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

Vec2 Text::PreferredSize(float width) const {
    // Rounded up, so that a text never wraps in a box of its own preferred width.
    return glm::ceil(TextLayout::PreferredSize(DrawnText(), Style(), width));
}

void Text::SetTextDirty() {
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void Text::FollowLanguage() {
    // Connects once at most. The connection outlives the key, and then only causes a redraw.
    if (!_key.empty() && !std::exchange(_followsLanguage, true))
        Localization::LanguageChanged().Connect(this, &Text::SetTextDirty);
}

void Text::OnAwake() {
    // A key that came in through the fields has not passed through SetKey.
    FollowLanguage();
    GetText(); // A key without a text is noticed even in a run that draws nothing.
}

void Text::OnPopulateMesh(Mesh& mesh) {
    LayoutKey key{DrawnText(), Style(), GetNode().LocalRect()};
    if (key != _layoutKey) {
        _layout = TextLayout::Build(key.text, key.style, key.box);
        _layoutKey = std::move(key);
    }
    mesh = _layout.mesh;
}

void Text::OnFinishMesh(Mesh& mesh) {
    // A text that had to shrink keeps its proportions.
    const float shrink = std::min(_layout.fontSize / _style.fontSize, 1.0f);
    // Type fitted at 30 for a font size of 40 shrinks by 0.75, so an outline 4 wide becomes 3.
    if (_outline)
        AddTextOutline(mesh, *_outline, _outlineWidth * shrink);
    if (_shadow)
        AddTextOutline(mesh, *_shadow, 0, _shadowOffset * shrink);
}

REGISTER_COMPONENT(Text);

} // namespace Platform
