/*
 * Puts pictures into a text by leaving blanks for them and laying child nodes over the blanks.
 * Each `SetText` builds the blanked text along with a list of pictures, keyed by the byte at which
 * their blank begins, and hands both to `Show`. That sets the text at once and leaves `Place` for
 * the next frame, where the layout tells where each blank ended up. Emoji are recognised through
 * the table in `EmojiManager`, sprites through the caller's map of names.
 */
#include "GameLogic/Framework/Widgets/InlineImages.h"

#include "GameBase/StringUtils.h"
#include "Platform/Core/Log.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <set>

namespace GameLogic {
namespace {

/// The text with `blank` for each emoji. `found` hears where in the result each blank begins.
std::string ReplaceEmoji(std::string_view escaped, std::string_view blank,
                         const std::function<void(int byteOffset, Rect uv)>& found = {}) {
    // Spelled-out emoji become characters first, so that one lookup serves both spellings.
    const std::string text = StringUtils::UnicodeRegexToString(escaped);
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const auto* emoji = EmojiManager::Instance().Match(std::string_view(text).substr(at));
        if (!emoji) {
            // Copies a single byte; a longer UTF-8 character passes through in several rounds.
            result += text[at++];
            continue;
        }
        // The offset is taken before the blank is added, and counts in the result: in "a" followed
        // by two emoji, with the three-byte `EmSpace`, the blanks begin at 1 and 4.
        if (found)
            found(static_cast<int>(result.size()), emoji->second);
        result += blank;
        at += emoji->first.size();
    }
    return result;
}

// Only the last two parts count: "Sprites/Item/IconM/Wrapped" is looked up as "Wrapped" in
// "IconM". A path with fewer than two parts gives null.
SpritePtr SpriteAt(std::string_view path) {
    const auto parts = Split(path, '/');
    return parts.size() < 2 ? nullptr : Sprites::Find(parts[parts.size() - 2], parts.back());
}

} // namespace

std::string EmojiManager::GetConvertedString(std::string_view codePoints) {
    std::string text;
    for (const std::string_view digits : Split(codePoints, '-')) {
        // Pads to the eight digits of the long escape, so "1f1e9" becomes "0001f1e9". An escape
        // that comes back unchanged was no code point. Empty digits need a test of their own, as
        // padding would turn them into eight zeros.
        const std::string escape = fmt::format("\\u{:0>8}", digits);
        const std::string character = StringUtils::UnicodeRegexToString(escape);
        if (digits.empty() || digits.size() > 8 || character == escape)
            throw Error("\"{}\" is no code point", digits);
        text += character;
    }
    return text;
}

void EmojiManager::ParseEmojiInfo(std::string_view info) {
    for (const std::string_view line : Split(info, '\n')) {
        if (line.size() < 2)
            return;
        try {
            const auto fields = SplitWords(line);
            if (fields.size() < 5)
                throw Error("five fields are needed");
            const auto pairAt = [&](int i) {
                return Vec2(ReadField<float>(fields[i]), ReadField<float>(fields[i + 1]));
            };
            // The list gives a corner and a size, the rectangle takes two corners: 0.5 0.25 0.125
            // 0.125 becomes (0.5, 0.25) to (0.625, 0.375).
            const Rect uv{pairAt(1), pairAt(1) + pairAt(3)};
            const std::string key = GetConvertedString(fields[0]);
            _emojiRects[key] = uv;
            // `Match` tries no prefix longer than this, so it must grow with every key that is
            // added.
            _longestKey = std::max(_longestKey, key.size());
        } catch (const Error& error) {
            Log::Error("The emoji list ends at \"{}\": {}", line, error.what());
            return;
        }
    }
}

const EmojiManager::Rects::value_type* EmojiManager::Match(std::string_view text) const {
    // Shortens the text from its end, so that an emoji of two code points wins over one that is
    // only its first half. The empty text is never looked up; a match therefore has at least one
    // byte, which keeps `ReplaceEmoji` moving forward.
    for (text = text.substr(0, _longestKey); !text.empty(); text.remove_suffix(1)) {
        if (const auto found = _emojiRects.find(text); found != _emojiRects.end())
            return &*found;
    }
    return nullptr;
}

void EmojiManager::OnFirstUse() {
    // Without the asset the table stays empty, and emoji pass through as ordinary text.
    ParseEmojiInfo(Assets::Read("EmojiInfo/info", ".txt").value_or(""));
}

void InlineImages::Describe(Fields& fields) {
    fields("size", _size)("offset", _offset);
}

