#pragma once

#include "Platform/Text/TextLayout.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/Layout.h"

namespace Platform {

/// UTF-8 text set in the node's rectangle. Unlike other graphics it takes no taps unless `raycastTarget` is set.
class Text : public Graphic, public ILayoutElement {
public:
    Text() { SetRaycastTarget(false); }

    /// With a key, its translation in the current language.
    virtual const std::string& GetText() const;
    /// Drops the key.
    void SetText(std::string text);

    /// What is set in type; a subclass may take markup out of `GetText` here.
    virtual std::string DrawnText() const { return GetText(); }

    /// Shows the key's translation, and follows a change of language.
    void SetKey(std::string key);
    const std::string& Key() const { return _key; }

    /// With best fit, the largest size.
    float FontSize() const { return _style.fontSize; }
    void SetFontSize(float size);
    void SetAlignment(Alignment alignment);
    void SetWrap(bool wrap);
    /// Turn it off for text that a player or a server wrote.
    void SetRichText(bool on);
    std::optional<Platform::Color> OutlineColor() const { return _outline; }
    /// A shadow in the outline's colour changes with it.
    void SetOutlineColor(Platform::Color color);

    /// The width on one line, and the height at the node's present width; both at the full font size.
    float PreferredWidth() const { return PreferredSize(0).x; }
    float PreferredHeight() const { return PreferredSize(GetNode().Size().x).y; }

    /// The style in force, colour and alignment included.
    TextStyle Style() const;

    /// The characters and lines as they are drawn, in the node's space.
    const TextLayout& Layout();

    /// Fields: text, key, fontSize, align, wrap, truncate, richText, lineSpacing, bestFit, minSize, maxSize (the font
    /// size unless set), outline (a colour), outlineWidth, shadow (a colour), shadowOffset, and those of `Graphic`.
    void Describe(Fields& fields) override;
    LayoutSize Measure(int axis) override;

protected:
    /// The text or its style has changed.
    void SetTextDirty();

    void OnAwake() override;
    void OnEnable() override { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }
    void OnPopulateMesh(Mesh& mesh) override;
    void OnFinishMesh(Mesh& mesh) override;
    const Texture* MainTexture() const override { return GlyphTexture().get(); }

    /// For `OnPopulateMesh` and mesh effects, during which `Layout` is this too.
    TextLayout _layout;

private:
    /// What `_layout` was set from. A mesh rebuilt for the same text, style and box keeps the layout, so that an effect
    /// that changes only vertices (a fade, a typewriter) never sets the text again.
    struct LayoutKey {
        std::string text;
        TextStyle style;
        Rect box;
        bool operator==(const LayoutKey&) const = default;
    };
    std::optional<LayoutKey> _layoutKey;

    Vec2 PreferredSize(float width) const;
    void FollowLanguage();

    mutable std::string _text;
    std::string _key;
    bool _followsLanguage = false;
    TextStyle _style{.minSize = 20, .maxSize = 0};
    Alignment _alignment;
    std::optional<Platform::Color> _outline;
    float _outlineWidth = 4;
    std::optional<Platform::Color> _shadow;
    Vec2 _shadowOffset{0, -4};
};

} // namespace Platform
