/*
 * Runs two dialogs: a preview that is opened automatically at most until it has been seen, and the
 * offer it leads to. The preview keeps its seen mark in the settings and opens the offer dialog on
 * a tap. The offer dialog takes its product key once at initialisation, then finds the store offer
 * by that key both when it draws and when the player pays.
 */
#include "GameLogic/Store/NoAds/NoAdsDialogs.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Text.h"

#include <fmt/format.h>

namespace GameLogic {

// UIAdPreview

bool UIAdPreview::IsNeedAutoOpen() {
    // Both must hold: the function is available to the player and no opening has been saved yet.
    return GameFuncMgr::IsCanShowFunction(EGameFuncType::GiftNoAd) && !HasOpenRecord();
}

bool UIAdPreview::HasOpenRecord() {
    return GameModule::Setting().GetInt(SaveOpenKey) > 0;
}

void UIAdPreview::SaveOpenRecord() {
    GameModule::Setting().SetInt(SaveOpenKey, 1);
    // SetInt alone only changes the value; this asks for it to be written out.
    GameModule::Setting().SaveSoon();
}

void UIAdPreview::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &UIAdPreview::OnClickCloseBtn);
    fields.Method("OnClickAdsBtn", this, &UIAdPreview::OnClickAdsBtn);
}

void UIAdPreview::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Saved on opening rather than on a tap, so a preview closed at once still counts as seen.
    SaveOpenRecord();
}

void UIAdPreview::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

void UIAdPreview::OnClickAdsBtn() {
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(EUIFormType::UIGiftNoAd);
    Close();
}

// UIGiftNoAd

void UIGiftNoAd::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("txtOldPrice", _txtOldPrice)("txtNewPrice", _txtNewPrice)("txtRewardCoin", _txtRewardCoin);
    fields("rewardItems", _rewardItems);
    fields.Method("OnClickClose", this, &UIGiftNoAd::OnClickClose);
    fields.Method("OnClickPay", this, &UIGiftNoAd::OnClickPay);
}

void UIGiftNoAd::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    _productKey = TableConfigHelper::GetGiftNoAdPack1();
}

void UIGiftNoAd::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Opening data that holds no bool counts as not automatic.
    const bool* autoOpen = DataAs<bool>(userData);
    *_bIsAutoOpen = autoOpen && *autoOpen;
    VemtRecord::Record_packpage_show("UIGiftNoAd", *_bIsAutoOpen);
    GiftDataHelper::SaveOpenUIGiftNoAdTime(Utils::GetServerSeconds());
    // Both marks are saved by any opening, whether automatic or by a tap.
    NoAdOfferTrigger::SaveFirstShow();
    NoAdOfferTrigger::SaveSecondShow();
    RefreshView();
}

void UIGiftNoAd::RefreshView() {
    const StoreDataHelper::Offer offer = StoreOfferView::OfferOfSku(_productKey);
    // Without an offer the texts and goods keep what they had.
    if (!offer)
        return;
    StoreViewParts::SetText(_txtRewardCoin, fmt::format("+{}", offer->reward().counter().coin()));
    StoreViewParts::SetText(_txtNewPrice, StoreOfferView::PriceText(*offer));
    // The old price is the offer's discount tag, where it has one.
    const DRStoreItem* row = TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid());
    const std::string discount = row ? row->CutOffText : std::string();
    StoreViewParts::SetText(_txtOldPrice, discount);
    // The parent goes with the text, so no empty tag is left when the row is missing or has no
    // discount.
    if (_txtOldPrice)
        _txtOldPrice->GetNode().Parent()->SetActive(!discount.empty());

    StoreOfferView::FillGoodsSlots(_rewardItems, offer->reward());
}

void UIGiftNoAd::OnClickClose() {
    SoundHelper::PlayIconClick();
    Close();
}

void UIGiftNoAd::OnClickPay() {
    // Looked up again, as the offer may have gone since the dialog was drawn; the tap then does
    // nothing.
    const StoreDataHelper::Offer offer = StoreOfferView::OfferOfSku(_productKey);
    if (!offer)
        return;
    SoundHelper::PlayIconClick();
    StoreOfferView::Buy(*this, offer->slotid());
}

REGISTER_COMPONENT(UIAdPreview);
REGISTER_COMPONENT(UIGiftNoAd);

} // namespace GameLogic
