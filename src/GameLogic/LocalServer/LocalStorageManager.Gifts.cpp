// The timed offers, which follow each other (starter pack, new-player gift, travel pack), and the piggy bank.

#include "GameLogic/LocalServer/Rules.h"

#include "GameProto/GenConfig/TbStoreSku.h"

namespace LocalStorage {
namespace {

bool IsNewPlayerGift(const std::string& productKey) {
    return !productKey.empty() && (productKey == TableConfigHelper::GetShopId_GiftNewPlayer1() ||
                                   productKey == TableConfigHelper::GetShopId_GiftNewPlayer2() ||
                                   productKey == TableConfigHelper::GetShopId_GiftNewPlayer3());
}

// A time of 0 means not set, and must not count as long past. The exact second of the deadline
// already counts as passed.
bool HasPassed(int64_t time) {
    return time > 0 && Now() >= time;
}

} // namespace

bool LocalStorageManager::IsReachFunction(EGameFuncType function) const {
    return _save.screwInfo->IsReachLevel(TableConfigHelper::GetFuncUnlockLevel(function));
}

// Runs once per day, since the first step stores the new reset time that the check above reads.
// The travel pack is opened silently and before its own reset, so the client gets one message with
// the final state.
void LocalStorageManager::PlayerGiftCheckDailyReset(bool needSendToClient) {
    if (!Utils::IsLaterDay(_save.playerGiftTable->resetTimeStamp, Now()))
        return;
    PlayerGiftDailyResetData();
    PlayerGiftOpenTrvelPack(false);
    PlayerGiftTravelResetData();
    if (needSendToClient)
        PlayerGiftSyncDataToClient();
}

void LocalStorageManager::PlayerGiftDailyResetData() {
    LocalPlayerGiftTable& gifts = _save.playerGiftTable.Edit();
    gifts.resetTimeStamp = Now();
    gifts.dailyItems.clear();
}

void LocalStorageManager::PlayerGiftTravelResetData() {
    // A pack that has not been opened yet has no round to renew.
    if (_save.playerGiftTable->travelInfo.showTs <= 0)
        return;
    LocalPlayerGiftTravelPack& pack = _save.playerGiftTable.Edit().travelInfo;
    // The pack comes back after a whole day without it.
    if (Now() >= Utils::GetTimestampDayEndTime(pack.endTs + SecondsPerDay)) {
        // A pack that ended on Monday at 15:00 is measured from Tuesday 15:00, extended to the end
        // of that day, so the next round can begin on Wednesday.
        ++pack.round;
        // The new round starts one second before today began, so it is already showing, and its
        // duration counts from there rather than from the moment of this call.
        pack.showTs = Utils::GetTodayStartSeconds() - 1;
        pack.endTs = pack.showTs + TableConfigHelper::GetGiftTravelPackInvalidTimes();
    }
    // The purchase count starts over with each daily reset while the pack is open, even if the
    // round stays the same.
    if (pack.IsOpen())
        pack.buyCount = 0;
}

void LocalStorageManager::PlayerGiftOpenStarterPack() {
    // The show time is kept after the pack ends, so this offer opens once only. CheckScrewWin can
    // therefore call this after every win.
    if (_save.playerGiftTable->starterPackInfo.showTs >= 1 || !IsReachFunction(EGameFuncType::GiftStarterPack))
        return;
    const int64_t now = Now();
    _save.playerGiftTable.Edit().starterPackInfo = {.showTs = now,
                                                    .endTs = now + TableConfigHelper::GetGiftStarterPackInvalidTimes()};
    PlayerGiftSyncDataToClient();
}

void LocalStorageManager::PlayerGiftOpenTrvelPack(bool isNeedSyncToClient) {
    const LocalPlayerGiftTable& gifts = *_save.playerGiftTable;
    if (gifts.travelInfo.showTs >= 1)
        return;
    // Either the gift's time has run out or it was bought. While both times are unset the phase
    // has not happened yet, and the travel pack stays closed.
    const bool newPlayerPhaseIsOver = HasPassed(gifts.newPlayerEndTs) || HasPassed(gifts.newPlayerBuyTs);
    if (newPlayerPhaseIsOver && (_save.statistics->GetIsConsume() || IsReachFunction(EGameFuncType::GiftTravelPack))) {
        const int64_t now = Now();
        _save.playerGiftTable.Edit().travelInfo = {.showTs = now,
                                                   .endTs = now + TableConfigHelper::GetGiftTravelPackInvalidTimes()};
    }
    // The sync goes out even if the conditions did not open the pack; only a pack opened earlier
    // skips it, by the return above.
    if (isNeedSyncToClient)
        PlayerGiftSyncDataToClient();
}

void LocalStorageManager::PlayerGiftTriggerPlayerScrewLv(bool needSendMsg) {
    const LocalPlayerGiftTable& gifts = *_save.playerGiftTable;
    // The new-player gift waits for the starter pack to finish. An end time or a purchase time
    // already set means that it had its turn.
    if (gifts.newPlayerEndTs >= 1 || gifts.newPlayerBuyTs >= 1 || !gifts.starterPackInfo.IsFinished())
        return;
    _save.playerGiftTable.Edit().newPlayerEndTs = Now() + TableConfigHelper::GetGiftNewPlayerInvalidTimes();
    if (needSendMsg)
        PlayerGiftSyncDataToClient();
}

void LocalStorageManager::PlayerGift_TestCheckAddMissGift() {
    PlayerGiftOpenStarterPack();
    PlayerGiftTriggerPlayerScrewLv(false);
}

void LocalStorageManager::PlayerGift_OnBuyGift(const DRStoreSku& sku) {
    LocalPlayerGiftTable& gifts = _save.playerGiftTable.Edit();
    // One purchase may match several of the cases below, so they share a flag and the client is
    // told once, at the end.
    bool changed = PlayerGift_TestUpGradeGiftDaily(sku.ProductKey);
    if (IsNewPlayerGift(sku.ProductKey)) {
        gifts.newPlayerBuyTs = Now();
        // A purchase made before the gift was triggered still gets an end time; one that is
        // already set is left as it is.
        if (gifts.newPlayerEndTs < 1)
            gifts.newPlayerEndTs = Now();
        changed = true;
    }
    if (sku.PrivilegeType == EInAppPrivilegeType::Starterpack) {
        // Buying ends the pack at once. Its show time stays, which keeps PlayerGiftOpenStarterPack
        // from opening it again.
        gifts.starterPackInfo.endTs = Now();
        changed = true;
    }
    const DRStore* store = Config().TbStore().GetOrDefault(sku.StoreId);
    if (store && store->ItemSection == EStoreSection::GiftTravelPack) {
        AddTo(gifts.travelInfo.buyCount, 1);
        changed = true;
    }
    if (changed)
        PlayerGiftSyncDataToClient();
}

bool LocalStorageManager::PlayerGift_TestUpGradeGiftDaily(const std::string& productKey) {
    const DRStoreSku* sku = Config().TbStoreSku().GetOrDefault(productKey);
    const DRStore* store = sku && sku->StoreId > 0 ? Config().TbStore().GetOrDefault(sku->StoreId) : nullptr;
    if (!store || store->ItemSection != EStoreSection::GiftDaily)
        return false;

    auto& items = _save.playerGiftTable.Edit().dailyItems;
    const auto bought = std::ranges::find_if(
        items, [&](const auto& item) { return item.slotId == store->SlotId && !item.isPayed && item.showTs < Now(); });
    if (bought == items.end())
        return false;
    // Marked before the search for the next item, so that the item just bought cannot be picked
    // again.
    bought->isPayed = 1;
    // The first unpaid item without a show time is scheduled after the configured delay, so each
    // purchase reveals at most one more.
    const auto next = std::ranges::find_if(items, [](const auto& item) { return !item.isPayed && item.showTs < 1; });
    if (next != items.end())
        next->showTs = Now() + TableConfigHelper::GetGiftDailyShowDelaySecond();
    return true;
}

void LocalStorageManager::PlayerGiftSyncDataToClient() {
    ResponseUtils::SendResponsePlayerGiftData();
}

void LocalStorageManager::OpenPiggyBank() {
    // The record itself marks the bank as opened, so it is set up once, however many wins follow.
    if (_save.piggyBankInfo || !IsReachFunction(EGameFuncType::PiggyBank))
        return;
    LocalPiggyBankInfo& bank = _save.piggyBankInfo.Edit();
    bank.round = 1;
    bank.canBuyPiggyBank = true;
    bank.startTime = Now();
    // The first round lasts a full 24 hours, while later ones, set in PiggyBankDailyReset, last
    // until the end of their day.
    bank.endTime = bank.startTime + SecondsPerDay;
    ResponseUtils::SendResponsePiggyBankInfo();
}

void LocalStorageManager::AddPiggyBankDiamond(int amount) {
    // Diamonds earned before the bank exists are not saved up for it.
    if (!_save.piggyBankInfo)
        return;
    _save.piggyBankInfo.Edit().AddDiamond(amount);
    ResponseUtils::SendResponsePiggyBankInfo();
}

void LocalStorageManager::BuyPiggyBankHandler(int slotId) {
    if (!_save.piggyBankInfo)
        return;
    LocalPiggyBankInfo& bank = _save.piggyBankInfo.Edit();
    // The diamonds that the offer pays out are taken from the bank as a negative addition. An
    // offer without a counter takes nothing.
    if (const LocalStoreItemInfo* offer = StoreGetLocalItemInfo(slotId); offer && offer->reward.counter)
        bank.AddDiamond(-offer->reward.counter->Diamond);
    // The large offer closes the bank to further purchases until PiggyBankDailyReset starts a new
    // round.
    if (slotId == LocalPiggyBankInfo::LargeOfferSlot())
        bank.canBuyPiggyBank = false;
    ResponseUtils::SendResponsePiggyBankInfo();
}

void LocalStorageManager::PiggyBankDailyReset() {
    if (!_save.piggyBankInfo)
        return;
    const int64_t endTime = _save.piggyBankInfo->endTime;
    // The round must have ended on an earlier day. One opened on Monday at 18:00 ends on Tuesday
    // at 18:00, stays over for that evening, and is renewed from Wednesday on.
    if (endTime <= 0 || endTime >= Now() || Utils::InSameDay(endTime, Now()))
        return;
    LocalPiggyBankInfo& bank = _save.piggyBankInfo.Edit();
    bank.canBuyPiggyBank = true;
    bank.startTime = Now();
    bank.endTime = Utils::GetTodayEndSeconds();
    // The round goes up by one however many days have passed, and the diamonds are not touched
    // here.
    ++bank.round;
    ResponseUtils::SendResponsePiggyBankInfo();
}

} // namespace LocalStorage
