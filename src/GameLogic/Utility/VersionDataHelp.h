#pragma once

#include "GameBase/Namespaces.h"

#include <string_view>

/// The game's versions on this device, as codes: the digits without the dots, so "1.2.3" is 123.
namespace GameLogic::VersionDataHelp {

/// The preference that holds the version first installed. It is absent until the first run has been recorded.
inline constexpr const char* ActivateVersionKey = "ActivateVersion";

int String2VersionCode(std::string_view verStr);
int GetCurrentVersion();
/// The version first installed; records the running one when none is known.
int GetInitVersion();
/// The version of the last launch that handled an upgrade. Before any, 0 when `strict`, else the first installed.
int GetLastLaunchVersion(bool strict);
/// The caller saves the preferences.
void SetLaunchVersion2Current();
bool IsUpgradeUser();

} // namespace GameLogic::VersionDataHelp
