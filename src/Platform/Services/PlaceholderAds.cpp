#include "Platform/Services/PlaceholderAds.h"

#include "Platform/Core/Log.h"
#include "Platform/Scene/Node.h"

namespace Platform {

using Kind = AdEvent::Kind;

void PlaceholderAds::Start(Config config) {
    _config = std::move(config);
    _config.started();
}

void PlaceholderAds::Load(AdType type) {
    if (_options.filled.contains(type))
        _loaded.insert(type);
    Report(type, _loaded.contains(type) ? Kind::Loaded : Kind::LoadFailed);
}

void PlaceholderAds::Show(AdType type, const std::string& placement) {
    _loaded.erase(type);
    // PENDING(Canvas): ads shows the card here.
    Report(type, Kind::DisplayFailed);
}

void PlaceholderAds::CreateBanner() {
    // PENDING(Canvas): ads makes the banner here.
}

void PlaceholderAds::SetBannerVisible(bool visible) {
    if (_banner)
        _banner->SetActive(visible);
}

void PlaceholderAds::ShowDebugger() {
    for (const AdType type : {AdType::Reward, AdType::Interstitial, AdType::Banner})
        Log::Info("Placeholder ads, {}: filled {}, ready {}", EnumName(type), _options.filled.contains(type),
                  IsReady(type));
}

void PlaceholderAds::Report(AdType type, Kind kind) const {
    if (_config.listener)
        _config.listener({type, kind, Name(), std::string(EnumName(type))});
}

} // namespace Platform
