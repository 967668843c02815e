#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Task.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Text;
} // namespace Platform

namespace GameLogic {

/// Reveals its text widget's text letter by letter. The hidden rest is kept in the text, transparent, so that the
/// layout does not move. It counts characters, not bytes, and never cuts a tag of the text apart.
class Typewriter : public Component {
public:
    static constexpr float INTERVAL = 0.008f;

    void ShowText(const std::string& text, std::function<void()> endAction, bool animation = true,
                  float animInterval = INTERVAL);
    void ClearText();

    /// The first `shown` characters of `text`, and the rest made transparent.
    static std::string Revealed(std::string_view text, int shown);
    /// Characters outside tags.
    static int VisibleLength(std::string_view text);

    /// Fields: textComponent.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    Task<> Reveal(std::string text, std::function<void()> endAction);

    Ref<Platform::Text> _textComponent;
    float _waitForSeconds = INTERVAL;
    Coroutine _reveal;
};

} // namespace GameLogic
