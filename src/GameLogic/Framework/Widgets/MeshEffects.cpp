#include "GameLogic/Framework/Widgets/MeshEffects.h"

#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr std::size_t Corners = 4;

/// The colours are in the order of a quad's corners: clockwise from the top left.
void PaintQuads(Mesh& mesh, const std::array<Rgba, Corners>& colors) {
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.vertices[i].color = colors[i % Corners];
}

/// Each channel between the two colours as bytes, cut down to a whole byte rather than rounded.
Rgba Between(Rgba from, Rgba to, float t) {
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

} // namespace

void Gradient::ModifyMesh(Mesh& mesh) {
    if (mesh.vertices.empty())
        return;
    const auto along = [axis = _isLeftToRight ? 0 : 1](const Vertex& vertex) { return vertex.position[axis]; };
    const auto [lowest, highest] = std::ranges::minmax(mesh.vertices, {}, along);
    for (Vertex& vertex : mesh.vertices)
        vertex.color = Between(_bottomColor, _topColor, InverseLerp(along(lowest), along(highest), along(vertex)));
}

void Gradient::Describe(Fields& fields) {
    fields("topColor", _topColor)("bottomColor", _bottomColor)("isLeftToRight", _isLeftToRight);
}

void UGuiGradient::SetColor(Color top, Color bottom) {
    _topColor = top;
    _bottomColor = bottom;
    SetVerticesDirty();
}

void UGuiGradient::ModifyMesh(Mesh& mesh) {
    PaintQuads(mesh, {_topColor, _topColor, _bottomColor, _bottomColor});
}

void UGuiGradient::Describe(Fields& fields) {
    fields("topColor", _topColor)("bottomColor", _bottomColor);
}

void TextExpand::ModifyMesh(Mesh& mesh) {
    const Ref<Text> text = GetComponent<Text>();
    if (!text || GetNode().LocalRect().IsEmpty())
        return;
    const TextLayout& layout = text->Layout();
    const int count = static_cast<int>(layout.characters.size());

    if (useGradientColor)
        PaintQuads(mesh, {gradientColor1, gradientColor2, gradientColor4, gradientColor3});
    for (int character = 0; useAlign && character < count; ++character) {
        if (const int quad = layout.characters[character].quad; quad >= 0) {
            for (Vertex& vertex : std::span(mesh.vertices).subspan(quad * Corners, Corners))
                vertex.position += ShiftOf(layout, character);
        }
    }
    if (useUnderline) {
        const std::string drawn = text->DrawnText();
        for (const CharacterRange range :
             useCustomLineIndexArray ? customLineIndexArray : std::vector<CharacterRange>{{0, count}})
            Underline(mesh, layout, drawn, range);
    }
}

void TextExpand::Describe(Fields& fields) {
    fields("useGradientColor", useGradientColor)("gradientColor1", gradientColor1)("gradientColor2", gradientColor2);
    fields("gradientColor3", gradientColor3)("gradientColor4", gradientColor4);
    fields("useAlign", useAlign)("wordSpace", wordSpace)("lineSpace", lineSpace);
    fields("useUnderline", useUnderline)("ignoreBreakSign", ignoreBreakSign)("lineHeight", lineHeight);
    fields("lineHeightJustify", lineHeightJustify)("lineOffset", lineOffset)("lineColor", lineColor);
    fields("lineAlignToMiddle", lineAlignToMiddle)("useCustomLineIndexArray", useCustomLineIndexArray);
    fields("customLineIndexArray", customLineIndexArray);
}

Vec2 TextExpand::ShiftOf(const TextLayout& layout, int character) const {
    if (!useAlign)
        return Vec2(0);
    const int line = layout.LineOf(character);
    return {wordSpace * (character - layout.lines[line].firstCharacter), lineSpace * line};
}

void TextExpand::Underline(Mesh& mesh, const TextLayout& layout, std::string_view text, CharacterRange range) const {
    const int end = std::min<int>(std::max(range.first, range.last) + 1, layout.characters.size());
    for (int first = std::max(std::min(range.first, range.last), 0), next; first < end; first = next) {
        const int lineIndex = layout.LineOf(first);
        const bool isLastLine = lineIndex + 1 == std::ssize(layout.lines);
        next = isLastLine ? end : std::min(end, layout.lines[lineIndex + 1].firstCharacter);

        int last = next - 1;
        if (ignoreBreakSign && text[layout.characters[last].byteOffset] == '\n')
            --last;
        if (last < first)
            continue;

        const TextLine& line = layout.lines[lineIndex];
        const Vec2 shift = ShiftOf(layout, first);
        const float left = layout.characters[first].cursor.x + shift.x;
        const float right = layout.characters[last].cursor.x + layout.characters[last].width + ShiftOf(layout, last).x;
        const float level = line.top - (lineAlignToMiddle ? line.height / 2 : line.height) - lineOffset + shift.y;
        const float top = level + (lineHeightJustify ? lineHeight / 2 : 0);
        mesh.AddRect({{left, top - lineHeight}, {right, top}}, SolidGlyphUv(), SolidGlyphUv(), lineColor);
    }
}

REGISTER_COMPONENT(Gradient);
REGISTER_COMPONENT(UGuiGradient);
REGISTER_COMPONENT(TextExpand);

} // namespace GameLogic
