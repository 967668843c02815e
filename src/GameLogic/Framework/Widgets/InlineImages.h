#pragma once

#include "GameBase/Singleton.h"
#include "Platform/Scene/Component.h"

#include <map>

namespace Platform {
struct TextCharacter;
struct TextLayout;
} // namespace Platform

namespace GameLogic {

/// The emoji that the game can draw. Each line of the asset "EmojiInfo/info" has one: its code points in hexadecimal,
/// joined by "-", then the x, y, width and height of its picture as fractions of the atlas, from the lower left.
class EmojiManager : public Singleton<EmojiManager> {
public:
    using Rects = std::map<std::string, Rect, std::less<>>;

    /// Keeps the place of an emoji in a text.
    static constexpr std::string_view EmSpace = "\u2001";

    /// The text for code points such as "1f1e9-1f1f0". Throws when one is none.
    static std::string GetConvertedString(std::string_view codePoints);

    const Rects& GetEmojiRects() const { return _emojiRects; }

    /// Adds the lines up to the first empty one. A faulty line is logged, and ends the reading.
    void ParseEmojiInfo(std::string_view info);

    /// The longest emoji with which `text` begins; null when there is none.
    const Rects::value_type* Match(std::string_view text) const;

private:
    void OnFirstUse() override;

    Rects _emojiRects;
    std::size_t _longestKey = 0;
};

/// Lays pictures over blanks of the text on its node. They are the node's only children, and appear a frame after the
/// text is set, when layout has given the text its size; also while it is hidden.
class InlineImages : public Component {
public:
    /// Fields: size (of each picture), offset (added to its place).
    void Describe(Fields& fields) override;

protected:
    struct Picture {
        /// Where its blank begins in the text.
        int byteOffset = 0;
        /// Makes the picture under the text's node.
        std::function<Ref<Node>(Node& parent)> make;
    };

    /// Replaces the text and all pictures, those still to come included. A blank that is cut off gets no picture.
    void Show(std::string text, std::vector<Picture> pictures);
    void DestroyChildren();

    /// From the top left of a blank's first character to the centre of its picture.
    virtual Vec2 CenterInBlank(const TextCharacter& blank, float lineHeight) const = 0;

private:
    void Place(const std::vector<Picture>& pictures);

    Vec2 _size{0};
    Vec2 _offset{0};
    Timer _pendingLayout;
};

/// Draws the emoji of a text in colour. Texts may also spell one as a backslash, "u" and eight hexadecimal digits.
class ShowOffEmoji : public InlineImages {
public:
    /// A text of about the same width that needs no pictures, for measuring.
    static std::string GetPlaceHolderString(std::string_view text);

    void SetText(std::string_view text);

private:
    Vec2 CenterInBlank(const TextCharacter& blank, float lineHeight) const override;
};

/// Draws sprites in place of names in braces.
class TextEmbeddedImg : public InlineImages {
public:
    /// `sprites` maps names to paths that end in "atlas/name". A name that occurs twice gets one picture, at its first
    /// place; one that is not in the map stays as it is.
    void SetText(std::string_view text, const std::map<std::string, std::string>& sprites);

    /// Fields: imageCharLength (the spaces that a picture takes), and those of `InlineImages`.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override { DestroyChildren(); }
    Vec2 CenterInBlank(const TextCharacter& blank, float lineHeight) const override;

    int _imageCharLength = 4;
};

/// Shows what the `TextEmbeddedImg` on its node can do.
class TextEmbeddedImgSample : public Component {
    void OnStart() override;
};

} // namespace GameLogic
