/*
 * Plays ads from local templates and reports the events a real provider would. `Load` marks a type
 * as loaded, and `Show` uses that up and puts a card on screen. The card counts down by itself
 * and, when closed, calls back into `PlaceholderAds`, which removes it and reports the outcome.
 */
#include "Platform/Services/PlaceholderAds.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Slider.h"
#include "Platform/Ui/Text.h"

namespace Platform {
namespace {

using Kind = AdEvent::Kind;

/// Counts an ad's seconds down. It can be closed at any moment, and tells whether they had run out.
class PlaceholderAdCard : public Component {
public:
    void Begin(float seconds, std::function<void(bool wasWatched)> onClosed) {
        // A negative length counts as 0, and the card then shows as finished at once.
        _duration = _secondsLeft = std::max(seconds, 0.0f);
        _onClosed = std::move(onClosed);
        Refresh();
    }

    void Describe(Fields& fields) override {
        fields("seconds", _seconds)("progress", _progress)("running", _running)("finished", _finished);
        fields.Method("Close", this, &PlaceholderAdCard::Close);
    }

private:
    void Update() override {
        _secondsLeft = std::max(_secondsLeft - Time::RealDelta(), 0.0f);
        Refresh();
    }

    void Refresh() {
        _running->SetActive(_secondsLeft > 0);
        _finished->SetActive(_secondsLeft <= 0);
        // With 3.2 of 5 seconds left, the text is "4" and the progress 0.36. The check also keeps
        // a duration of 0 out of the division.
        if (_secondsLeft > 0) {
            _seconds->SetText(std::to_string(static_cast<int>(std::ceil(_secondsLeft))));
            _progress->SetValue(1 - _secondsLeft / _duration);
        }
    }

    void Close() {
        // The callback is moved out before the call, so a second `Close` does nothing.
        if (const auto onClosed = std::exchange(_onClosed, {}))
            onClosed(_secondsLeft <= 0);
    }

    Ref<Text> _seconds;
    Ref<Slider> _progress;
    Ref<Node> _running;
    Ref<Node> _finished;
    float _duration = 0;
    float _secondsLeft = 0;
    std::function<void(bool)> _onClosed;
};
REGISTER_COMPONENT(PlaceholderAdCard);

/// Empty when the template is faulty, which is reported.
Ref<Node> InstantiateAboveScenes(std::string_view templateName) {
    Ref<Node> root;
    // Kept, so that a change of scene leaves the ad standing. After a failure `root` is empty and
    // must not be dereferenced.
    if (Guarded(Owner::Run(), [&] { root = Templates::Instantiate(templateName); }))
        Scene::Keep(*root);
    return root;
}

} // namespace

void PlaceholderAds::Start(Config config) {
    // Stored before `started` runs, since that may call back at once and the reports need the
    // listener.
    _config = std::move(config);
    _config.started();
}

void PlaceholderAds::Load(AdType type) {
    if (_options.filled.contains(type))
        _loaded.insert(type);
    Report(type, _loaded.contains(type) ? Kind::Loaded : Kind::LoadFailed);
}

void PlaceholderAds::Show(AdType type, const std::string& placement) {
    const bool canShow = IsReady(type) && !_options.failToDisplay;
    // The ad is used up even when it fails to display, so another `Load` must come before the next
    // `Show`. `IsReady` is therefore asked first.
    _loaded.erase(type);
    if (canShow)
        _card = InstantiateAboveScenes(type == AdType::Reward ? "Ads/Rewarded" : "Ads/Card");
    if (!canShow || !_card) {
        Report(type, Kind::DisplayFailed);
        return;
    }
    Report(type, Kind::Displayed);
    Report(type, Kind::RevenuePaid);

    // The reward waits for the closing, so that the player sees it arrive.
    _card->GetComponent<PlaceholderAdCard>()->Begin(_options.seconds, [this, type](bool wasWatched) {
        // `_card` is emptied before the reports go out, so a listener that shows the next ad from
        // within one does not have its card cleared here.
        std::exchange(_card, {})->Destroy();
        if (wasWatched && type == AdType::Reward)
            Report(type, Kind::Rewarded);
        Report(type, Kind::Hidden);
    });
}

void PlaceholderAds::CreateBanner() {
    if (_options.filled.contains(AdType::Banner) && !_options.failToDisplay && !_banner)
        _banner = InstantiateAboveScenes("Ads/Banner");
}

void PlaceholderAds::SetBannerVisible(bool visible) {
    // Only a change counts, so revenue is reported once for each time the banner appears.
    if (!_banner || _banner->ActiveSelf() == visible)
        return;
    _banner->SetActive(visible);
    if (visible)
        Report(AdType::Banner, Kind::RevenuePaid);
}

void PlaceholderAds::ShowDebugger() {
    for (const AdType type : {AdType::Reward, AdType::Interstitial, AdType::Banner})
        Log::Info("Placeholder {}: filled {}, ready {}", EnumName(type), _options.filled.contains(type), IsReady(type));
}

void PlaceholderAds::Report(AdType type, Kind kind) const {
    // Each event names the network and format, whatever its kind; the revenue keeps its default of
    // 0.
    if (_config.listener)
        _config.listener({type, kind, Name(), std::string(EnumName(type))});
}

} // namespace Platform
