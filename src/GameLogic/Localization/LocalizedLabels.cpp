/*
 * Two kinds of label that take their text from a key. One writes a formatted text to the label
 * beside it and keeps it until SetText runs again; the other translates whenever its text is asked
 * for, and so follows a change of language.
 */
#include "GameLogic/Localization/LocalizedLabels.h"

#include "Platform/Text/Localization.h"

namespace GameLogic {

void FormatLocalization::SetText() {
    if (const auto label = GetComponent<Text>())
        label->SetText(LocalizationSet::FormatStringByKey(_languageKey, _param));
}

void FormatLocalization::Describe(Fields& fields) {
    fields("languageKey", _languageKey)("param", _param);
}

const std::string& LocalizationText::GetText() const {
    if (!_isOpenLocalize || _keyString.empty())
        return Text::GetText();
    // The caller gets a reference, so the text lives in a member, and the next call overwrites it.
    return _translation = LocalizationSet::FormatStringByKey(_keyString);
}

void LocalizationText::Describe(Fields& fields) {
    Text::Describe(fields);
    fields("keyString", _keyString)("isOpenLocalize", _isOpenLocalize);
}

void LocalizationText::OnAwake() {
    Text::OnAwake();
    // Meshes are kept until they are marked, so the old language would otherwise stay on the screen.
    Localization::LanguageChanged().Connect(this, [this] { SetTextDirty(); });
}

REGISTER_COMPONENT(LocalizationRichText);
REGISTER_COMPONENT(FormatLocalization);
REGISTER_COMPONENT(LocalizationText);

} // namespace GameLogic
