#pragma once

#include "Platform/Core/EnumNames.h"

#include <functional>
#include <optional>
#include <string>

namespace Platform {

enum class AdType { None, Interstitial, Reward, Banner };
ENUM_NAMES(AdType, None, Interstitial, Reward, Banner);

/// What has happened to the ad of one unit.
struct AdEvent {
    /// A show ends with `DisplayFailed`, or begins with `Displayed` and ends with `Hidden`.
    enum class Kind { Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Rewarded, RevenuePaid, Hidden };

    AdType type = AdType::None;
    Kind kind = Kind::Loaded;

    // With `RevenuePaid`.
    std::string network;
    std::string format;
    /// In US dollars; negative when the network could not tell.
    double revenue = 0;
};

/// Loads and shows ads, from one unit for each type. Callbacks may come on any thread.
class AdMediation {
public:
    struct Config {
        std::string sdkKey;
        std::string bannerUnit, interstitialUnit, rewardedUnit;
        bool verbose = false;
        std::function<void()> started;
        std::function<void(const AdEvent&)> listener;
    };

    virtual ~AdMediation() = default;

    /// How analytics names this provider.
    virtual std::string Name() const = 0;
    virtual void Start(Config config) = 0;

    // Interstitial and rewarded ads. A loaded ad can be shown once.
    virtual void Load(AdType type) = 0;
    virtual bool IsReady(AdType type) const = 0;
    virtual void Show(AdType type, const std::string& placement) = 0;

    /// At the bottom centre, on no background, and refreshing by itself. It stays hidden until it is shown.
    virtual void CreateBanner() = 0;
    /// Whether there is one to show.
    virtual bool HasBanner() const = 0;
    virtual void SetBannerVisible(bool visible) = 0;

    /// The screen's width in pixels when the device is a tablet.
    virtual std::optional<int> TabletWidth() const = 0;
    virtual void ShowDebugger() = 0;
};

} // namespace Platform
