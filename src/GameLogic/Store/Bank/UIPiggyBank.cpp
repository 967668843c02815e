/*
 * Draws the piggy bank from the server's bank record and the store offers of its first two stage
 * rows, and sends the buy of the stage reached. OnInit prepares the sorted rows, which RefreshView
 * needs to tell the stages apart. RefreshView then decides which stage is on sale and whether it
 * can be bought, and leaves both in _shown for the buy button to read. A successful buy reply for
 * one of the stages shows the rewards and runs RefreshView again, while a timer redraws the
 * remaining time each second.
 */
#include "GameLogic/Store/Bank/UIPiggyBank.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float TickSeconds = 1;

} // namespace

void UIPiggyBank::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("timeTxt", _timeTxt)("curDiamondNum", _curDiamondNum)("stage1DiamondNum", _stage1DiamondNum);
    fields("stage2DiamondNum", _stage2DiamondNum)("avaiableTxt", _avaiableTxt)("priceTxt", _priceTxt);
    fields("progressBar", _progressBar)("buyBtn", _buyBtn)("closeBtn", _closeBtn)("infoBtn", _infoBtn);
    fields("grayGroup", _grayGroup)("progressRect", _progressRect)("stage1Rect", _stage1Rect);
    fields("contentRect", _contentRect);
}

void UIPiggyBank::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    StoreViewParts::Bind(_closeBtn, this, &UIPiggyBank::ClickCloseBtnEvent);
    StoreViewParts::Bind(_buyBtn, this, &UIPiggyBank::ClickBuyBtnEvent);
    StoreViewParts::Bind(_infoBtn, this, &UIPiggyBank::ClickInfoBtnEvent);
    _piggySkuList = TableConfigHelper::GetSkuListByPrivilegeType(EInAppPrivilegeType::PiggyBank);
    // RefreshView takes entry 0 as stage 1 and entry 1 as stage 2, so this order decides which
    // stage is sold. Only the pointers move, not the table's rows.
    std::ranges::stable_sort(_piggySkuList, {}, &DRStoreSku::StoreId);
}

void UIPiggyBank::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const bool* autoOpen = DataAs<bool>(userData);
    // Opening data that holds no bool counts as not opened automatically.
    _shown->isAutoOpen = autoOpen && *autoOpen;
    VemtRecord::Record_packpage_show("UIPiggyBank", _shown->isAutoOpen);
    PiggyBankDataHelper::SaveOpenUIPiggyBank();
    NetworkManager::AddEvent(CMD_StoreBuy, Opening(), this, &UIPiggyBank::OnStoreBuyHandler);
    RefreshView();
    UiAttachTimer(
        _timeDownTimer, TickSeconds, [this] { OnTimeDownTick(); }, {}, true);
}

// An offer without diamonds gives 0, a missing offer gives nothing; RefreshView draws the first
// case and gives up on the second.
std::optional<int> UIPiggyBank::StageDiamonds(const DRStoreSku& sku) {
    const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(sku.StoreId);
    return offer ? std::optional(offer->reward().counter().diamond()) : std::nullopt;
}

