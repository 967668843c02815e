/*
 * Edits one text in two forms: `_characters` holds code points, so that places in it are whole
 * characters, and `_text` holds the same as UTF-8 for the outside. Each frame the focused field
 * turns keystrokes into calls of `Replace` or `MoveCaret` and then places the caret. Every change
 * of the text goes through `Replace`, which filters, limits, displays and reports it. At most one
 * field has the focus, and `OnAwake` must have made the caret before a field gets it.
 */
#include "Platform/Ui/InputField.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Input.h"
#include "Platform/Host/Shell.h"
#include "Platform/Ui/Image.h"

#include <utf8.h>

namespace Platform {
namespace {

constexpr float CaretWidth = 4;
constexpr double BlinkPeriod = 1;
constexpr float SelectionAlpha = 0.25f;

// Still refers to the last field after that lost the focus; deactivating it again does nothing.
PerRun<Ref<InputField>> focusedField;

std::u32string Typable(std::string_view text, bool multiline) {
    std::string valid;
    // `utf8to32` throws on broken input, so broken sequences first become zero characters, which
    // the filter below drops with the other control characters. "a\r\nb" ends as "a\nb" in a
    // multiline field and as "ab" in any other.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), U'\0');
    std::u32string characters = utf8::utf8to32(valid);
    std::erase_if(characters, [&](char32_t c) { return (c < U' ' || c == U'\x7f') && !(multiline && c == U'\n'); });
    return characters;
}

} // namespace

void InputField::SetText(std::string_view text) {
    Replace(0, _characters.size(), text);
}

void InputField::ActivateInputField() {
    if (_focused || !IsActiveAndEnabled())
        return;
    // Must come before `SetWantsText(true)`, because the other field turns text input off as it
    // loses the focus.
    if (*focusedField)
        (*focusedField)->DeactivateInputField();
    *focusedField = this;
    _focused = true;
    // Keeps `Update` from taking the press that gave the focus for a tap elsewhere.
    _pressedFrame = Time::Frame();
    Input::SetWantsText(true);
    MoveCaret(_characters.size());
}

void InputField::DeactivateInputField() {
    if (!_focused)
        return;
    // The focus goes first and the handler gets a copy, so it may activate the field again or set
    // its text.
    Unfocus();
    onEndEdit(std::string(_text));
}

void InputField::Unfocus() {
    _focused = _allSelected = false;
    Input::SetWantsText(false);
    _caretGraphic->SetAlpha(0);
    _textComponent->GetNode().SetAnchoredPosition(_textHome);
}

void InputField::Describe(Fields& fields) {
    fields("text", _text)("textComponent", _textComponent)("placeholder", _placeholder);
    fields("characterLimit", _characterLimit)("multiline", _multiline);
    fields("onValueChanged", onValueChanged)("onEndEdit", onEndEdit);
}

void InputField::OnPointerDown(const PointerEvent& event) {
    ActivateInputField();
    // Set here too, because activation returns early on a focused field, and a tap on that would
    // otherwise end its editing. The caret moves last, as activation puts it at the end.
    _pressedFrame = Time::Frame();
    MoveCaret(_textComponent->Layout().CaretAt(event.PositionIn(_textComponent->GetNode())));
}

void InputField::OnAwake() {
    Node& textNode = _textComponent->GetNode();
    _textHome = textNode.AnchoredPosition();
    _textComponent->SetRichText(false);
    _textComponent->SetWrap(_multiline);

    // A copy of a field that was already awake brings its caret along, which is used again instead
    // of adding a second one.
    const Ref<Node> cloned = textNode.Find("Caret");
    const Ref<Node> caret = cloned ? cloned : Node::Create("Caret", textNode);
    // The top left corner, which is the point `ShowCaret` positions.
    caret->SetPivot({0, 1});
    _caretGraphic = caret->GetOrAddComponent<Image>();
    _caretGraphic->SetColor(_textComponent->Color().WithAlpha(0));
    _caretGraphic->SetRaycastTarget(false);
    SetText(std::string(_text));
}

void InputField::OnDisable() {
    // Without this check, disabling an idle field would turn text input off for the focused one.
    // `onEndEdit` is not raised.
    if (_focused)
        Unfocus();
}

void InputField::Update() {
    if (_focused && Input::PointerPressed() && _pressedFrame != Time::Frame())
        DeactivateInputField();
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Asked for each stroke, since Enter or Escape may end the editing and the strokes after
        // it must not count.
        if (_focused)
            Handle(stroke);
    }
    if (_focused)
        ShowCaret();
}

