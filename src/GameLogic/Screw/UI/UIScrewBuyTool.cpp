/*
 * Offers the packs of one tool beside a gift banner, and turns a tap on a pack into a claim whose
 * reply shows the goods and closes the dialog. The items only keep their table row and hand taps
 * to the dialog, which holds the state of the purchase. That state goes from Offering to Buying
 * for a price, or through WatchingAd for an ad, and a new purchase can begin only from Offering.
 * Purchases made through a banner take another way: they come back as store replies, matched by
 * slot.
 */
#include "GameLogic/Screw/UI/UIScrewBuyTool.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Lives/UIMoreLiveBanner.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbScrewBuyTool.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr int StarterPackSlot = 2901;

/// How many of the tool this attempt has got for ads; null for other goods, and outside a level.
int* GainedByAds(int goodId) {
    // A pointer to the counter itself, so that IsAdAllowedFor can read it and WatchAdForPack can
    // raise it.
    const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
    return level ? ScrewSceneManager::CountOf(level->Statistics().toolsByAd, goodId) : nullptr;
}

// With a free count of 2, the tool can be had for an ad at 0 and 1 gained, and no more at 2.
// Without a counter only the remote switch decides.
bool IsAdAllowedFor(int goodId) {
    const RemoteConfigManager& remote = RemoteConfigManager::Instance();
    const int* gained = GainedByAds(goodId);
    return remote.HasAdBuyBooster() && (!gained || *gained < remote.GetLevelFreeToolCount());
}

void RecordPurchase(int goodId, int diamonds) {
    using RopeCommon::LevelToolType;
    static constexpr std::pair<LevelToolType, const char*> BuyIds[] = {{LevelToolType::Hammer, "booster_usegem_hammer"},
                                                                       {LevelToolType::Clear, "booster_usegem_clean"},
                                                                       {LevelToolType::Coil, "booster_usegem_coil"},
                                                                       {LevelToolType::Refresh, "booster_usegem_box"}};
    // The tools' enum values serve as goods ids. Goods that match none of the four are not
    // recorded.
    for (const auto& [tool, buyId] : BuyIds) {
        if (static_cast<int>(tool) == goodId)
            VemtRecord::Record_item_buy_success(buyId, diamonds);
    }
}

} // namespace

REGISTER_COMPONENT(ScrewBuyToolItem);

void ScrewBuyToolItem::Describe(Fields& fields) {
    fields("toolImg", _toolImg)("toolNum", _toolNum)("buyBtn", _buyBtn)("adBtn", _adBtn);
    fields("buyTxt", _buyTxt)("diamondGo", _diamondGo);
    fields.Method("ClickBuyBtnEvent", this, &ScrewBuyToolItem::ClickBuyBtnEvent);
    fields.Method("OnClickAdBtn", this, &ScrewBuyToolItem::OnClickAdBtn);
}

void ScrewBuyToolItem::InitItem(const DRScrewBuyTool& config) {
    // Kept by address for the later taps, so the row has to outlive the item's use of it.
    _config = &config;
    const bool costsDiamonds = config.Cost.Diamond > 0;
    // A pack with neither a diamond price nor a store id counts as one for an ad. Diamond 20 gives
    // a buy button reading 20; diamond 0 with store id 7 gives one with the general buy text; 0
    // and 0 give the ad button.
    const bool isForAd = !costsDiamonds && config.StoreId < 1;
    // Also shows the item again after OnOpen has hidden it. The ad allowance matters only for an
    // ad pack whose ad cost is at least 1.
    GetNode().SetActive(!isForAd || config.Cost.Ad < 1 || IsAdAllowedFor(config.GoodId));
    _toolImg->SetSprite(ResourceHelper::GetRewardSprite(RewardType::Goods, config.GoodId));
    _toolNum->SetText(fmt::format("+{}", config.RewardGoods.Value));
    _adBtn->SetActive(isForAd);
    _buyBtn->SetActive(!isForAd);
    _diamondGo->SetActive(costsDiamonds);
    if (costsDiamonds)
        _buyTxt->SetText(std::to_string(config.Cost.Diamond));
    else
        _buyTxt->SetKey("level/buy");
}

