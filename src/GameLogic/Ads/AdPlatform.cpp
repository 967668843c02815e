/*
 * Drives the ad mediation and turns its events into records, reloads and the caller's callbacks.
 * `Init` has to come first, as it registers the listener through which those events arrive.
 * `TryShow` keeps the callbacks in the unit of the ad's type and remembers the placement;
 * `OnAdEvent` later works from both until a failed display or a closed ad ends the show. Each unit
 * also holds the time of its last try, which spaces out requests, and its pending reload.
 */
#include "GameLogic/Ads/AdPlatform.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/UserArpManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/Error.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic {
namespace {

PerRun<AdScreens> screens;

const AdScreens& Screens() {
    // The screens are handed in through `SetScreens`, so the wiring has to be done before they are
    // read.
    Wiring::EnsureWired();
    return *screens;
}

using namespace VemtRecordConst;

constexpr const char* AdShownCountKey = "kAdShownCount";
constexpr int64_t RewardedRepeatMilliseconds = 1000;
constexpr int MaxRetryExponent = 6;

AdMediation& Mediation() {
    return *OutsideServices::Get().ads;
}

// Deferred, so that the caller's failure callback does not run inside its own request to show an
// ad.
void FailNextFrame(const AdCallbacks& callbacks) {
    MainThreadDispatcher::Enqueue(callbacks.onFailed, 1, callbacks.owner);
}

/// Takes the callback before it runs, as it may ask for the next ad.
void RunOnce(Owner owner, std::function<void()>& callback) {
    // Emptying it first also means that a repeated event finds nothing to run. `owner` is a copy
    // because the callback may start another ad, which replaces the unit's callbacks.
    if (const auto taken = std::exchange(callback, {}); taken && owner.IsAlive())
        Guarded(owner, taken);
}

namespace AdEventRecorder {

// Meant for the two full-screen types. `OnAdEvent` deals with banners before it reaches a record
// that needs this.
const std::string& UnitId(AdType type) {
    return type == AdType::Reward ? Deployment().rewardedAdUnit : Deployment().interstitialAdUnit;
}

Properties Showing(AdType type, const std::string& placement) {
    return {{AD_UNIT_ID, UnitId(type)}, {AD_SCENE_NAME, placement}, {AD_TYPE, EnumName(type)}};
}

// Sent before it is known whether an ad is ready, so it counts requests, not ads seen. Requests
// refused for coming too soon are not counted.
void RecordShouldShow(AdType type, const std::string& placement) {
    VemtRecord::Record(AD_SHOULD_SHOW, Showing(type, placement), false, true);
}

void RecordShown(AdType type, const std::string& placement) {
    VemtRecord::RecordToAttribution(FB_AD_SHOWN, Showing(type, placement));
}

void RecordStep(std::string_view event, AdType type, const std::string& placement) {
    VemtRecord::RecordToAppAnalytics(event, {{AD_UNIT_ID, UnitId(type)}, {AD_SCENE_NAME, placement}});
}

void RecordAdImpressionRevenue(const AdEvent& ad, const std::string& placement) {
    const auto impression = [&](double value) -> Properties {
        return {{"ad_source", ad.network},
                {"ad_unit_name", UnitId(ad.type)},
                {"ad_format", ad.format},
                {"value", value},
                {"currency", "USD"}};
    };
    UserArpManager::RecordArp(UserArpManager::ArpType::AD, ad.revenue);

    Properties asReported = impression(ad.revenue);
    asReported.emplace_back(AD_SCENE_NAME, placement);
    VemtRecord::Record("ad_impression", asReported, false, true);

    // App analytics gets no negative revenue: a reported -1 is logged there as 0, while the
    // records above keep -1.
    Properties asEarned = impression(std::max(ad.revenue, 0.0));
    asEarned.insert(asEarned.begin(), Property(AD_PLAT, Mediation().Name()));
    VemtRecord::LogToAppAnalytics("ad_impression", asEarned);
    VemtRecord::LogToAppAnalytics("Ad_Impression_Revenue", asEarned);
}

// The scene name is fixed, as a banner is shown without a placement.
void RecordBannerRevenue(double revenue) {
    VemtRecord::Record("ad_impression_banner", {{AD_SCENE_NAME, "game_level"}, {"revenue", revenue}}, false, true);
}

} // namespace AdEventRecorder
} // namespace

bool AdPlatform::Unit::WasTriedWithin(int64_t milliseconds) const {
    if (!lastTry)
        return false;
    // A clock that was set back must not lock ads out until it has caught up.
    const int64_t elapsed = TimeUtils::GetTimeStamp(false) - *lastTry;
    // The limit itself is outside: with 1000, a try 999 ms ago counts and one 1000 ms ago does
    // not. A last try at 10000 read at 9000 gives -1000, which does not count either.
    return elapsed >= 0 && elapsed < milliseconds;
}

void AdPlatform::Init(std::function<void()> onInitFinish, bool openMediaDebug) {
    // The banner is created and the first ads are requested once the mediation reports that it has
    // started.
    const auto onStarted = [this, onInitFinish, openMediaDebug] {
        Mediation().CreateBanner();
        if (onInitFinish)
            onInitFinish();
        if (openMediaDebug)
            LaunchTestPage();
    };
    // Both callbacks are brought to the main thread, since they touch the units, the screens and
    // the game's own callbacks.
    Mediation().Start({.sdkKey = Deployment().adSdkKey,
                       .bannerUnit = Deployment().bannerAdUnit,
                       .interstitialUnit = Deployment().interstitialAdUnit,
                       .rewardedUnit = Deployment().rewardedAdUnit,
                       .verbose = IsDebugBuild,
                       .started = OnMainThread(this, onStarted),
                       .listener = OnMainThread(this, [this](const AdEvent& event) { OnAdEvent(event); })});
}

