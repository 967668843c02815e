#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Timer.h"
#include "Platform/Services/AdMediation.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace GameLogic {

using Platform::AdType; // The wire messages have an enumerator of that name.

/// What the one who asked for a full-screen ad wants to hear. Each may be empty, runs at most once, and ends with
/// the owner.
struct AdCallbacks {
    Owner owner;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;
    std::function<void()> onFailed;
};

/// What the screens show around an ad: a wait while it loads, and a toast when none is ready. The screen framework
/// registers it (`Data/Wiring.h`).
struct AdScreens {
    std::function<void(float seconds)> showLoading;
    std::function<void()> closeLoading;
    std::function<void(std::string_view textKey)> toast;
};

/// Keeps the mediation's ads loaded, spaces them out, and records their life. The game goes through AdManager.
class AdPlatform : public Object {
public:
    /// Starts the mediation; `onInitFinish` runs once it is up.
    void Init(std::function<void()> onInitFinish, bool openMediaDebug);

    /// Unless it is ready. A failed load is repeated after 2, 4, 8, 16, 32 and then every 64 seconds.
    void Load(AdType type);
    bool IsReady(AdType type) const;

    /// Fails within a second of the last try, and with a toast when no ad is ready.
    void ShowRewardedAd(const std::string& placementName, AdCallbacks callbacks);
    /// Fails within the remote interval of the last try of either kind, and when no ad is ready.
    void ShowInterstitialAd(const std::string& placementName, AdCallbacks callbacks);

    void ShowBannerAd();
    void HideBanner();
    void LaunchTestPage();

    /// How many rewarded ads this device has displayed.
    static int UserAdShownCount();
    static void SetScreens(AdScreens screens);

private:
    struct Unit {
        int retryAttempt = 0;
        Timer retry;
        /// The device's clock in milliseconds; a try counts even when no ad was ready.
        std::optional<int64_t> lastTry;
        AdCallbacks callbacks;

        bool WasTriedWithin(int64_t milliseconds) const;
    };

    Unit& UnitOf(AdType type) { return type == AdType::Reward ? _rewarded : _interstitial; }
    bool TryShow(AdType type, const std::string& placementName, const AdCallbacks& callbacks);
    void OnAdEvent(const AdEvent& event);
    void OnShowEnded(AdType type, std::function<void()>& callback);

    Unit _rewarded;
    Unit _interstitial;
    std::string _currentShowingPlacementId;
};

} // namespace GameLogic
