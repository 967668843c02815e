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

private:
    static std::string Translate(std::string_view key);
    static std::string Format(std::string_view pattern, const std::vector<FormatArgument>& arguments, bool warn);
};

} // namespace GameLogic
