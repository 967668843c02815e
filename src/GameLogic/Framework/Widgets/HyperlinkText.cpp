/*
 * Turns tagged text into plain text with coloured, underlined links that can be tapped. `Parse`
 * splits the raw text into what is drawn and the byte range of each link; `DrawnText` gives out
 * the first, and `OnPopulateMesh` keeps the second in `_links`. Building the mesh also paints the
 * glyphs, adds the underlines and stores the boxes that `OnPointerClick` tests. Links and boxes
 * are thus only as fresh as the mesh, which is why `Links` asks for the current one first.
 */
#include "GameLogic/Framework/Widgets/HyperlinkText.h"

#include "GameLogic/Framework/Widgets/MeshEffects.h"

namespace GameLogic {
namespace {

using Link = NewHyperlinkText::HyperlinkInfo;

constexpr float UnderlineHeight = 6;
// As shares of the font size.
constexpr float UnderlineOverhang = 0.15f;
constexpr float ExpandUnderlineHeight = 0.1f;

struct ParsedText {
    std::string drawn;
    std::vector<Link> links;
};

// For "Go <href=a>now</href>!" this gives "Go now!" and a link named "a" from byte 3 to byte 6,
// the end not included. Offsets count bytes of the drawn text, not of the raw text.
ParsedText Parse(std::string_view raw) {
    constexpr std::string_view Opening = "<href=", Closing = "</href>";
    ParsedText parsed;
    for (std::size_t tag; (tag = raw.find(Opening)) != raw.npos;) {
        const std::size_t value = tag + Opening.size();
        const std::size_t valueEnd = raw.find_first_of("> \t\r\n\f\v", value);
        const std::size_t wordsEnd = raw.find(Closing, valueEnd);
        // The order of the tests matters: when `valueEnd` is npos the search for the closing tag
        // fails too, so `raw[valueEnd]` is not reached. Only the opening mark is then passed on as
        // text, and the search resumes right behind it, so a later tag can still become a link.
        if (wordsEnd == raw.npos || valueEnd == value || raw[valueEnd] != '>') {
            parsed.drawn += raw.substr(0, value);
            raw.remove_prefix(value);
            continue;
        }
        parsed.drawn += raw.substr(0, tag);
        Link link{.name = std::string(raw.substr(value, valueEnd - value)), .begin = int(parsed.drawn.size())};
        parsed.drawn += raw.substr(valueEnd + 1, wordsEnd - valueEnd - 1);
        link.end = int(parsed.drawn.size());
        parsed.links.push_back(std::move(link));
        raw.remove_prefix(wordsEnd + Closing.size());
    }
    parsed.drawn += raw;
    return parsed;
}

/// The part of a link that lies on one line, without the blanks at its ends.
struct Run {
    int line = 0;
    CharacterRange characters;
    float lowestInk = 0;
};

/// Colours the link's glyphs, and gives its runs.
std::vector<Run> PaintLink(Mesh& mesh, const TextLayout& layout, const Link& link, Rgba color) {
    std::vector<Run> runs;
    for (int index = 0; index < std::ssize(layout.characters); ++index) {
        const TextCharacter& character = layout.characters[index];
        // Characters without a quad have nothing to colour. Skipping them also keeps blanks off
        // both ends of a run, while a blank between two glyphs stays inside its first and last
        // index.
        if (character.quad < 0 || character.byteOffset < link.begin || character.byteOffset >= link.end)
            continue;
        if (const int line = layout.LineOf(index); runs.empty() || runs.back().line != line)
            runs.push_back({line, {index, index}, layout.lines[line].top});
        Run& run = runs.back();
        run.characters.last = index;
        // Each glyph has four vertices in a row, so quad 3 owns vertices 12 to 15. The quad
        // numbers come from the layout, so the mesh must be the one built with it.
        for (Vertex& vertex : std::span(mesh.vertices).subspan(character.quad * 4, 4)) {
            vertex.color = color;
            run.lowestInk = std::min(run.lowestInk, vertex.position.y);
        }
    }
    return runs;
}

/// As high as the line, which is easier to hit than the ink alone.
Rect BoxOf(const TextLayout& layout, const Run& run) {
    const TextLine& line = layout.lines[run.line];
    const TextCharacter& last = layout.characters[run.characters.last];
    return {{layout.characters[run.characters.first].cursor.x, line.top - line.height},
            {last.cursor.x + last.width, line.top}};
}

} // namespace

NewHyperlinkText::NewHyperlinkText(Rgba linkColor) : _innerTextColor(linkColor) {
    SetRaycastTarget(true);
}

const std::vector<Link>& NewHyperlinkText::Links() {
    CurrentMesh();
    return _links;
}

std::string NewHyperlinkText::DrawnText() const {
    return Parse(GetText()).drawn;
}

void NewHyperlinkText::OnPointerClick(const PointerEvent& event) {
    const Vec2 point = event.PositionIn(GetNode());
    for (const Link& link : Links()) {
        if (std::ranges::any_of(link.boxes, [point](const Rect& box) { return box.Contains(point); }))
            return onHyperlinkClick(link.name);
    }
}

void NewHyperlinkText::Describe(Fields& fields) {
    ShrinkText::Describe(fields);
    fields("onHyperlinkClick", onHyperlinkClick);
}

void NewHyperlinkText::OnPopulateMesh(Mesh& mesh) {
    // Comes first, because the painting below needs both the glyphs in `mesh` and the matching
    // `_layout`.
    ShrinkText::OnPopulateMesh(mesh);
    _links = Parse(GetText()).links;

    const Ref<TextExpand> expand = GetComponent<TextExpand>();
    const bool expandUnderlines = expand && expand->Enabled();
    if (expandUnderlines) {
        expand->useUnderline = expand->lineHeightJustify = expand->useCustomLineIndexArray = true;
        expand->lineHeight = _layout.fontSize * ExpandUnderlineHeight;
        expand->lineColor = _innerTextColor.ToColor();
        // The mesh can be built many times; without this the runs of earlier builds would pile up.
        expand->customLineIndexArray.clear();
    }

    // At font size 40 the bar reaches 6 beyond each end of the run, and 3 above and below its
    // lowest ink.
    const Vec2 reach(_layout.fontSize * UnderlineOverhang, UnderlineHeight / 2);
    for (Link& link : _links) {
        for (const Run& run : PaintLink(mesh, _layout, link, _innerTextColor)) {
            const Rect box = link.boxes.emplace_back(BoxOf(_layout, run));
            const Rect bar{Vec2(box.min.x, run.lowestInk) - reach, Vec2(box.max.x, run.lowestInk) + reach};
            if (expandUnderlines)
                expand->customLineIndexArray.push_back(run.characters);
            else
                mesh.AddRect(bar, SolidGlyphUv(), SolidGlyphUv(), _innerTextColor);
        }
    }
}

REGISTER_COMPONENT(ShrinkText);
REGISTER_COMPONENT(NewHyperlinkText);
REGISTER_COMPONENT(NewHyperlinkText2);

} // namespace GameLogic