void InputField::Handle(const Keystroke& stroke) {
    const std::size_t end = _characters.size();
    // The range that typing replaces, empty at the caret unless all is selected. In five
    // characters with the caret at 2, Backspace erases 1 to 2 and Delete 2 to 3. With all
    // selected, `before` is 0 and `after` is 5, so both erase everything and the arrows go to the
    // ends.
    const std::size_t from = _allSelected ? 0 : _caret, to = _allSelected ? end : _caret;
    const std::size_t before = from > 0 ? from - 1 : 0, after = std::min(to + 1, end);
    switch (stroke.key) {
    case Key::None:
        return Replace(from, to, stroke.text);
    case Key::Paste:
        return Replace(from, to, Clipboard::Text());
    case Key::Backspace:
        return Replace(before, to, "");
    case Key::Delete:
        return Replace(from, after, "");
    case Key::Left:
        return MoveCaret(before);
    case Key::Right:
        return MoveCaret(after);
    case Key::Home:
        return MoveCaret(0);
    case Key::End:
        return MoveCaret(end);
    case Key::SelectAll:
        _allSelected = end > 0;
        return;
    case Key::Copy:
    case Key::Cut:
        if (!_allSelected)
            return;
        Clipboard::SetText(_text);
        if (stroke.key == Key::Cut)
            SetText("");
        return;
    case Key::Enter:
        return _multiline ? Replace(from, to, "\n") : DeactivateInputField();
    case Key::Escape:
        return DeactivateInputField();
    }
}

void InputField::Replace(std::size_t from, std::size_t to, std::string_view typed) {
    std::u32string added = Typable(typed, _multiline);
    // Erased before the limit is applied, so that replaced characters make room. With a limit of 5
    // and 4 characters left, only the first of three typed ones goes in. The inner `min` keeps the
    // unsigned difference from wrapping when the text is already longer than a lowered limit.
    _characters.erase(from, to - from);
    if (const auto limit = static_cast<std::size_t>(_characterLimit); _characterLimit > 0)
        added.resize(std::min(added.size(), limit - std::min(limit, _characters.size())));
    _characters.insert(from, added);
    MoveCaret(from + added.size());

    const std::string text = utf8::utf32to8(_characters);
    _textComponent->SetText(text);
    if (_placeholder)
        _placeholder->SetActive(text.empty());
    // Raised last and only for a real change, when caret, display and placeholder already agree,
    // so a handler may call `SetText`.
    if (std::exchange(_text, text) != text)
        onValueChanged(text);
}

void InputField::MoveCaret(std::size_t place) {
    _caret = std::min(place, _characters.size());
    _allSelected = false;
    // Starts the blinking afresh, so a caret that moves stays visible.
    _caretMovedAt = Time::RealNow();
}

void InputField::ShowCaret() {
    const TextLayout& layout = _textComponent->Layout();
    const int place = static_cast<int>(_caret);
    const Vec2 top = layout.CaretPosition(place), size{CaretWidth, layout.lines[layout.LineOf(place)].height};
    Node& caret = _caretGraphic->GetNode();
    if (_allSelected) {
        // The caret's graphic doubles as the highlight over the whole text, starting at the
        // leftmost line.
        caret.SetSize(layout.size);
        caret.SetLocalPosition({std::ranges::min(layout.lines, {}, &TextLine::left).left, layout.lines.front().top});
        _caretGraphic->SetAlpha(SelectionAlpha);
    } else {
        caret.SetSize(size);
        caret.SetLocalPosition(top);
        _caretGraphic->SetAlpha(std::fmod(Time::RealNow() - _caretMovedAt, BlinkPeriod) < BlinkPeriod / 2);
    }

    // The least change of the shift that brings the caret into the rectangle where the text is at home.
    Node& textNode = _textComponent->GetNode();
    const Rect box = textNode.LocalRect();
    const int axis = _multiline;
    const Rect caretRect{{top.x, top.y - size.y}, {top.x + size.x, top.y}};
    // A text that fits goes home; a longer one keeps its shift while the caret is in view. In a
    // box from 0 to 100, a caret from 130 to 134 shifts the text by -34. Going back to 50 leaves
    // that, and going back to 10 makes it -10.
    Vec2 shift = layout.size[axis] + CaretWidth > box.Size()[axis] ? textNode.AnchoredPosition() - _textHome : Vec2(0);
    shift[axis] =
        std::max(std::min(shift[axis], box.max[axis] - caretRect.max[axis]), box.min[axis] - caretRect.min[axis]);
    textNode.SetAnchoredPosition(_textHome + shift);
}

REGISTER_COMPONENT(InputField);

} // namespace Platform
