/*
 * Lays out the bundle page: a refresh decides which gift banners show, adds up the heights of the
 * visible views and resizes the body to fit. Both the refresh and the tick walk the same banner
 * table, and the tick relies on the active flags that the last refresh set. The daily treat sits
 * outside that table because it has no show condition, only a changing place among its siblings.
 */
#include "GameLogic/Store/Bundle/UIStoreSectionBundle.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/StoreDataHelper.h"

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreSectionBundle::Describe(Fields& fields) {
    UIStoreSectionBase::Describe(fields);
    fields("resetTimeDownText", _resetTimeDownText)("bundleDailyFree", _bundleDailyFree)("bannerLuck", _bannerLuck);
    fields("bannerDaily", _bannerDaily)("bannerEnergy", _bannerEnergy);
}

// Ties each banner view to the function that gates it and the section its offer comes from. The
// table is built anew on each call from the bound fields, so a view may be null and callers check
// for that.
std::array<UIStoreSectionBundle::Banner, 3> UIStoreSectionBundle::Banners() const {
    return {Banner{_bannerLuck, EGameFuncType::GiftLuck, EStoreSection::GiftLuck},
            Banner{_bannerDaily, EGameFuncType::GiftDaily, EStoreSection::GiftDaily},
            Banner{_bannerEnergy, EGameFuncType::GiftEnergy, EStoreSection::GiftEnergy}};
}

void UIStoreSectionBundle::RefreshAllItem() {
    // The sum restarts from the treat's height, so repeated refreshes don't pile up. Unlike the
    // banners, the treat is used without a null check, so the layout must bind it.
    _showingBundleTotalHeight = _bundleDailyFree->GetHeight();
    _bundleDailyFree->RefreshView();
    for (const Banner& banner : Banners()) {
        if (!banner.view)
            continue;
        // A banner whose gift has no offer would lead nowhere.
        const bool shown = GameFuncMgr::IsCanShowFunction(banner.type) &&
                           StoreDataHelper::GetGiftItemInfoBySection(banner.offers) != nullptr;
        banner.view->GetNode().SetActive(shown);
        if (!shown)
            continue;
        banner.view->RefreshView(banner.type);
        // Reached by shown banners only: with a treat of 200, two shown banners of 150 and one
        // hidden, the total is 500 before the title height.
        _showingBundleTotalHeight += banner.view->GetHeight();
    }
    const StoreDataHelper::Offer treat = StoreDataHelper::GetGiftItemInfoBySection(EStoreSection::GiftDailyFree);
    Node& dailyFree = _bundleDailyFree->GetNode();
    // The treat comes first while one is left to claim, and last once it is used up or has no
    // offer: among 4 children it moves to index 3.
    dailyFree.SetSiblingIndex(treat && treat->leftnum() > 0 ? 0 : dailyFree.Parent()->ChildCount() - 1);
    if (_bodyRect) {
        const float height = _titleHeight + _showingBundleTotalHeight;
        _bodyRect->SetSize(Vec2(_bodyRect->Size().x, height));
        // The parent gets the same height as the body, and both keep their own width.
        if (const Ref<Node> parent = _bodyRect->Parent())
            parent->SetSize(Vec2(parent->Size().x, height));
    }
}

void UIStoreSectionBundle::OnTimeDownTick() {
    _bundleDailyFree->OnTimeDownTick();
    for (const Banner& banner : Banners()) {
        // A hidden banner was skipped by the refresh, so it isn't ticked either.
        if (banner.view && banner.view->GetNode().ActiveSelf())
            banner.view->OnTimeDownTick();
    }
    SetText(_resetTimeDownText, UntilMidnight());
}

void UIStoreSectionBundle::Dispose() {
    UIStoreSectionBase::Dispose();
    for (const Ref<UIStoreBundleBase>& view : {_bundleDailyFree, _bannerLuck, _bannerDaily, _bannerEnergy})
        if (view)
            view->Dispose();
}

REGISTER_COMPONENT(UIStoreSectionBundle);

} // namespace GameLogic
