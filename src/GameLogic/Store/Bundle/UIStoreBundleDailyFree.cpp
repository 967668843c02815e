/*
 * Shows the daily treat with either its free button or a countdown. RefreshView takes the current
 * offer into the slot, RefreshButtons chooses between the two states, and each tick updates the
 * countdown until it runs out and the choice is made again.
 */
#include "GameLogic/Store/Bundle/UIStoreBundleDailyFree.h"

#include "GameBase/Utils.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Bundle/BundleParts.h"
#include "GameLogic/Store/Bundle/UIGiftRewardHorizontal.h"

namespace GameLogic {

using namespace StoreViewParts;

void UIStoreBundleDailyFree::Describe(Fields& fields) {
    UIStoreBundleBase::Describe(fields);
    fields("freeBtn", _freeBtn)("freeBtnObj", _freeBtnObj)("uiGrayGroup", _uiGrayGroup)("timeDownObj", _timeDownObj);
    fields("timeDownText", _timeDownText)("nameText", _nameText)("uiReward", _uiReward);
}

void UIStoreBundleDailyFree::RefreshView() {
    Bind(_freeBtn, this, &UIStoreBundleDailyFree::OnClickFree);
    BundleParts::ShowGift(EStoreSection::GiftDailyFree, _data, _uiReward, _nameText);
    RefreshButtons();
}

void UIStoreBundleDailyFree::RefreshButtons() {
    Gray(_uiGrayGroup);
    Show(_freeBtnObj, false);
    Show(_timeDownObj, false);
    const StoreDataHelper::Offer offer = _data.Get();
    // An end of 0 means that there is nothing to wait for, which is also the case without an
    // offer; the button then shows, and OnClickFree ignores clicks while the slot is empty.
    _cdEnd = offer ? StoreOfferView::CountdownEnd(*offer, Utils::GetServerSeconds()) : 0;
    _isCdCanTick = _cdEnd > 0;
    Show(_isCdCanTick ? _timeDownObj : _freeBtnObj, true);
}

void UIStoreBundleDailyFree::OnTimeDownTick() {
    if (!_isCdCanTick)
        return;
    // The clamp keeps a late tick from giving a negative time. With an end of 1000, a tick at 940
    // shows 60 seconds, and one at 1003 shows 0 and picks the button state anew.
    const int64_t left = std::max<int64_t>(0, _cdEnd - Utils::GetServerSeconds());
    SetText(_timeDownText, Utils::FormatSeconds(left, true));
    if (left < 1)
        RefreshButtons();
}

void UIStoreBundleDailyFree::OnClickFree() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    SoundHelper::PlayIconClick();
    StoreOfferView::Buy(*this, offer->slotid());
}

void UIStoreBundleDailyFree::Dispose() {
    if (_uiReward)
        _uiReward->Dispose();
}

REGISTER_COMPONENT(UIStoreBundleDailyFree);

} // namespace GameLogic
