/*
 * Runs two dialogs that hand out lives. In the larger one a poll and several server replies all
 * lead to `CheckState`, which takes a fresh `LivesStatus`, picks a state and leaves it to
 * `UpdateState` to switch the parts when that state changes. A refill goes from a button through
 * `OnBuyLive`, which notes its cost as pending, to `OnStoreBuyHandler`, which acts only while such
 * a note exists. The smaller dialog sends one claim per tap and opens its background for closing
 * once a claim is refused.
 */
#include "GameLogic/Lives/UIMoreLive.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Lives/LivesStatus.h"
#include "GameLogic/Lives/UIMoreLiveBanner.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float FiniteLiveTimeOut = 3;

/// Null when the slot is missing or sold out.
StoreDataHelper::Offer InStock(int slotId) {
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(slotId);
    return offer && offer->leftnum() > 0 ? offer : nullptr;
}

/// "+30min" for unlimited lives, "+5" for plain ones.
std::string GainText(const Reward& reward) {
    // Goods win over plain lives, and only the first of them is named. With no goods in the reward
    // the text falls back to the live counter, so a reward of 5 lives reads "+5".
    const std::vector<RewardItem> goods = CounterExtension::ToRewardItemsOnlyGoods(reward);
    return goods.empty() ? fmt::format("+{}", reward.counter().live())
                         : GoodsHelper::GoodsCountText(goods.front().id, goods.front().cnt, true);
}

const char* NoticeKey(UIMoreLiveState state) {
    return state == UIMoreLiveState::CountDown  ? "life_refill_notice_1"
           : state == UIMoreLiveState::Infinite ? "life_refill_notice_2"
                                                : "life_refill_notice_3";
}

} // namespace

void UIMoreLive::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("livePart", _livePart)("liveText", _liveText)("infinitePart", _infinitePart);
    fields("countDownObj", _countDownObj)("countDownText", _countDownText)("infoText", _infoText);
    fields("costDiamond", _costDiamond)("addInfinite", _addInfinite)("addAd", _addAd)("buyBtnGroup", _buyBtnGroup);
    fields("adBtn", _adBtn)("diamondBtn", _diamondBtn)("playBtn", _playBtn)("uiMoreLiveBanner", _uiMoreLiveBanner);
    fields.Method("OnClickPlayBtn", this, &UIMoreLive::OnClickPlayBtn);
    fields.Method("OnClickDiamondBtn", this, &UIMoreLive::OnClickDiamondBtn);
    fields.Method("OnClickAdBtn", this, &UIMoreLive::OnClickAdBtn);
}

void UIMoreLive::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // The dialog closes itself when the banner's own purchase succeeds; the banner then opens the
    // reward, so nothing here needs to show it.
    _uiMoreLiveBanner->OnInit([this] { Close(); });
    RefreshView();

    // The banner's buys are answered by the same message, so this handler also hears replies that
    // are not its own and tells them apart by `pendingCost`.
    NetworkManager::AddEvent(CMD_StoreBuy, Opening(), this, &UIMoreLive::OnStoreBuyHandler);
    // New store data can change stock and prices, hence the full refresh; the counter and tick
    // replies below touch only the lives, so they need just `CheckState`.
    NetworkManager::AddEvent(CMD_StoreData, Opening(), [this](const S2C_StoreData& reply) {
        if (reply.errcode() == 0)
            RefreshView();
    });
    NetworkManager::AddEvent(CMD_PlayerCounter, Opening(), [this](const S2C_PlayerCounter&) { CheckState(); });
    NetworkManager::AddEvent(CMD_Tick, Opening(), [this](const S2C_Tick&) { CheckState(); });
    // The poll keeps the clock running between server messages and notices the moment when
    // unlimited lives run out.
    Timer::Repeat(Opening(), LivesStatus::PollSeconds, LivesStatus::PollSeconds, [this] { CheckState(); });
}