void ScrewBuyToolItem::ClickBuyBtnEvent() {
    GetComponentInParent<UIScrewBuyTool>()->BuyPack(*_config);
}

void ScrewBuyToolItem::OnClickAdBtn() {
    GetComponentInParent<UIScrewBuyTool>()->WatchAdForPack(*_config);
}

REGISTER_COMPONENT(UIScrewBuyTool);

void UIScrewBuyTool::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("itemRoot", _itemRoot)("goodName", _goodName)("toolAnimation", _toolAnimation);
    fields("uiMoreLiveBanner", _uiMoreLiveBanner)("starterPackUIMoreLiveBanner", _starterPackUIMoreLiveBanner);
    fields.Method("OnClickCloseBtn", this, &UIScrewBuyTool::OnClickCloseBtn);
}

void UIScrewBuyTool::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    // Inactive items are included so that they are reused before any is cloned. At least one must
    // exist, as GetItemByIndex clones the first.
    _itemList = GetComponentsInChildren<ScrewBuyToolItem>(Inactive::Include);
}

void UIScrewBuyTool::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<Data>(userData);
    const DRGoods* goods = data ? TableMgr::Table().TbGoods().GetOrDefault(data->goodId) : nullptr;
    if (!goods)
        return Close();

    // Copied because the replies need the goods id and the callback long after this call has
    // returned.
    _shown->data = *data;
    _goodName->SetKey(goods->LocalName);
    _toolAnimation->Play(EnumName(goods->MainType), true);
    // Items outlive an opening: if the last one showed three packs and this one has two, the third
    // must stay hidden.
    for (const Ref<ScrewBuyToolItem>& item : _itemList)
        item->GetNode().SetActive(false);
    const auto packs = TableConfigHelper::GetScrewBuToolsByGoodId(_shown->data.goodId);
    for (std::size_t i = 0; i < packs.size(); ++i)
        GetItemByIndex(i)->InitItem(*packs[i]);

    for (const auto& banner : {_uiMoreLiveBanner, _starterPackUIMoreLiveBanner})
        banner->OnInit([this] { Close(); }, {});
    RefreshBanners();
    NetworkManager::AddEvent(CMD_ScrewBuyTool, Opening(), this, &UIScrewBuyTool::ScrewBuyToolEvent);
    NetworkManager::AddEvent(CMD_StoreBuy, Opening(), this, &UIScrewBuyTool::OnStoreBuy);
    // New store data can change which slot is on offer, so the banners are chosen again.
    NetworkManager::AddEvent(CMD_StoreData, Opening(), [this](const S2C_StoreData& reply) {
        if (reply.errcode() == 0)
            RefreshBanners();
    });
}

Ref<ScrewBuyToolItem> UIScrewBuyTool::GetItemByIndex(std::size_t index) {
    // Asked for index 4 with three items, it clones twice. The clones join the list and serve
    // later openings; InitItem then overwrites the picture, texts and buttons copied from the
    // first item.
    while (_itemList.size() <= index)
        _itemList.push_back(_itemList.at(0)->GetNode().Clone(_itemRoot)->GetComponent<ScrewBuyToolItem>());
    return _itemList[index];
}

void UIScrewBuyTool::RefreshBanners() {
    // Two separate questions: whether the starter pack can be shown picks the slot, and whether it
    // is finished picks the banner that shows it. The other banner is hidden.
    const int slot = GiftDataHelper::IsCanShowGiftStarterPack()
                         ? StarterPackSlot
                         : GameData::GetLastStoreId(TableConfigHelper::GetLevelBuyToolPackList());
    const bool isStarterPackOver = GiftDataHelper::IsFinishGiftStarterPack();
    (isStarterPackOver ? _uiMoreLiveBanner : _starterPackUIMoreLiveBanner)->RefreshGift(slot);
    (isStarterPackOver ? _starterPackUIMoreLiveBanner : _uiMoreLiveBanner)->GetNode().SetActive(false);
}

void UIScrewBuyTool::DisposeBanners() {
    // A purchase through a banner gets here from OnStoreBuy and again when the dialog closes, so
    // disposing twice has to be harmless.
    _uiMoreLiveBanner->OnDispose();
    _starterPackUIMoreLiveBanner->OnDispose();
}

