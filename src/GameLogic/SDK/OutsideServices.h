#pragma once

#include "GameBase/MainThreadDispatcher.h"
#include "Platform/Services/AdMediation.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/Consent.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/Vibrator.h"

#include <memory>

namespace GameLogic {

/// The run's providers of analytics, remote values, consent and ads; docs/SERVICES.md describes them. Only the recorder
/// and the managers around it call them.
struct OutsideServices {
    /// Those that the deployment settings choose. A host or a test may replace one before it is first used.
    static OutsideServices& Get();

    OutsideServices();

    std::unique_ptr<EventAnalytics> eventAnalytics;
    std::unique_ptr<AppAnalytics> appAnalytics;
    std::unique_ptr<Attribution> attribution;
    std::unique_ptr<RemoteConfig> remoteConfig;
    std::unique_ptr<Consent> consent;
    std::unique_ptr<AdMediation> ads;
    /// None on a desktop. Start-up hands it to the vibration manager.
    std::unique_ptr<Vibrator> vibrator;
};

#ifdef NDEBUG
inline constexpr bool IsDebugBuild = false;
#else
inline constexpr bool IsDebugBuild = true;
#endif

/// Makes a callback that a provider may call on any thread: `handler` gets copies of the arguments on the main thread,
/// a frame later and in the order of the calls.
template <class Handler>
auto OnMainThread(Owner owner, Handler handler) {
    MainThreadDispatcher::Init();
    return [owner, handler](auto... args) {
        MainThreadDispatcher::Enqueue([handler, args...] { handler(args...); }, 1, owner);
    };
}

} // namespace GameLogic
