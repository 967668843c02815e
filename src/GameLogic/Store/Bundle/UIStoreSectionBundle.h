#pragma once

// The one section of the bundle page.

#include "GameLogic/Store/Base/UIStoreBase.h"

#include <array>

namespace Platform {
class Text;
} // namespace Platform

namespace GameLogic {

/// The bundle page's one section: the daily treat and the gift banners.
class UIStoreSectionBundle : public UIStoreSectionBase {
public:
    void OnEnter() override { RefreshAllItem(); }
    void RefreshAllItem() override;
    void OnTimeDownTick() override;
    void Dispose() override;

    /// Fields: resetTimeDownText, bundleDailyFree, bannerLuck, bannerDaily, bannerEnergy, and those of the base.
    void Describe(Fields& fields) override;

private:
    struct Banner {
        Ref<UIStoreBundleBase> view;
        EGameFuncType type;
        EStoreSection offers;
    };
    std::array<Banner, 3> Banners() const;

    Ref<Text> _resetTimeDownText;
    Ref<UIStoreBundleBase> _bundleDailyFree, _bannerLuck, _bannerDaily, _bannerEnergy;
    float _showingBundleTotalHeight = 0;
};

} // namespace GameLogic