void UIScrewBuyTool::AfterScaleAnimation(const UserData&) {
    _counters.Show(EHighLightType::Diamond, *this);
}

void UIScrewBuyTool::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    if (isShutdown)
        return;
    DisposeBanners();
    _counters.HideAll();
}

void UIScrewBuyTool::OnClickCloseBtn() {
    // During an ad or a claim the button does nothing, so that the dialog is still there for the
    // reply that shows the goods.
    if (_shown->state == State::Offering)
        CloseWithSound();
}

void UIScrewBuyTool::BuyPack(const DRScrewBuyTool& pack) {
    if (_shown->state != State::Offering)
        return;
    SoundHelper::PlayIconClick();
    // A refusal leaves the state at Offering, so the player can come back from the diamond store
    // and tap again. A pack with a diamond price is never checked for coins.
    if (pack.Cost.Money > 0)
        UiMgr::ToastKey("comm_no_purchases");
    else if (pack.Cost.Diamond > 0 && !GameData::IsDiamondFull(pack.Cost.Diamond))
        StoreDataHelper::TestOpenStoreDiamond(true);
    else if (pack.Cost.Diamond > 0 || !UiMgr::IsLessCoin(pack.Cost.Coin))
        SendBuyTool(pack);
}

void UIScrewBuyTool::WatchAdForPack(const DRScrewBuyTool& pack) {
    if (_shown->state != State::Offering)
        return;
    // Set before the ad is asked for, so that a second tap while it loads is dropped.
    _shown->state = State::WatchingAd;
    SoundHelper::PlayIconClick();
    // The counter is looked up when the reward comes, not when the ad starts, as the level may be
    // gone by then.
    const auto rewarded = [this, pack = &pack] {
        SendBuyTool(*pack);
        if (int* gained = GainedByAds(pack->GoodId))
            ++*gained;
    };
    const auto ended = [this] {
        // Once the reward has moved the state on to Buying, the end of the ad must not open the
        // dialog to taps again.
        if (_shown->state == State::WatchingAd)
            _shown->state = State::Offering;
    };
    // Not tied to this opening: an ad that was watched pays even if the dialog has been closed behind it.
    AdManager::Instance().ShowRewardedAdInScrew(this, AdPlacement::LevelTool, rewarded, ended, ended);
}

// Paid packs and watched ads meet here. Only the pack's id is sent, not its price.
void UIScrewBuyTool::SendBuyTool(const DRScrewBuyTool& pack) {
    _shown->state = State::Buying;
    C2S_ScrewBuyTool request;
    request.set_configid(pack.Id);
    NetworkManager::SendClaim(Opening(), CMD_ScrewBuyTool, request);
}

void UIScrewBuyTool::ScrewBuyToolEvent(const S2C_ScrewBuyTool& reply) {
    if (reply.errcode() == 0) {
        // The cost comes from the reply, so a pack that took no diamonds is not recorded as a
        // diamond purchase.
        if (reply.costdiamond() > 0)
            RecordPurchase(_shown->data.goodId, reply.costdiamond());
        StoreDataHelper::ShowStoreRewards(reply.reward(), _shown->data.callback);
    }
    // After an error too, but then without goods. It comes last because the lines above still read
    // this opening's data.
    Close();
}

void UIScrewBuyTool::OnStoreBuy(const S2C_StoreBuy& reply) {
    // Only the replies to this dialog's own banners: the store may be open over it and buying for itself.
    const auto asked = [&reply](const Ref<UIMoreLiveBanner>& banner) {
        // The slot alone is not enough: the store could be buying the same slot while the banner
        // is idle.
        return banner && banner->IsBuying() && banner->SlotId() == reply.slotid();
    };
    if (!asked(_uiMoreLiveBanner) && !asked(_starterPackUIMoreLiveBanner))
        return;
    // A banner that asked for this hears the reply next, and would show the same goods again.
    DisposeBanners();
    // For a failed purchase as well, so that the loading screen does not outlast the dialog.
    UiMgr::CloseLoading();
    if (reply.errcode() == 0)
        StoreDataHelper::ShowStoreRewards(reply.reward(), _shown->data.callback);
    Close();
}

} // namespace GameLogic
