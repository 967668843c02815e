/*
 * Finds the term that a label stands for, shows its translation, and fills arguments into texts
 * for other callers. The term and the last written text outlive each run of SetText, which makes
 * it repeatable.
 */
#include "GameLogic/Localization/LocalizationSet.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void LocalizationSet::SetText() {
    const Ref<Text> label = GetComponent<Text>();
    if (!label)
        return;
    const bool hasKey = !Trim(_languageKey).empty();
    if (hasKey)
        _term = _languageKey;
    else if (!label->Key().empty())
        _term = label->Key();
    else if (label->GetText() != _written)
        _term = label->GetText();

    // A label's own words need not be a key, and are not to be reported as a missing one.
    const std::string translation = hasKey || Localization::Has(_term) ? Translate(_term) : _term;
    // Remembering the output lets the next run tell it from a text set by others. Without this,
    // the translation would itself become the term, and after a change of language the key would
    // be lost.
    _written = Trim(translation).empty() ? _term : translation;
    label->SetText(_written);
}

void LocalizationSet::Describe(Fields& fields) {
    fields("languageKey", _languageKey);
}

std::string LocalizationSet::Translate(std::string_view key) {
    return Localization::Translate(key);
}

std::string LocalizationSet::Format(std::string_view pattern, const std::vector<FormatArgument>& arguments, bool warn) {
    if (auto text = CompositeFormat(pattern, arguments))
        return *std::move(text);
    if (warn)
        Log::Error("多语言错误:{}", pattern);
    return std::string(pattern);
}

REGISTER_COMPONENT(LocalizationSet);

} // namespace GameLogic