// Each refill button is hidden while its slot has nothing in stock, and its texts are then left
// alone because there is no offer to read. `CheckState` comes last and decides whether the group
// around the buttons shows at all.
void UIMoreLive::RefreshView() {
    _uiMoreLiveBanner->RefreshGift();
    const StoreDataHelper::Offer forAd = InStock(TableConfigHelper::GetShopEnergyAd());
    _adBtn->SetActive(forAd != nullptr);
    if (forAd)
        _addAd->SetText(GainText(forAd->reward()));

    const StoreDataHelper::Offer forDiamonds = InStock(TableConfigHelper::GetShopEnergyDiamond());
    _diamondBtn->SetActive(forDiamonds != nullptr);
    if (forDiamonds) {
        _costDiamond->SetText(std::to_string(forDiamonds->costcnt()));
        _addInfinite->SetText(GainText(forDiamonds->reward()));
    }
    CheckState();
}

// Unlimited lives take precedence over a full count. The texts are set on every call, while the
// parts are switched only on a change of state. With 90 seconds of unlimited lives and 40 to the
// next life, the clock shows the 90.
void UIMoreLive::CheckState() {
    const LivesStatus status = LivesStatus::Now();
    const bool infinite = status.infiniteSeconds > 0;
    // By the count, not by the time: the countdown runs out a moment before its life arrives.
    UpdateState(infinite                  ? UIMoreLiveState::Infinite
                : GameData::IsLiveLimit() ? UIMoreLiveState::Full
                                          : UIMoreLiveState::CountDown);
    _liveText->SetText(std::to_string(status.lives));
    _countDownText->SetText(Utils::FormatSeconds(infinite ? status.infiniteSeconds : status.recoverSeconds, true));
}

void UIMoreLive::UpdateState(UIMoreLiveState state) {
    // The state starts as `None` at an opening, so the first call always gets past this check and
    // sets every part, whatever the previous opening left visible.
    if (std::exchange(_shown->currentState, state) == state)
        return;
    _livePart->SetActive(state != UIMoreLiveState::Infinite);
    _infinitePart->SetActive(state == UIMoreLiveState::Infinite);
    _countDownObj->SetActive(state != UIMoreLiveState::Full);
    _playBtn->SetActive(state != UIMoreLiveState::CountDown);
    // Refills are offered only while lives are short, and the play button shows only in the other
    // two states, so the two never appear together.
    _buyBtnGroup->SetActive(state == UIMoreLiveState::CountDown);
    _infoText->SetKey(NoticeKey(state));
}

// Waits for the opening animation before raising the counters, and does so only in the merge
// scene.
void UIMoreLive::AfterScaleAnimation(const UserData&) {
    LiftCounters(SceneTransition::IsMergeScene());
}

void UIMoreLive::LiftCounters(bool lifted) {
    // Makes repeated calls harmless: `OnClose` can ask for lowering even when the dialog closed
    // before its animation ended and nothing was lifted, and then no event is sent.
    if (std::exchange(_countersLifted, lifted) == lifted)
        return;
    for (const auto counter : {EHighLightType::Diamond, EHighLightType::Live}) {
        GameEvent::Send(Events::ScrewTopBarEvent, counter, lifted);
        // One above this dialog's own depth puts the counters in front of it; lowering passes 0.
        UiMgr::HighlightUiItem(lifted, counter, lifted ? Depth() + 1 : 0);
    }
}

void UIMoreLive::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    _uiMoreLiveBanner->OnDispose();
    LiftCounters(false);
}

void UIMoreLive::OnClickPlayBtn() {
    SoundHelper::PlayIconClick();
    // The dialog hands its closing over as a callback instead of closing right away, so
    // `TryPlayScrew` decides when it runs.
    UiMgr::TryPlayScrew([this] { Close(); });
}

void UIMoreLive::OnClickDiamondBtn() {
    SoundHelper::PlayIconClick();
    // The offer is looked up again at the tap, as stock may have changed since the button was
    // drawn. `IsDiamondFull` receives the price: true leads to the purchase, false to the diamond
    // store.
    const StoreDataHelper::Offer offer = InStock(TableConfigHelper::GetShopEnergyDiamond());
    if (offer && GameData::IsDiamondFull(offer->costcnt()))
        OnBuyLive(offer->slotid());
    else if (offer)
        StoreDataHelper::TestOpenStoreDiamond(true);
}

