/*
 * Puts a language into effect in the texts and tables and stores it as the player's choice, with
 * the device's language as the fallback.
 */
#include "GameLogic/Localization/LanguageSetting.h"

#include "GameProto/Config/TableMgr.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {
namespace {

constexpr std::string_view LanguageKey = "Setting.Language";

}

void LanguageSetting::ApplyStored() {
    if (!Localization::SetLanguage(Preferences().GetString(LanguageKey)))
        Localization::SetLanguage(Localization::DeviceLanguage());
}

bool LanguageSetting::Choose(std::string_view language) {
    // Refusing first keeps an unknown language out of both the tables and the preferences.
    if (!Localization::SetLanguage(language))
        return false;
    if (TableMgr::IsInit())
        TableMgr::SwitchLanguages(language);
    Preferences().SetString(LanguageKey, language);
    Preferences().SaveSoon();
    return true;
}

} // namespace GameLogic
