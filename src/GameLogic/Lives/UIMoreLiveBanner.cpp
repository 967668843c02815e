/*
 * Shows one store offer inside a host dialog and carries its purchase through. `RefreshGift` picks
 * the offer and stores its slot, on which visibility and the later buy both rest. A tap leads,
 * directly or after an ad, to `Buy`, which listens for the store's reply under the `_purchase`
 * lifetime. Cancelling that lifetime ends the wait, whether the reply has come, the send has
 * failed or the host has closed. The host calls `OnInit` when it opens and `OnDispose` when it
 * closes.
 */
#include "GameLogic/Lives/UIMoreLiveBanner.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

/// A part of the banner is its text's parent.
void ShowPart(Text& text, bool shown) {
    // Hides the parent rather than the text, so that an icon or background beside the text goes
    // with it.
    text.GetNode().Parent()->SetActive(shown);
}

} // namespace

void UIMoreLiveBanner::Describe(Fields& fields) {
    fields("layoutGroup", _layoutGroup)("layoutConfig", _layoutConfig)("availableText", _availableText);
    fields("discountText", _discountText)("nameText", _nameText)("costText", _costText)("costIcon", _costIcon);
    fields("diamondText", _diamondText)("infiniteText", _infiniteText)("infiniteImg", _infiniteImg);
    fields("goodImg", _goodImg)("rewardRoot", _rewardRoot)("rewardPrefab", _rewardPrefab);
    fields.Method("OnClickPayBtn", this, &UIMoreLiveBanner::OnClickPayBtn);
}

void UIMoreLiveBanner::OnInit(Action buySuccessAction, Action closeRewardAction) {
    _buySuccessAction = std::move(buySuccessAction);
    _closeRewardAction = std::move(closeRewardAction);
}

void UIMoreLiveBanner::OnDispose() {
    // Cancelled first, so that a late reply cannot reach a banner whose host has closed.
    _purchase.Cancel();
    _isBuying = false;
    _slotId = 0;
    // Called without arguments it replaces both callbacks with empty ones, which lets go of
    // whatever the host captured in them.
    OnInit();
}

void UIMoreLiveBanner::RefreshGift(int slotId) {
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(
        slotId > 0 ? slotId : UIMoreHelper::GetMoreLiveBannerGiftInfo().slotId);
    // The id comes from the offer found, not from the argument, so a slot without an offer gives 0
    // and hides the banner.
    _slotId = offer ? offer->slotid() : 0;
    GetNode().SetActive(IsShowBanner());
    // `offer` may be null here; it is read only when the banner shows, which means that an offer
    // was found.
    const DRStoreItem* row = IsShowBanner() ? TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid()) : nullptr;
    if (!row)
        return;

    _availableText->SetText(
        LocalizationSet::FormatStringByKey("shop/shop_available_notice", offer->leftnum(), offer->totalnum()));
    _nameText->SetText(LocalizationSet::FormatStringByKey(row->LocalName));
    _discountText->SetText(row->CutOffText);
    ShowPart(*_discountText, !row->CutOffText.empty());
    _goodImg->SetSprite(ResourceHelper::LoadOtherSprite(row->Icon));

    _costText->SetText(StoreOfferView::PriceText(*offer));
    _costIcon->SetSprite(StoreOfferView::PriceIcon(*offer));
    _costIcon->GetNode().SetActive(_costIcon->Sprite() != nullptr);
    ShowRewards(offer->reward());
}

void UIMoreLiveBanner::ShowRewards(const Reward& reward) {
    // The old rewards must be gone at once, since the child count below chooses the layout.
    NodeExtension::RemoveChildrenImmediate(_rewardRoot);
    ShowPart(*_diamondText, false);
    ShowPart(*_infiniteText, false);
    // Diamonds and lives or revives have fixed places in the banner; every other reward becomes an
    // instance of the prefab. A reward of 100 diamonds and two kinds of goods fills the diamond
    // part and adds two children.
    for (const RewardItem& item : CounterExtension::ToRewardItems(reward)) {
        const std::string count = GoodsHelper::GoodsCountText(item.id, item.cnt, true);
        if (item.type == RewardType::Diamond) {
            ShowPart(*_diamondText, true);
            _diamondText->SetText(count);
        } else if (item.type == RewardType::InfiniteLive || item.type == RewardType::Revive) {
            ShowPart(*_infiniteText, true);
            _infiniteImg->SetSprite(ResourceHelper::GetRewardSprite(RewardType::Goods, item.id));
            // A revive shares the place of unlimited lives but shows its icon without a count.
            _infiniteText->SetText(item.type == RewardType::InfiniteLive ? count : "");
        } else {
            _rewardPrefab.Instantiate(_rewardRoot)
                ->GetComponent<UIRewardBase>()
                ->SetDataProvider(item.type, item.id, item.cnt);
        }
    }
    // Only the instantiated rewards count here, not the diamond and lives parts.
    _layoutConfig.Apply(*_layoutGroup, _rewardRoot->ChildCount());
}

void UIMoreLiveBanner::OnClickPayBtn() {
    SoundHelper::PlayIconClick();
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(_slotId);
    if (!offer || StoreOfferView::IsBuying(_slotId))
        return;
    // An ad offer is bought once the ad's callback runs. A diamond offer goes ahead only if
    // `IsLessDiamondWithJumpShop` returns false, and any other price goes straight to `Buy`.
    if (offer->costtype() == StoreCost_Ad)
        AdManager::Instance().ShowRewardedAd(_purchase, AdPlacement::StoreLives, [this] { Buy(); });
    else if (offer->costtype() != StoreCost_Diamond || !UiMgr::IsLessDiamondWithJumpShop(offer->costcnt()))
        Buy();
}

void UIMoreLiveBanner::Buy() {
    // Checked again because an ad may have run since the tap.
    if (StoreOfferView::IsBuying(_slotId))
        return; // Its reply is awaited already.
    // Drops an earlier listener, so that one reply is not handled twice.
    _purchase.Cancel();
    // Listening starts before the send, so no reply can be missed; if the send fails, the listener
    // is removed again below.
    NetworkManager::AddEvent(CMD_StoreBuy, _purchase, [this](const S2C_StoreBuy& reply) { OnStoreBuyHandler(reply); });
    _isBuying = StoreOfferView::Buy(*this, _slotId);
    if (!_isBuying)
        _purchase.Cancel();
}

void UIMoreLiveBanner::OnStoreBuyHandler(const S2C_StoreBuy& reply) {
    // The wait ends before the outcome is looked at, so a refused purchase can be started again.
    _purchase.Cancel();
    _isBuying = false;
    UiMgr::CloseLoading();
    if (reply.errcode() != 0)
        return;
    // Copies, as the host may close and dispose of the banner.
    const Action onBought = _buySuccessAction;
    const Action onRewardClosed = _closeRewardAction;
    if (onBought)
        onBought();
    UiMgr::OpenUISimpleReward(reply.reward(), onRewardClosed);
}

REGISTER_COMPONENT(UIMoreLiveBanner);

} // namespace GameLogic