void AdPlatform::Load(AdType type) {
    if (!IsReady(type))
        Mediation().Load(type);
}

bool AdPlatform::IsReady(AdType type) const {
    return Mediation().IsReady(type);
}

void AdPlatform::ShowRewardedAd(const std::string& placementName, AdCallbacks callbacks) {
    // A quick second tap fails without the toast. The toast is for a request that was really tried
    // and found no ad.
    if (_rewarded.WasTriedWithin(RewardedRepeatMilliseconds)) {
        FailNextFrame(callbacks);
    } else if (!TryShow(AdType::Reward, placementName, callbacks)) {
        Screens().toast("comm_noad");
    }
}

void AdPlatform::ShowInterstitialAd(const std::string& placementName, AdCallbacks callbacks) {
    const int interval = RemoteConfigManager::Instance().GetInterstitialIntervalTime();
    // A try of either type starts the wait, so an interstitial does not follow closely on a
    // rewarded ad. The interval is taken as milliseconds; 0 blocks nothing.
    if (_rewarded.WasTriedWithin(interval) || _interstitial.WasTriedWithin(interval))
        FailNextFrame(callbacks);
    else
        TryShow(AdType::Interstitial, placementName, callbacks);
}

bool AdPlatform::TryShow(AdType type, const std::string& placementName, const AdCallbacks& callbacks) {
    // Set before the readiness check, so a try that finds no ad also starts the waiting time.
    UnitOf(type).lastTry = TimeUtils::GetTimeStamp(false);
    AdEventRecorder::RecordShouldShow(type, placementName);
    if (!IsReady(type)) {
        // Fetches an ad for a later try; this one has already failed.
        Load(type);
        FailNextFrame(callbacks);
        return false;
    }
    // Nothing in this class shows the banner again by itself; whoever asked for the ad has to call
    // `ShowBannerAd` after it.
    HideBanner();
    // Callbacks and placement must be in place before `Show`, because the events that follow read
    // them.
    UnitOf(type).callbacks = callbacks;
    _currentShowingPlacementId = placementName;
    Mediation().Show(type, placementName);
    Screens().showLoading(2);
    return true;
}

void AdPlatform::OnAdEvent(const AdEvent& event) {
    using enum AdEvent::Kind;
    const AdType type = event.type;
    // Banners have no callbacks, retries or placement here, so revenue is the one event that
    // matters.
    if (type == AdType::Banner) {
        if (event.kind == RevenuePaid)
            AdEventRecorder::RecordBannerRevenue(event.revenue);
        return;
    }

    Unit& unit = UnitOf(type);
    switch (event.kind) {
    case Loaded:
        // The next failure starts again from the shortest delay.
        unit.retryAttempt = 0;
        break;
    case LoadFailed:
        // The delay doubles from 2 for the first failure through 4, 8, 16 and 32 to 64 for the
        // sixth, and stays there.
        unit.retryAttempt = std::min(unit.retryAttempt + 1, MaxRetryExponent);
        // Every try without an ad also loads; one pending retry serves them all.
        unit.retry.Cancel();
        unit.retry = Timer::After(this, static_cast<float>(1 << unit.retryAttempt), [this, type] { Load(type); });
        break;
    case DisplayFailed:
        OnShowEnded(type, unit.callbacks.onFailed);
        break;
    case Displayed:
        AdEventRecorder::RecordShown(type, _currentShowingPlacementId);
        Screens().closeLoading();
        if (type == AdType::Reward) {
            // Counted when the ad appears, whether or not it is watched to the end.
            Preferences().SetInt(AdShownCountKey, UserAdShownCount() + 1);
            Preferences().SaveSoon();
        }
        break;
    case Clicked:
        AdEventRecorder::RecordStep(FB_AD_CLICK, type, _currentShowingPlacementId);
        break;
    // The reward does not end the show: `onClosed` still waits for `Hidden`, and the next ad is
    // not loaded yet.
    case Rewarded:
        AdEventRecorder::RecordStep(FB_AD_REWARD, type, _currentShowingPlacementId);
        RunOnce(unit.callbacks.owner, unit.callbacks.onRewarded);
        break;
    case RevenuePaid:
        AdEventRecorder::RecordAdImpressionRevenue(event, _currentShowingPlacementId);
        break;
    case Hidden:
        AdEventRecorder::RecordStep(AD_CLOSE, type, _currentShowingPlacementId);
        OnShowEnded(type, unit.callbacks.onClosed);
        break;
    }
}

// `callback` refers to the unit's own member, so that `RunOnce` can empty it. Loading comes first,
// so the next ad is already on its way if the callback asks for one. The loading screen is closed
// here too, because an ad that failed to display has not closed it.
void AdPlatform::OnShowEnded(AdType type, std::function<void()>& callback) {
    Load(type);
    Screens().closeLoading();
    RunOnce(UnitOf(type).callbacks.owner, callback);
}

void AdPlatform::ShowBannerAd() {
    Mediation().SetBannerVisible(true);
}

void AdPlatform::HideBanner() {
    Mediation().SetBannerVisible(false);
}

void AdPlatform::LaunchTestPage() {
    Mediation().ShowDebugger();
}

void AdPlatform::SetScreens(AdScreens given) {
    *screens = std::move(given);
}

// Counts rewarded ads over all runs; interstitials are left out.
int AdPlatform::UserAdShownCount() {
    return Preferences().GetInt(AdShownCountKey);
}

} // namespace GameLogic
