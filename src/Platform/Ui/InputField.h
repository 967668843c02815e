#pragma once

#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Text.h"

namespace Platform {

struct Keystroke;

/// Editable UTF-8 text. A tap gives it the focus; Enter, Escape or a tap elsewhere ends the editing. The text's node is
/// shifted within its parent to keep the caret in view, so give that parent a `RectMask`.
class InputField : public Component, public IPointerPressHandler, public IPointerClickHandler {
public:
    Platform::Event<const std::string&> onValueChanged;
    Platform::Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    /// Drops what could not be typed: broken UTF-8, control characters and whatever passes the limit.
    void SetText(std::string_view text);

    /// In code points; 0 for none.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    /// Fields: text, textComponent, placeholder (a node that shows while empty), characterLimit, multiline,
    /// onValueChanged, onEndEdit.
    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent&) override { ActivateInputField(); }

protected:
    void OnAwake() override;
    void OnDisable() override;

private:
    void Update() override;
    void Handle(const Keystroke& stroke);
    void Replace(std::size_t from, std::size_t to, std::string_view typed);
    void MoveCaret(std::size_t place);
    void Unfocus();
    void ShowCaret();

    std::string _text;
    Ref<Text> _textComponent;
    Ref<Node> _placeholder;
    int _characterLimit = 0;
    bool _multiline = false;

    std::u32string _characters;
    std::size_t _caret = 0;
    bool _allSelected = false;
    bool _focused = false;
    std::int64_t _pressedFrame = -1;
    double _caretMovedAt = 0;
    Vec2 _textHome{0};
    Ref<Graphic> _caretGraphic;
};

} // namespace Platform
