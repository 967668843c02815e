/*
 * Rewrites a graphic's mesh in place: two gradients change only vertex colours, one effect swaps
 * an image's quad for a tighter fan of triangles, and one recolours, shifts and underlines the
 * glyphs of a text. Colours per quad go through PaintQuads, which relies on one fixed corner
 * order. The fan's outline is computed once by RaysPoints and then shared. TextExpand also reads
 * the text's layout, whose quad numbers must match the mesh.
 */
#include "GameLogic/Framework/Widgets/MeshEffects.h"

#include "Platform/Ui/Text.h"

#include <numbers>

namespace GameLogic {
namespace {

constexpr std::size_t Corners = 4;

/// The colours are in the order of a quad's corners: clockwise from the top left.
void PaintQuads(Mesh& mesh, const std::array<Rgba, Corners>& colors) {
    // The corner follows from the index alone, so the mesh must hold whole quads only: vertex 6 is
    // 6 % 4 = 2, the second quad's bottom right.
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.vertices[i].color = colors[i % Corners];
}

/// Each channel between the two colours as bytes, cut down to a whole byte rather than rounded.
Rgba Between(Rgba from, Rgba to, float t) {
    // The bytes are subtracted as ints, so a falling channel works too: 200 to 50 at 0.5 gives
    // 125. `t` must stay within 0 to 1, or the result may not fit a byte.
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

} // namespace

// Colours each vertex by its place between the lowest and highest one on the chosen axis. With y
// from 0 to 40, a vertex at 10 lies a quarter of the way from the bottom colour to the top one.
void Gradient::ModifyMesh(Mesh& mesh) {
    // minmax needs at least one element.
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
    // The colours reach the mesh only in ModifyMesh, so it has to run again.
    SetVerticesDirty();
}

void UGuiGradient::ModifyMesh(Mesh& mesh) {
    PaintQuads(mesh, {_topColor, _topColor, _bottomColor, _bottomColor});
}

void UGuiGradient::Describe(Fields& fields) {
    fields("topColor", _topColor)("bottomColor", _bottomColor);
}

namespace {

// The picture's measures, in its pixels from its middle: a disc that fades out by this radius, and beams that widen
// from the middle to the edge, eight wide ones with one on each axis and a narrow one between each two. Their blur
// and the smaller copies reach this far beyond the outline.
constexpr float RaysHalfSide = 320;
constexpr float RaysDisc = 150;
constexpr float RaysBlur = 8;
constexpr int RaysBeamPairs = 8;
// Half-widths at the edge, before the blur, for even and odd beams.
constexpr std::array RaysBeamHalfWidths{44.0f, 18.0f};
/// The disc's outline is straight between points this far apart, in radians.
constexpr float RaysDiscStep = 0.07f;

/// The outline's points by angle, from 0 to a whole turn: every ray from the middle crosses it once.
std::vector<Vec2> RaysPoints() {
    // A chord comes nearest to the middle halfway along. The division puts that spot at 158 and
    // the points at about 158.1, so the straight pieces do not cut into the blur.
    const float disc = (RaysDisc + RaysBlur) / std::cos(RaysDiscStep / 2);
    const auto polar = [](float angle, float radius) { return Vec2(std::cos(angle), std::sin(angle)) * radius; };
    std::vector<Vec2> points;
    float arcFrom = 0;
    // Adds only the points between two beams, whose corners are the arc's ends. A gap of about
    // 0.099 radians takes ceil(0.099 / 0.07) = 2 steps, hence one point.
    const auto arcTo = [&](float angle) {
        const int steps = static_cast<int>(std::ceil((angle - arcFrom) / RaysDiscStep));
        for (int step = 1; step < steps; ++step)
            points.push_back(polar(arcFrom + (angle - arcFrom) * static_cast<float>(step) / steps, disc));
    };
    const float beamStep = std::numbers::pi_v<float> / RaysBeamPairs;
    // Beam 16 is beam 0 after a whole turn. The first pass adds only the side after the axis and
    // the last only the side before it, so the outline closes without repeating a point.
    for (int beam = 0; beam <= 2 * RaysBeamPairs; ++beam) {
        const float axis = beamStep * static_cast<float>(beam);
        // A beam's side is the line that keeps its blur in: from the middle's outline out to the edge.
        const float slope = RaysBeamHalfWidths[beam % 2] / RaysHalfSide;
        // The positive root of x² + (slope * x + blur)² = disc², where the side meets the circle.
        // A wide beam has slope 44 / 320 = 0.1375, so the corner is near (155.3, 29.4) and the
        // outer end is (320, 52).
        const float inner = (-slope * RaysBlur + std::sqrt(disc * disc * (1 + slope * slope) - RaysBlur * RaysBlur)) /
                            (1 + slope * slope);
        const std::array sides{Vec2(inner, slope * inner + RaysBlur),
                               Vec2(RaysHalfSide, slope * RaysHalfSide + RaysBlur)};
        // A `side` of -1 mirrors the point over the beam's axis before the turn.
        const auto turned = [axis](Vec2 point, float side) {
            const Vec2 at(point.x, point.y * side);
            return Vec2(at.x * std::cos(axis) - at.y * std::sin(axis), at.x * std::sin(axis) + at.y * std::cos(axis));
        };
        const float spread = std::atan2(sides[0].y, sides[0].x);
        if (beam > 0) {
            arcTo(axis - spread);
            points.push_back(turned(sides[0], -1));
            points.push_back(turned(sides[1], -1));
        }
        if (beam < 2 * RaysBeamPairs) {
            points.push_back(turned(sides[1], 1));
            points.push_back(turned(sides[0], 1));
            arcFrom = axis + spread;
        }
    }
    return points;
}

} // namespace

REGISTER_COMPONENT(RaysOutline);

void RaysOutline::ModifyMesh(Mesh& mesh) {
    // The image's quad: top left, top right, bottom right, bottom left.
    if (mesh.vertices.size() != Corners)
        return;
    // Copies, because the mesh is cleared before `vertex` reads them.
    const Vertex topLeft = mesh.vertices[0], bottomRight = mesh.vertices[2], bottomLeft = mesh.vertices[3];
    const Vec2 across = bottomRight.position - bottomLeft.position, up = topLeft.position - bottomLeft.position;
    const Vec2 uvAcross = bottomRight.uv - bottomLeft.uv, uvUp = topLeft.uv - bottomLeft.uv;
    // Maps a point of the picture onto the quad, whatever its size: (160, 0) becomes (0.75, 0.5),
    // three quarters across and halfway up.
    const auto vertex = [&](Vec2 point) {
        const Vec2 unit = point / (2 * RaysHalfSide) + Vec2(0.5f);
        return Vertex{.position = bottomLeft.position + across * unit.x + up * unit.y,
                      .uv = bottomLeft.uv + uvAcross * unit.x + uvUp * unit.y,
                      .color = topLeft.color};
    };
    static const std::vector<Vec2> points = RaysPoints();
    mesh.Clear();
    mesh.vertices.push_back(vertex(Vec2(0)));
    // The clamp keeps rounding in the turn from carrying a corner past the picture's edge.
    for (const Vec2 point : points)
        mesh.vertices.push_back(vertex(glm::clamp(point, Vec2(-RaysHalfSide), Vec2(RaysHalfSide))));
    const auto count = static_cast<std::uint32_t>(points.size());
    // The modulo closes the fan, joining the last point to the first.
    for (std::uint32_t i = 0; i < count; ++i)
        mesh.AddTriangle(0, 1 + i, 1 + (i + 1) % count);
}

void TextExpand::ModifyMesh(Mesh& mesh) {
    const Ref<Text> text = GetComponent<Text>();
    if (!text || GetNode().LocalRect().IsEmpty())
        return;
    const TextLayout& layout = text->Layout();
    const int count = static_cast<int>(layout.characters.size());

    // The last two colours swap places, since a quad goes clockwise and so has its bottom right
    // before its bottom left.
    if (useGradientColor)
        PaintQuads(mesh, {gradientColor1, gradientColor2, gradientColor4, gradientColor3});
    for (int character = 0; useAlign && character < count; ++character) {
        // A character with a negative quad has no vertices to move.
        if (const int quad = layout.characters[character].quad; quad >= 0) {
            for (Vertex& vertex : std::span(mesh.vertices).subspan(quad * Corners, Corners))
                vertex.position += ShiftOf(layout, character);
        }
    }
    // Underlines come last, or PaintQuads would recolour them along with the glyphs.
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

// With a wordSpace of 2 and a lineSpace of 5, the third character of the second line moves by (4,
// 5).
Vec2 TextExpand::ShiftOf(const TextLayout& layout, int character) const {
    if (!useAlign)
        return Vec2(0);
    const int line = layout.LineOf(character);
    return {wordSpace * (character - layout.lines[line].firstCharacter), lineSpace * line};
}

// Adds one rectangle for each line that the range touches. Both ends count: {5, 2} in a text of
// ten covers characters 2 to 5.
void TextExpand::Underline(Mesh& mesh, const TextLayout& layout, std::string_view text, CharacterRange range) const {
    const int end = std::min<int>(std::max(range.first, range.last) + 1, layout.characters.size());
    for (int first = std::max(std::min(range.first, range.last), 0), next; first < end; first = next) {
        const int lineIndex = layout.LineOf(first);
        const bool isLastLine = lineIndex + 1 == std::ssize(layout.lines);
        next = isLastLine ? end : std::min(end, layout.lines[lineIndex + 1].firstCharacter);

        int last = next - 1;
        if (ignoreBreakSign && text[layout.characters[last].byteOffset] == '\n')
            --last;
        // A line that holds nothing but its break gets no underline.
        if (last < first)
            continue;

        const TextLine& line = layout.lines[lineIndex];
        const Vec2 shift = ShiftOf(layout, first);
        const float left = layout.characters[first].cursor.x + shift.x;
        // Word spacing grows along the line, so the right end needs the last character's own
        // shift.
        const float right = layout.characters[last].cursor.x + layout.characters[last].width + ShiftOf(layout, last).x;
        // With a top of 100 and a height of 20 the level is 80, or 90 when striking through. A
        // centred thickness of 1.5 then spans 79.25 to 80.75.
        const float level = line.top - (lineAlignToMiddle ? line.height / 2 : line.height) - lineOffset + shift.y;
        const float top = level + (lineHeightJustify ? lineHeight / 2 : 0);
        mesh.AddRect({{left, top - lineHeight}, {right, top}}, SolidGlyphUv(), SolidGlyphUv(), lineColor);
    }
}

REGISTER_COMPONENT(Gradient);
REGISTER_COMPONENT(UGuiGradient);
REGISTER_COMPONENT(TextExpand);

} // namespace GameLogic
