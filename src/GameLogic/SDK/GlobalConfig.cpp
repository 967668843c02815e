/*
 * Fetches two things from the game server: the list of countries, which is kept in the settings
 * store, and the time, which becomes an offset in `Utils`. The list outlives the run, so the
 * country test works from the last stored one until a new answer arrives.
 */
#include "GameLogic/SDK/GlobalConfig.h"

#include "GameBase/Utils.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/Http/HttpConstant.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Core/Timer.h"

namespace GameLogic {

void AppGlobalConfigManager::InitGlobalConfig() {
    if (_requested || !NetConstant::HasServer())
        return;
    // Set before the request goes out, so that a second call during the wait sends nothing. A
    // failure clears it, and the next call asks again; without a server it is never set.
    _requested = true;
    HttpRestful::PostProtobuf<S2C_HTTP_GlobalConfig>(
        this, HttpConstant::URL_GLOBAL_CONFIG, C2S_HTTP_GlobalConfig(),
        [](const S2C_HTTP_GlobalConfig* config) {
            if (!config)
                return;
            GameModule::Setting().SetString(Constant::Setting::WhiteCountryStr, config->qvcountrys());
            GameModule::Setting().SaveSoon();
        },
        [this](int code, const std::string& message) {
            _requested = false;
            Log::Error("Error : GetGlobalConfig filed! err->{}  msg->{}", code, message);
        });
}

std::string AppGlobalConfigManager::GetCurrentCountry() {
    return Utils::GetCurrentRegionName();
}

bool AppGlobalConfigManager::IsAllowReportToThinkingDataCountry() {
    // Both sides are lower-cased, so "US" is found in a list such as "us,ca".
    const std::string countries = ToLower(GameModule::Setting().GetString(Constant::Setting::WhiteCountryStr));
    return countries.empty() || countries.find(ToLower(GetCurrentCountry())) != countries.npos;
}

C2STimeSyncMgr::C2STimeSyncMgr() {
    constexpr float SyncSeconds = 60;
    Timer::Repeat(this, SyncSeconds, SyncSeconds, [this] {
        if (!NetworkManager::IsNetNotReachable())
            RequestServerCurrentTime();
    });
}

void C2STimeSyncMgr::RequestServerCurrentTime(std::function<void(int64_t)> onCompleted, std::function<void()> onFail) {
    HttpRestfulManager::RequestServerTime(
        this,
        [onCompleted](int64_t seconds) {
            // If the answer is 1005 when `GetTimestampSeconds` gives 1000, the offset becomes 5.
            // It is set before `onCompleted` runs, so the callback can already rely on it.
            Utils::SetServerSecondsOffset(seconds - Utils::GetTimestampSeconds());
            if (onCompleted)
                onCompleted(seconds);
        },
        [onFail](int code, const std::string& message) {
            Log::Error("The time sync failed: {} {}", code, message);
            if (onFail)
                onFail();
        });
}

} // namespace GameLogic
