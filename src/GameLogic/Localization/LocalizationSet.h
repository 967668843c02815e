#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Text/CompositeFormat.h"

namespace GameLogic {

/// Translates the label on its node, and turns keys and arguments into display texts for the whole game.
class LocalizationSet : public Component {
public:
    /// The key's text with `{0}`, `{1}` ... filled in. A text that does not format is logged and returned as it is.
    template <class... Args>
    static std::string FormatStringByKey(std::string_view key, const Args&... args) {
        return Format(Translate(key), {args...}, true);
    }

    template <class... Args>
    static std::string FormatStringByKeyNoWarning(std::string_view key, const Args&... args) {
        return Format(Translate(key), {args...}, false);
    }

    /// Formats `pattern` itself, without any lookup.
    template <class... Args>
    static std::string FormatString(std::string_view pattern, const Args&... args) {
        return Format(pattern, {args...}, true);
    }

    /// Shows the key's translation; runs by itself on start and whenever it is enabled. Without a key, the term is the
    /// last text that someone else gave the label.
    void SetText();
    void RefreshText() { SetText(); }

    /// Fields: languageKey.
    void Describe(Fields& fields) override;

private:
    void OnEnable() override { SetText(); }
    void OnStart() override { SetText(); }

    static std::string Translate(std::string_view key);
    static std::string Format(std::string_view pattern, const std::vector<FormatArgument>& arguments, bool warn);

    std::string _languageKey;
    std::string _term;
    std::string _written;
};

} // namespace GameLogic
