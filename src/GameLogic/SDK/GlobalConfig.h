#pragma once

#include "GameBase/Singleton.h"

#include <functional>

namespace GameLogic {

/// What the game server says to every installation, asked for once a run.
class AppGlobalConfigManager : public Singleton<AppGlobalConfigManager> {
public:
    void InitGlobalConfig();

    /// Two upper-case letters; "US" when the device names no region.
    static std::string GetCurrentCountry();

    /// True when the server's list of countries is empty or holds the device's.
    static bool IsAllowReportToThinkingDataCountry();

private:
    bool _requested = false;
};

/// Keeps the offset of the server's clock fresh: on request, and from its first use on once a minute.
class C2STimeSyncMgr : public Singleton<C2STimeSyncMgr> {
public:
    C2STimeSyncMgr();

    /// Asks the game server for its time and keeps the offset. Either callback may be empty. `onCompleted` gets the
    /// server's Unix seconds.
    void RequestServerCurrentTime(std::function<void(int64_t)> onCompleted = {}, std::function<void()> onFail = {});
    /// The same request, by the name that the screens know it by.
    void RequestServerTime(std::function<void(int64_t)> onCompleted = {}, std::function<void()> onFail = {}) {
        RequestServerCurrentTime(std::move(onCompleted), std::move(onFail));
    }
};

} // namespace GameLogic
