#include "GameLogic/Utility/VersionDataHelp.h"

#include "GameBase/Utils.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"

namespace GameLogic::VersionDataHelp {
namespace {

constexpr const char* LastLaunchVersionKey = "LastLaunchVersion";

} // namespace

int String2VersionCode(std::string_view verStr) {
    return Utils::GetVersionCode(verStr);
}

int GetCurrentVersion() {
    return String2VersionCode(AppVersion());
}

int GetInitVersion() {
    KeyValueStore& settings = GameModule::Setting();
    if (!settings.Has(ActivateVersionKey)) {
        settings.SetString(ActivateVersionKey, AppVersion());
        settings.Save();
    }
    return String2VersionCode(settings.GetString(ActivateVersionKey));
}

int GetLastLaunchVersion(bool strict) {
    if (GameModule::Setting().Has(LastLaunchVersionKey))
        return String2VersionCode(GameModule::Setting().GetString(LastLaunchVersionKey));
    return strict ? 0 : GetInitVersion();
}

void SetLaunchVersion2Current() {
    GameModule::Setting().SetString(LastLaunchVersionKey, AppVersion());
}

bool IsUpgradeUser() {
    return GetInitVersion() != GetCurrentVersion();
}

} // namespace GameLogic::VersionDataHelp
