#pragma once

#include "GameMain/DeploymentSettings.h"
#include "Platform/Host/Shell.h"

namespace GameLogic::AppStoreUtils {

/// Opens the game's page in the app store. False when the deployment names none, or it could not be opened.
inline bool OpenAppStore() {
    return !Deployment().storePageUrl.empty() && OpenUrl(Deployment().storePageUrl);
}

inline constexpr auto& JumpAppStore = OpenAppStore;

} // namespace GameLogic::AppStoreUtils
