#pragma once

#include "Platform/Core/Object.h"
#include "Platform/Services/AdMediation.h"

#include <set>

namespace Platform {

class Node;

/// Stands where an ad network would: it shows a card that says what it is, and earns nothing. The look is that of the
/// templates "Ads/Rewarded", "Ads/Card" and "Ads/Banner".
class PlaceholderAds final : public AdMediation, public Object {
public:
    struct Options {
        /// The types that have ads; loading another fails.
        std::set<AdType> filled;
        /// Every ad loads, and then cannot be displayed.
        bool failToDisplay = false;
        /// How long a card must be watched.
        float seconds = 5;
    };

    explicit PlaceholderAds(Options options) : _options(std::move(options)) {}

    std::string Name() const override { return "Placeholder"; }
    void Start(Config config) override;
    void Load(AdType type) override;
    bool IsReady(AdType type) const override { return _loaded.contains(type) && !_card; }
    void Show(AdType type, const std::string& placement) override;
    void CreateBanner() override;
    bool HasBanner() const override { return static_cast<bool>(_banner); }
    void SetBannerVisible(bool visible) override;
    std::optional<int> TabletWidth() const override { return std::nullopt; }
    void ShowDebugger() override;

private:
    void Report(AdType type, AdEvent::Kind kind) const;

    Options _options;
    Config _config;
    std::set<AdType> _loaded;
    Ref<Node> _card;
    Ref<Node> _banner;
};

} // namespace Platform
