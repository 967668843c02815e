/*
 * Types a text into its widget by writing the whole string again at each step, with the part not
 * yet reached wrapped in a transparent colour. ShowText stops a running reveal and starts the
 * Reveal coroutine, or sets the text at once when no animation is asked for. Reveal takes its
 * number of steps from VisibleLength and the string for each step from Revealed; both walk the
 * text through PieceAt, so their counts agree.
 */
#include "GameLogic/Plot/TalkV2/Typewriter.h"

#include "Platform/Ui/Text.h"

namespace GameLogic {

void Typewriter::Describe(Fields& fields) {
    fields("textComponent", _textComponent);
}

void Typewriter::OnAwake() {
    if (!_textComponent)
        _textComponent = GetComponent<Text>();
}

namespace {

/// The length in bytes of the piece of `text` at `at`: a whole tag, or one code point.
size_t PieceAt(std::string_view text, size_t at, bool& isTag) {
    isTag = false;
    // An opening bracket with no closing one after it falls through and counts as an ordinary
    // character.
    if (text[at] == '<') {
        const size_t close = text.find('>', at);
        if (close != std::string_view::npos) {
            isTag = true;
            return close + 1 - at;
        }
    }
    size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte é is one piece of
    // length 2.
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

} // namespace

int Typewriter::VisibleLength(std::string_view text) {
    int count = 0;
    for (size_t at = 0; at < text.size();) {
        bool isTag = false;
        at += PieceAt(text, at, isTag);
        count += isTag ? 0 : 1;
    }
    return count;
}

std::string Typewriter::Revealed(std::string_view text, int shown) {
    size_t at = 0;
    for (int count = 0; at < text.size();) {
        bool isTag = false;
        const size_t length = PieceAt(text, at, isTag);
        // Tags do not stop the walk. With "ab", a bold tag and "c", showing 2 splits just before
        // the c, and the tag belongs to the shown part.
        if (!isTag && count == shown)
            break;
        count += isTag ? 0 : 1;
        at += length;
    }
    // Colours in the hidden rest would show through; the other tags stay, as they shape the layout.
    std::string rest;
    for (size_t piece = at; piece < text.size();) {
        bool isTag = false;
        const size_t length = PieceAt(text, piece, isTag);
        const std::string_view part = text.substr(piece, length);
        if (!isTag || !(part.starts_with("<color") || part.starts_with("</color")))
            rest += part;
        piece += length;
    }
    return fmt::format("{}<color=#00000000>{}</color>", text.substr(0, at), rest);
}

void Typewriter::ShowText(const std::string& text, std::function<void()> endAction, bool animation,
                          float animInterval) {
    if (!_textComponent)
        _textComponent = GetComponent<Text>();
    if (!_textComponent)
        return;
    if (animInterval != INTERVAL)
        _waitForSeconds = animInterval;
    // Two reveals at once would both write to the widget, so the old one stops before either path
    // below.
    _reveal.Stop();
    if (!animation) {
        _textComponent->SetText(text);
        if (endAction)
            endAction();
        return;
    }
    _textComponent->SetText("");
    _reveal = Coroutine::Start(this, Reveal(text, std::move(endAction)));
}

Task<> Typewriter::Reveal(std::string text, std::function<void()> endAction) {
    co_await Delay(_waitForSeconds);
    const int length = VisibleLength(text);
    // Runs at least once, so an empty text also reaches endAction. A text of three characters
    // takes four waits: one before the first and one after each.
    for (int shown = 1;; ++shown) {
        _textComponent->SetText(Revealed(text, std::min(shown, length)));
        co_await Delay(_waitForSeconds);
        if (shown >= length)
            break;
    }
    if (endAction)
        endAction();
}

void Typewriter::ClearText() {
    if (_textComponent)
        _textComponent->SetText("");
}

REGISTER_COMPONENT(Typewriter);

} // namespace GameLogic
