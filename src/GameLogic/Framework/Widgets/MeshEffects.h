#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Ui/Graphic.h"

namespace Platform {
struct TextLayout;
}

namespace GameLogic {

/// One gradient over the whole graphic, in place of its own colour.
class Gradient : public MeshEffect {
public:
    void ModifyMesh(Mesh& mesh) override;

    /// Fields: topColor, bottomColor, isLeftToRight (the bottom colour is then on the left).
    void Describe(Fields& fields) override;

private:
    Color _topColor = Color::White();
    Color _bottomColor = Color::Black();
    bool _isLeftToRight = false;
};

/// A gradient of its own in every quad, so in every glyph of a text.
class UGuiGradient : public MeshEffect {
public:
    void SetColor(Color top, Color bottom);
    void ModifyMesh(Mesh& mesh) override;

    /// Fields: topColor, bottomColor.
    void Describe(Fields& fields) override;

private:
    Color _topColor = Color::White();
    Color _bottomColor = Color::Black();
};

/// Draws the turning light of `fx/rays` over its middle and its sixteen beams only, rather than over its whole square,
/// two fifths of which is clear: a software rasteriser shades every pixel that a triangle covers. What it leaves out
/// is clear in every smaller copy of the picture too. For an image of that sprite, drawn whole.
class RaysOutline : public MeshEffect {
public:
    void ModifyMesh(Mesh& mesh) override;
    void Describe(Fields&) override {}
};

/// The first and the last of some characters of a text as it is drawn, in either order.
struct CharacterRange {
    int first = 0;
    int last = 0;

    void Describe(Fields& fields) { fields("first", first)("last", last); }
};

/// Corner colours, extra spacing and underlines for the text on its node. The template fields are the public members;
/// call `SetVerticesDirty` after changing one.
class TextExpand : public MeshEffect {
public:
    bool useGradientColor = false;
    /// Of each glyph's top left, top right, bottom left and bottom right corner.
    Color gradientColor1, gradientColor2, gradientColor3, gradientColor4;

    bool useAlign = false;
    /// Added between the characters of a line. The line is not aligned or wrapped anew.
    float wordSpace = 0;
    /// Positive moves later lines up.
    float lineSpace = 0;

    bool useUnderline = false;
    /// An underline stops short of a line break.
    bool ignoreBreakSign = true;
    /// The underline's thickness.
    float lineHeight = 1.5f;
    /// Centres the underline on the line's bottom instead of hanging it below.
    bool lineHeightJustify = true;
    /// Positive moves the underline down.
    float lineOffset = 0;
    Color lineColor;
    /// Strikes the line through instead.
    bool lineAlignToMiddle = false;
    /// Underlines only `customLineIndexArray`.
    bool useCustomLineIndexArray = false;
    std::vector<CharacterRange> customLineIndexArray;

    void ModifyMesh(Mesh& mesh) override;
    void Describe(Fields& fields) override;

private:
    Vec2 ShiftOf(const TextLayout& layout, int character) const;
    void Underline(Mesh& mesh, const TextLayout& layout, std::string_view text, CharacterRange range) const;
};

} // namespace GameLogic
