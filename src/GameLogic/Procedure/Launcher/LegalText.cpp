#include "GameLogic/Framework/Widgets/HyperlinkText.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Procedure/Launcher/UIGameBackground.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {
namespace {

/// Fills the hyperlink text on its node with the terms of use and the privacy policy. Each is a link only if the
/// deployment gives its address. With a key they are {0} and {1} of that sentence; without one, the links stand alone.
class LegalText final : public Component {
public:
    void Describe(Fields& fields) override { fields("key", _key); }

private:
    void OnAwake() override {
        GetComponent<NewHyperlinkText>()->onHyperlinkClick.Connect(this, &UIGameBackground::OpenLegalLink);
        Localization::LanguageChanged().Connect(this, &LegalText::Refresh);
        Refresh();
    }

    void Refresh() {
        const std::string terms = Mention("launch_terms", "EULA", Deployment().termsUrl);
        const std::string privacy = Mention("launch_privacy", "YSZC", Deployment().privacyUrl);
        GetComponent<Text>()->SetText(_key.empty() ? std::string(Trim(terms + "        " + privacy))
                                                   : LocalizationSet::FormatStringByKey(_key, terms, privacy));
    }

    std::string Mention(std::string_view nameKey, std::string_view link, const std::string& address) const {
        const std::string name = Localization::Translate(nameKey);
        if (!address.empty())
            return fmt::format("<href={}>{}</href>", link, name);
        return _key.empty() ? "" : name;
    }

    std::string _key;
};

REGISTER_COMPONENT(LegalText);

} // namespace
} // namespace GameLogic
