#pragma once

#include "GameLogic/Localization/LocalizationSet.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// For a label with markup. One kind of text draws both, so there is nothing to add.
class LocalizationRichText : public LocalizationSet {};

/// Gives the label on its node a key's text with one number in it, when it starts.
class FormatLocalization : public Component {
public:
    void SetText();

    /// Fields: languageKey, param.
    void Describe(Fields& fields) override;

private:
    void OnStart() override { SetText(); }

    std::string _languageKey;
    int _param = 0;
};

/// A fixed caption: it shows its key's translation whatever text it is given.
class LocalizationText : public Text {
public:
    const std::string& GetText() const override;

    /// Fields: keyString, isOpenLocalize (off: a plain text), and those of `Text`.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;

    std::string _keyString;
    bool _isOpenLocalize = true;
    mutable std::string _translation;
};

} // namespace GameLogic