void UIPiggyBank::RefreshView() {
    // Cleared before the early returns below, so a refresh that lacks the bank, a row or an offer
    // leaves buying off.
    _shown->canBuy = false;
    const auto bank = GameData::Instance().GetPiggyBankInfo();
    _shown->hasBank = static_cast<bool>(bank);
    if (!bank || _piggySkuList.size() < 2)
        return;
    const std::optional<int> d1 = StageDiamonds(*_piggySkuList[0]), d2 = StageDiamonds(*_piggySkuList[1]);
    if (!d1 || !d2)
        return;

    const int saved = bank->piggybankdiamond();
    StoreViewParts::SetText(_curDiamondNum, std::to_string(saved));
    // With stages of 100 and 300 diamonds, 250 saved sells stage 1 and 300 saved sells stage 2.
    // Below 100 stage 1 is still chosen, for its price, but canBuy stays false.
    _shown->curStoreSku = saved < *d2 ? _piggySkuList[0] : _piggySkuList[1];
    _shown->canBuy = saved >= *d1 && bank->canbuypiggybank();
    StoreViewParts::SetText(_stage1DiamondNum, std::to_string(*d1));
    StoreViewParts::SetText(_stage2DiamondNum, std::to_string(*d2));
    // The first number is 0 while the bank can still be bought and 1 afterwards; the second is 1
    // in both cases.
    StoreViewParts::SetText(
        _avaiableTxt, LocalizationSet::FormatStringByKey("shop_bundle_info1", bank->canbuypiggybank() ? 0 : 1, 1));
    if (const StoreDataHelper::Offer offer = StoreDataHelper::GetStoreItemInfoBySlotId(_shown->curStoreSku->StoreId))
        StoreViewParts::SetText(_priceTxt, StoreOfferView::PriceText(*offer));

    // A second stage of no diamonds would divide by nothing: the bar then reads full.
    const float filled = *d2 > 0 ? static_cast<float>(saved) / static_cast<float>(*d2) : 1.0f;
    // Savings can pass the second stage: 250 of 300 fills about 0.83 of the bar, and 450 of 300 is
    // held at 1.
    if (_progressBar)
        _progressBar->SetFillAmount(std::clamp(filled, 0.0f, 1.0f));
    if (_stage1Rect && _progressRect && *d2 > 0) {
        Vec2 position = _stage1Rect->AnchoredPosition();
        // Puts the stage 1 mark at its share of the bar's width: with stages of 100 and 300 on a
        // bar 600 wide, x becomes 200. The height is kept.
        position.x = _progressRect->SizeDelta().x * static_cast<float>(*d1) / static_cast<float>(*d2);
        _stage1Rect->SetAnchoredPosition(position);
    }
    if (_grayGroup)
        _grayGroup->SetGray(!_shown->canBuy);
    // Comes last, when the texts that can change the layout have been set.
    if (_contentRect)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*_contentRect);
}

// Reads the remaining time afresh on each tick instead of counting down, so a late tick causes no
// drift. Below one second the finished text replaces the time.
void UIPiggyBank::OnTimeDownTick() {
    const int64_t seconds = PiggyBankDataHelper::GetPiggyBankRemainSecond();
    StoreViewParts::SetText(_timeTxt, seconds < 1 ? LocalizationSet::FormatStringByKey("comm_finish")
                                                  : Utils::FormatSeconds(seconds, true));
}

void UIPiggyBank::ClickCloseBtnEvent() {
    SoundHelper::PlayIconClick();
    Close(true);
}

void UIPiggyBank::ClickBuyBtnEvent() {
    // No stage has been chosen until a RefreshView has succeeded in this opening; the click then
    // does nothing, not even its sound.
    if (!_shown->curStoreSku || _piggySkuList.size() < 2)
        return;
    SoundHelper::PlayIconClick();
    if (!_shown->canBuy) {
        // A bank that cannot be bought answers with the first stage's diamonds, the amount at
        // which buying starts.
        if (const std::optional<int> d1 = StageDiamonds(*_piggySkuList[0]))
            UiMgr::Toast(LocalizationSet::FormatStringByKey("piggy_bank_tip", *d1));
        return;
    }
    StoreOfferView::Buy(*this, _shown->curStoreSku->StoreId);
}

void UIPiggyBank::ClickInfoBtnEvent() {
    SoundHelper::PlayIconClick();
}

void UIPiggyBank::OnStoreBuyHandler(const S2C_StoreBuy& reply) {
    // Done before the checks, so that a failed reply or one for another slot also ends the
    // loading.
    UiMgr::CloseLoading();
    // Only a stage of the bank is its own: a purchase elsewhere shows its rewards there.
    const bool isStage =
        std::ranges::any_of(_piggySkuList, [&](const DRStoreSku* sku) { return sku->StoreId == reply.slotid(); });
    if (reply.errcode() != 0 || !isStage)
        return;
    StoreDataHelper::ShowStoreRewards(reply.reward(), {});
    // The purchase can change the saved diamonds and the right to buy, so the stage, price and
    // grey state are worked out again.
    RefreshView();
}

REGISTER_COMPONENT(UIPiggyBank);

} // namespace GameLogic
