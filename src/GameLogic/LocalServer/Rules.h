#pragma once

// What every source file of the rules needs. Not for use outside the local server.

#include "GameBase/Utils.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/LocalServer/LocalStorageHelp.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/LocalServer/ResponseUtils.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Log.h"

namespace LocalStorage {

using LocalStorageHelp::ConvertNetReward;

inline constexpr int64_t SecondsPerDay = TimeUtils::SecondsPerDay;

inline int64_t Now() {
    return Utils::GetServerSeconds();
}

inline const Tables& Config() {
    return TableMgr::Table();
}

} // namespace LocalStorage
