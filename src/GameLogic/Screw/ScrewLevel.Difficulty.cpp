// An almost empty layer would make the next orders easy, so one layer more may then feed them.

#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ReviveBoxColorAdjustSettings.h"
#include "GameLogic/Screw/ScrewHelper.h"

namespace GameLogic {
namespace {

constexpr float MiddleModeResetChance = 0.4f;

std::shared_ptr<const ReviveBoxColorAdjustSettings> ReviveSettings() {
    return ScrewHelper::LoadSettings<ReviveBoxColorAdjustSettings>("ReviveBoxColorAdjustSettings");
}

} // namespace

/// Nothing while the count must not change.
std::optional<bool> ScrewLevel::IsAFeedingLayerLow() const {
    // The setting counts from 1 and the index from 0: with a start layer of 4, the count first
    // moves when index 3 is on top.
    if (!_settings.enableDynamicBoxColorLayerAdjust || GetTopLayerIndex() < _settings.dynamicAdjustStartLayer - 1)
        return std::nullopt;
    const LayerList feeding = BoxLayers(std::max(_settings.boxColorLayerCount, 1));
    // With no layers `any_of` would say false, which callers take as "not low" and answer by
    // resetting the count.
    if (feeding.empty())
        return std::nullopt;
    return std::ranges::any_of(feeding, [this](const Ref<ScrewLayer>& layer) {
        return layer->GetRemainScrewCount() <= std::max(_settings.layerIgnoreCount, 0);
    });
}

// Serves Middle and Hard. The result is always worked out from the initial count, so repeated
// rises never add up to more than one extra layer.
void ScrewLevel::AdjustBoxColorLayerCountOnScrewRemoved() {
    const BoxColorLayerAdjustMode mode = _settings.dynamicBoxColorLayerMode;
    const std::optional<bool> low = IsAFeedingLayerLow();
    if (mode == BoxColorLayerAdjustMode::Simple || !low.has_value())
        return;
    // A random number is drawn only when a layer is low and the mode is not Hard; in Middle a draw
    // below 0.4 puts the count back to its initial value.
    const bool raise =
        *low && (mode == BoxColorLayerAdjustMode::Hard || Random::Shared().Value() >= MiddleModeResetChance);
    _settings.boxColorLayerCount = _initialBoxColorLayerCount + (raise ? 1 : 0);
}

void ScrewLevel::AdjustBoxColorLayerCountSimple() {
    const std::optional<bool> low = IsAFeedingLayerLow();
    if (_settings.dynamicBoxColorLayerMode != BoxColorLayerAdjustMode::Simple || !low.has_value())
        return;
    // A rise needs the count to be at its initial value, so while layers stay low, an initial 3
    // goes to 4, back to 3, then to 4 again.
    const bool raise = *low && _settings.boxColorLayerCount == _initialBoxColorLayerCount;
    _settings.boxColorLayerCount = _initialBoxColorLayerCount + (raise ? 1 : 0);
}

bool ScrewLevel::IsLevelInReviveAdjustList() const {
    return ScrewHelper::Holds(ReviveSettings()->targetLevelIds, _levelId);
}

void ScrewLevel::OnFailReviveForBoxColorAdjust(ReviveSource source) {
    const auto revive = ReviveSettings();
    const bool enabled = source == ReviveSource::Ad ? revive->enableAdReviveAdjust : revive->enableDiamondReviveAdjust;
    if (!enabled || !IsLevelInReviveAdjustList())
        return;
    // Must be off, or the next taken screw or completed order could overwrite the count of 1 set
    // below.
    _settings.enableDynamicBoxColorLayerAdjust = false;
    _settings.boxColorLayerCount = 1;
    // The director chooses its strategy anew only if the flag really changed.
    if (!std::exchange(_settings.currentGroupFirst, true))
        _director->ChooseBoxStrategy();
}

} // namespace GameLogic