void InlineImages::Show(std::string text, std::vector<Picture> pictures) {
    DestroyChildren();
    GetComponent<Text>()->SetText(std::move(text));
    // Otherwise pictures still waiting for the former text could be laid over the new one.
    _pendingLayout.Cancel();
    _pendingLayout = Timer::NextFrame(this, [this, pictures = std::move(pictures)] { Place(pictures); });
}

void InlineImages::DestroyChildren() {
    for (const Ref<Node>& child : GetNode().Children())
        child->Destroy();
}

void InlineImages::Place(const std::vector<Picture>& pictures) {
    const TextLayout& layout = GetComponent<Text>()->Layout();
    for (const Picture& picture : pictures) {
        // Offsets refer to the text given to `Show`, so they match only while that text is set.
        const auto blank = std::ranges::find(layout.characters, picture.byteOffset, &TextCharacter::byteOffset);
        if (blank == layout.characters.end())
            continue;
        const TextLine& line = layout.lines[layout.LineOf(static_cast<int>(blank - layout.characters.begin()))];
        const Ref<Node> node = picture.make(GetNode());
        node->SetSize(_size);
        node->SetLocalPosition(blank->cursor + CenterInBlank(*blank, line.height) + _offset);
    }
}

std::string ShowOffEmoji::GetPlaceHolderString(std::string_view text) {
    return ReplaceEmoji(text, "XX");
}

void ShowOffEmoji::SetText(std::string_view text) {
    std::vector<Picture> pictures;
    std::string blanked = ReplaceEmoji(text, EmojiManager::EmSpace, [&](int byteOffset, Rect uv) {
        // Runs a frame later, when the arguments of this callback are gone, so `uv` is captured by
        // value.
        const auto make = [uv](Node& parent) {
            const Ref<Node> node = Templates::Instantiate("EmojiInfo/RawImage", parent);
            node->GetComponent<RawImage>()->SetUvRect(uv);
            return node;
        };
        pictures.push_back({byteOffset, make});
    });
    Show(std::move(blanked), std::move(pictures));
}

Vec2 ShowOffEmoji::CenterInBlank(const TextCharacter& blank, float) const {
    // The picture is centred in a square as wide as the blank, whatever the line's height: a width
    // of 40 gives (20, -20), with y pointing up.
    return Vec2(blank.width, -blank.width) * 0.5f;
}

void TextEmbeddedImg::SetText(std::string_view text, const std::map<std::string, std::string>& sprites) {
    std::string blanked;
    std::vector<Picture> pictures;
    std::set<std::string> seen;
    while (!text.empty()) {
        const std::size_t close = text.starts_with('{') ? text.find('}') : text.npos;
        const auto entry = close == text.npos ? sprites.end() : sprites.find(std::string(text.substr(1, close - 1)));
        if (entry == sprites.end()) {
            // Passes on one byte and not the whole brace, so that in "{{bomb}" the second brace
            // still starts a name that is found.
            blanked += text.front();
            text.remove_prefix(1);
            continue;
        }
        const auto make = [sprite = SpriteAt(entry->second)](Node& parent) {
            const Ref<Node> node = Templates::Instantiate("EmbeddedImg/Image", parent);
            node->GetComponent<Image>()->SetSprite(sprite);
            return node;
        };
        // A repeated name still gets its spaces below, but no second picture.
        if (seen.insert(entry->first).second)
            pictures.push_back({static_cast<int>(blanked.size()), make});
        // A negative length would turn into a huge unsigned count.
        blanked.append(std::max(_imageCharLength, 0), ' ');
        text.remove_prefix(close + 1);
    }
    Show(std::move(blanked), std::move(pictures));
}

void TextEmbeddedImg::Describe(Fields& fields) {
    InlineImages::Describe(fields);
    fields("imageCharLength", _imageCharLength);
}

Vec2 TextEmbeddedImg::CenterInBlank(const TextCharacter& blank, float lineHeight) const {
    return Vec2(blank.width * _imageCharLength, -lineHeight) * 0.5f;
}

void TextEmbeddedImgSample::OnStart() {
    // With four spaces for each picture, the blanks begin at bytes 11 and 25 of the blanked text.
    GetComponent<TextEmbeddedImg>()->SetText(
        "Let's play {bomb} game, so {vertical} want me",
        {{"bomb", "Sprites/Item/IconM/Wrapped"}, {"vertical", "Sprites/Item/IconM/StripedHorizontal"}});
}

REGISTER_COMPONENT(ShowOffEmoji);
REGISTER_COMPONENT(TextEmbeddedImg);
REGISTER_COMPONENT(TextEmbeddedImgSample);

} // namespace GameLogic
