/*
 * Compares the running version with two that are stored in the preferences, the first installed
 * and that of the last recorded launch.
 */
#include "GameLogic/Utility/VersionDataHelp.h"

#include "GameBase/Utils.h"
#include "GameMain/Constant.h"
#include "Platform/Storage/KeyValueStore.h"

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
    KeyValueStore& device = Preferences();
    // The first call fixes the value for good, so it belongs in the first run: if it first
    // happened after an update, the updated version would be recorded as the installed one.
    if (!device.Has(ActivateVersionKey)) {
        device.SetString(ActivateVersionKey, AppVersion());
        device.Save();
    }
    return String2VersionCode(device.GetString(ActivateVersionKey));
}

int GetLastLaunchVersion(bool strict) {
    if (Preferences().Has(LastLaunchVersionKey))
        return String2VersionCode(Preferences().GetString(LastLaunchVersionKey));
    return strict ? 0 : GetInitVersion();
}

void SetLaunchVersion2Current() {
    Preferences().SetString(LastLaunchVersionKey, AppVersion());
}

bool IsUpgradeUser() {
    // Stays true on each launch after an update, not just the first, and a lower version counts
    // too.
    return GetInitVersion() != GetCurrentVersion();
}

} // namespace GameLogic::VersionDataHelp
