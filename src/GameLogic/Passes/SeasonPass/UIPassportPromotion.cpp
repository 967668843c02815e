/*
 * Shows the pass offer with its price, and its buy tap only plays a sound and shows a toast.
 * Opening records where the offer came from, writes the price and shows or hides the privacy node.
 * The offer and the price come from two config tables under one product key, so either can be
 * missing without the other.
 */
#include "GameLogic/Passes/SeasonPass/UIPassportPromotion.h"

#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "Platform/Host/Shell.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Compared with ProductKey in the item table and used as the key of the SKU table.
constexpr const char* PassProduct = "season_pass";

} // namespace

// The first matching row wins; the pointer is to that row, so the caller must not delete it.
const DRStoreItem* UIPassportPromotion::PassPack() {
    for (const DRStoreItem& item : TableMgr::Table().TbStoreItem().DataList())
        if (item.ProductKey == PassProduct)
            return &item;
    return nullptr;
}

std::string UIPassportPromotion::PriceText() {
    const DRStoreSku* sku = TableMgr::Table().TbStoreSku().GetOrDefault(PassProduct);
    return sku ? StoreOfferView::MoneyText(sku->Money) : std::string();
}

void UIPassportPromotion::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("T_Title", _title)("T_SubTitle", _subTitle)("T_Content", _content)("T_Desc", _desc);
    fields("T_BtnText", _btnText)("T_liveCount", _liveCount)("T_diamondCount", _diamondCount);
    fields.Method("OnClickBuyBtn", this, &UIPassportPromotion::OnClickBuyBtn);
    fields.Method("OnClickCloseBtn", this, &UIPassportPromotion::OnClickCloseBtn);
    fields.Method("OnClickPrivacyBtn", this, &UIPassportPromotion::OnClickPrivacyBtn);
    fields.Method("OnClickTermsBtn", this, &UIPassportPromotion::OnClickTermsBtn);
    fields.Method("OnClickTerms2Btn", this, &UIPassportPromotion::OnClickTerms2Btn);
}

void UIPassportPromotion::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* param = DataAs<std::string>(userData);
    // Without a string the default "pass" stays.
    if (param)
        _shown->enterParam = *param;
    if (_btnText)
        _btnText->SetText(PriceText());
    // As on the welcome page, the policy is a link only where the deployment names one; otherwise a tap would do
    // nothing.
    if (const Ref<Node> privacy = GetNode().Find("Panel/Privacy"))
        privacy->SetActive(!Deployment().privacyUrl.empty());
    // Called last, so an override finds enterParam set and can replace the button's text.
    RefreshView();
}

void UIPassportPromotion::OnClickBuyBtn() {
    SoundHelper::PlayIconClick();
    // There are no payments: the VIP track opens only as the game server grants it.
    UiMgr::ToastKey("comm_no_purchases");
}

void UIPassportPromotion::OnClickCloseBtn() {
    CloseWithSound();
}

void UIPassportPromotion::OnClickPrivacyBtn() {
    SoundHelper::PlayIconClick();
    // Checked again here, as the node is hidden by its path and would stay tappable if the
    // template moved it.
    if (!Deployment().privacyUrl.empty())
        OpenUrl(Deployment().privacyUrl);
}

REGISTER_COMPONENT(UIPassportPromotion);

} // namespace GameLogic