void UIMoreLive::OnClickAdBtn() {
    SoundHelper::PlayIconClick();
    // Both checks come before the ad, so that nobody watches one for a slot that is sold out or
    // already being bought. The buy is sent from the ad's callback, and the slot id is captured so
    // that it matches the one checked here.
    if (const int slotId = TableConfigHelper::GetShopEnergyAd(); InStock(slotId) && !StoreOfferView::IsBuying(slotId))
        AdManager::Instance().ShowRewardedAd(Opening(), AdPlacement::RefillLives,
                                             [this, slotId] { OnBuyLive(slotId); });
}

void UIMoreLive::OnBuyLive(int slotId) {
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(slotId);
    // A second refill is refused while one is pending. The order matters, as `SendBuy` comes last
    // and is reached only when the other two conditions allow it.
    if (!offer || _shown->pendingCost || !StoreOfferView::SendBuy(*this, slotId))
        return;
    // Set only after the buy was sent. An ad refill stores 0, which still counts as pending,
    // unlike an empty value.
    _shown->pendingCost = offer->costtype() == StoreCost_Diamond ? offer->costcnt() : 0;
}

void UIMoreLive::OnStoreBuyHandler(const S2C_StoreBuy& reply) {
    // Taking the cost out also clears it, so a refused refill can be tried again, and a reply to a
    // buy from elsewhere finds nothing and is ignored.
    const std::optional<int> cost = std::exchange(_shown->pendingCost, std::nullopt);
    if (!cost)
        return;
    UiMgr::CloseLoading();
    if (reply.errcode() != 0)
        return;
    // Only refills paid in diamonds are recorded: a cost of 20 is logged, the 0 of an ad refill is
    // not.
    if (*cost > 0)
        VemtRecord::Record_item_buy_success("level_usegem_lives", *cost);
    Close();
    UiMgr::OpenUISimpleReward(reply.reward());
}

void UIFiniteLive::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("liveCntText", _liveCntText);
    fields.Method("OnClickFreeBtn", this, &UIFiniteLive::OnClickFreeBtn);
    fields.Method("OnClickBgCloseBtn", this, &UIFiniteLive::OnClickBgCloseBtn);
}

void UIFiniteLive::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    NetworkManager::AddEvent(CMD_StoreFiniteLiveGet, Opening(), this, &UIFiniteLive::OnStoreFiniteLiveGetHandler);
    _liveCntText->SetText(fmt::format("X{}", TableConfigHelper::GetMergeFiniteLiveCount()));
}

void UIFiniteLive::OnClickFreeBtn() {
    SoundHelper::PlayIconClick();
    C2S_StoreFiniteLiveGet request;
    request.set_param(1);
    // The loading cover appears only if the claim really went out, and is given a limit of
    // `FiniteLiveTimeOut`.
    if (NetworkManager::SendClaim(Opening(), CMD_StoreFiniteLiveGet, request))
        UiMgr::ShowTransparentLoading(FiniteLiveTimeOut);
}

void UIFiniteLive::OnClickBgCloseBtn() {
    if (_shown->isBgCanClick)
        Close();
}

void UIFiniteLive::OnStoreFiniteLiveGetHandler(const S2C_StoreFiniteLiveGet& reply) {
    UiMgr::CloseLoading();
    // A refusal unlocks the background tap, the way out for a player who cannot get the lives. A
    // success closes the dialog here.
    _shown->isBgCanClick = reply.errcode() != 0;
    if (reply.errcode() == 0) {
        UiMgr::OpenUISimpleReward(reply.reward());
        Close();
    }
}

REGISTER_COMPONENT(UIMoreLive);
REGISTER_COMPONENT(UIFiniteLive);

} // namespace GameLogic
