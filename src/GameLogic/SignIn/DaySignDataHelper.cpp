/*
 * Reads from the cached sign-in info whether a reward waits, and keeps the time of the dialog's
 * last opening under a key that holds the player's id, so that players on one device do not share
 * it.
 */
#include "GameLogic/SignIn/DaySignDataHelper.h"

#include "GameMain/GameModule.h"
#include "GameMain/SettingComponentExtend.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::DaySignDataHelper {

bool IsNeedShowRedPoint() {
    const auto info = GameData::Instance().GetDaySignInfo();
    return info &&
           std::ranges::any_of(info->signreward(), [](const auto& day) { return day.value().state() == WaitSigned; });
}

bool IsNeedAutoOpen() {
    return IsNeedShowRedPoint();
}

std::string GetSaveKey() {
    return fmt::format("AUTO_OPEN_SIGN_{}", GameData::Instance().GetPlayerId());
}

void SaveOpenUIDaySignTime(int64_t timeStamp) {
    SettingComponentExtend::SetLong(GameModule::Setting(), GetSaveKey(), timeStamp);
}

} // namespace GameLogic::DaySignDataHelper
