/*
 * Builds the messages that carry the saved state to the client and hands them to NetworkRedrector.
 * The senders with a fixed route read the rows through Save() or the manager, or take values from
 * the caller, fill one message and pass it to SendResponse. Since the rows are read at the call, a
 * caller must change them first and send afterwards. Small templates serve pairs of message types
 * that have the same fields.
 */
#include "GameLogic/LocalServer/ResponseUtils.h"

#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/LocalServer/Rules.h"

namespace LocalStorage::ResponseUtils {
namespace {

// Returns a const reference, so the builders here can read the rows but not edit them.
const SaveData& Save() {
    return LocalStorageManager::Instance().Save();
}

// The end of the wait is the start of the recovery plus its length: a liveRecoverAt of 1000 and a
// wait of 600 give 1600.
S2C_Tick MakeTick() {
    S2C_Tick tick;
    tick.set_livecdendtime(Save().statistics->liveRecoverAt + TableConfigHelper::GetPlayerInitLiveCd());
    return tick;
}

// The info and the update message differ in type alone. Both carry the full list keyed by mail id,
// so an update is not a difference from the list before. With no mail left the message is still
// sent, with an empty list.
template <class Message>
Message MakeMailList() {
    Message message;
    auto& mails = *message.mutable_info()->mutable_mails();
    for (const LocalMailInfo& mail : Save().mails.All())
        if (!mail.isGetReward)
            mails[mail.id] = mail.ToProto();
    return message;
}

// Serves both lucky spin messages, which name these four fields alike. The update too carries all
// of them, changed or not.
template <class Message>
Message MakeLuckySpin() {
    const LuckySpinInfo& spin = *Save().luckySpinData;
    Message message;
    message.set_usediamondcount(spin.useDiamondCount);
    message.set_useadcount(spin.useAdCount);
    message.set_totalturncount(spin.totalTurnCount);
    message.set_adcdendtime(spin.adCdEndTime);
    return message;
}

// Takes the setter as a member pointer, so that one function serves several counters. The other
// counters stay at their defaults in the message.
void SendOneCounter(void (PlayerCounter::*set)(int32_t), int total) {
    PlayerCounter totals;
    (totals.*set)(total);
    SendResponsePlayerCounter(totals);
}

// Takes the result of a Find, which is null when there is no row for the id; then no message goes
// out.
template <class Message, class Row>
void SendItemUpdate(RouteType route, const Row* item) {
    if (!item)
        return;
    Message message;
    *message.mutable_item() = item->ToProto();
    SendResponse(route, message);
}

} // namespace

// The redirector copies the message before this returns, so callers may pass locals and
// temporaries. It goes out with sequence number 0, as a push and not as the answer to a request.
void SendResponse(RouteType route, const NetMessage& message) {
    NetworkRedrector::Instance().SendResponse(route, message);
}

void SendResponseError(RouteType route, NetMessage& message, ErrCodes code, std::string_view errString) {
    // The error must be set before sending, since what is queued is a copy. The caller's message
    // keeps the code and text as well.
    SetReplyError(message, code, errString);
    SendResponse(route, message);
}

void SendResponseLocalReady() {
    SendResponse(CMD_LocalReady, S2C_LocalReady());
}

void SendResponsePlayerInfo() {
    SendResponse(CMD_PlayerInfo, Save().player->ToProto());
}

void SendResponsePlayerStastics() {
    SendResponse(CMD_PlayerStatistics, Save().statistics->ToProto());
}

void SendResponseUserFinishGuideInfo() {
    S2C_UserFinishGuideInfo message;
    // Sends all the guide ids on record, not just the one finished last.
    CopyInto(message.mutable_finishguideids(), Save().statistics->guideIds);
    SendResponse(CMD_UserFinishGuideInfo, message);
}

void SendResponseHeadFrameInfoUpdate() {
    SendResponse(CMD_UpdateHeadFrameInfo, Save().headFrameInfo->ToProto());
}

// The level comes from the row but the reward from the caller, so the new level must be stored
// before this is called.
void SendResponseLevelUpdate(const Reward& reward) {
    S2C_LevelUpdate message;
    message.set_level(Save().player->level);
    *message.mutable_reward() = reward;
    SendResponse(CMD_LevelUpdate, message);
}

void SendResponseLiveLimitUpdate() {
    S2C_LiveLimitUpdate message;
    message.set_livelimit(Save().player->liveLimit);
    SendResponse(CMD_LiveLimitUpdate, message);
}

// Expects totals, not changes: after a gain of 20 on 100 coins the field holds 120.
void SendResponsePlayerCounter(const PlayerCounter& totals) {
    S2C_PlayerCounter message;
    *message.mutable_counter() = totals;
    SendResponse(CMD_PlayerCounter, message);
}

void SendResponsePlayerCounterDiamond() {
    PlayerCounter totals;
    totals.set_diamond(Save().player->diamond);
    SendResponsePlayerCounter(totals);
}

void SendResponsePlayerCounterLive() {
    PlayerCounter totals;
    totals.set_live(Save().player->live);
    SendResponsePlayerCounter(totals);
}

void SendResponsePlayerCounterCoin() {
    SendOneCounter(&PlayerCounter::set_coin, Save().player->coin);
}

void SendResponsePlayerCounterHeart() {
    SendOneCounter(&PlayerCounter::set_heart, Save().player->heart);
}

void SendResponsePlayerCounterExp() {
    SendOneCounter(&PlayerCounter::set_exp, Save().player->exp);
}

void SendResponseTick() {
    SendResponse(CMD_Tick, MakeTick());
}

// Two messages, in this order: the tick with the number of lives gained and the next due time,
// then the new total. If lives went from 3 to 5, the tick carries 2 and the counter 5. Both the
// lives and liveRecoverAt must be up to date in the rows before the call.
void SendResponseAutoRecoverPlayerLive(int liveAdd) {
    S2C_Tick tick = MakeTick();
    tick.set_liveadd(liveAdd);
    SendResponse(CMD_Tick, tick);
    SendResponsePlayerCounterLive();
}

void SendResponseBagInfo() {
    S2C_BagInfo message;
    for (const InventoryInfo& row : Save().bag.All())
        *message.add_items() = row.ToProto();
    SendResponse(CMD_BagInfo, message);
}

// An id without a row in the bag is left out: for ids 7 and 9 with only 7 in the bag, the message
// holds one item. It is sent even when no id was found. An id given twice appears twice.
void SendResponseBagUpdate(const std::vector<int>& goodsIds) {
    S2C_BagUpdate message;
    for (const int goodsId : goodsIds)
        if (const InventoryInfo* row = Save().bag.Find(goodsId))
            *message.add_items() = row->ToProto();
    SendResponse(CMD_BagUpdate, message);
}

// Reads no row, so it can also report a goods that has no row any more, with a count of 0.
void SendResponseBagUpdate(int goodsId, int count) {
    S2C_BagUpdate message;
    BagItem& item = *message.add_items();
    item.set_id(goodsId);
    item.set_count(count);
    SendResponse(CMD_BagUpdate, message);
}

void SendResponseCollectionInfo() {
    S2C_CollectionInfo message;
    for (const CollectionInfo& entry : Save().collectionInfo.All())
        *message.add_rows() = entry.ToProto();
    SendResponse(CMD_CollectionInfo, message);
}

// Follows the rule of the bag update: ids without an entry are skipped, and the message goes out
// even if it is empty.
void SendResponseCollectionUpdate(const std::vector<int>& goodsIds) {
    S2C_CollectionUpdate message;
    for (const int goodsId : goodsIds)
        if (const CollectionInfo* entry = Save().collectionInfo.Find(goodsId))
            *message.add_rows() = entry->ToProto();
    SendResponse(CMD_CollectionUpdate, message);
}

void SendResponseMailListInfo() {
    SendResponse(CMD_MailListInfo, MakeMailList<S2C_MailListInfo>());
}

void SendResponseMailListUpdate() {
    SendResponse(CMD_MailListUpdate, MakeMailList<S2C_MailListUpdate>());
}

void SendResponseScrewInfo() {
    S2C_ScrewInfo message;
    *message.mutable_info() = Save().screwInfo->ToProto();
    SendResponse(CMD_ScrewInfo, message);
}

void SendResponseGalleryUpdate() {
    S2C_GalleryUpdate message;
    // Every page is sent, although the message is an update.
    for (const GalleryInfo& page : Save().galleryInfo.All())
        *message.add_rows() = page.ToProto();
    SendResponse(CMD_GalleryUpdate, message);
}

void SendResponseStoreDate() {
    SendResponse(CMD_StoreData, LocalStorageManager::Instance().StoreDataToProto());
}

void SendResponsePlayerGiftData() {
    SendResponse(CMD_PlayerGiftData, Save().playerGiftTable->ToProto());
}

void SendResponsePiggyBankInfo() {
    // This row may be absent, so it is tested before it is read.
    if (!Save().piggyBankInfo)
        return;
    S2C_PiggyBankInfo message;
    *message.mutable_piggybankinfo() = Save().piggyBankInfo->ToProto();
    SendResponse(CMD_PiggyBankInfo, message);
}

void SendResponseLimitGiftData(const S2C_LimitGiftData* data) {
    if (data)
        SendResponse(CMD_LimitGiftData, *data);
}

void SendResponseDaySignList() {
    const DaySignInfo& sign = *Save().daySignInfo;
    S2C_DaySignInfo message;
    message.set_signedin(sign.signedIn);
    // Both reward tables are copied entry by entry under their own keys; the first is keyed by the
    // single day, the second by a number of days.
    for (const auto& [day, reward] : sign.signRewards)
        *EntryFor(*message.mutable_signreward(), day).mutable_value() = reward.ToProto();
    for (const auto& [days, reward] : sign.accumulateRewards)
        *EntryFor(*message.mutable_accumulatereward(), days).mutable_value() = reward.ToProto();
    SendResponse(CMD_DaySignInfo, message);
}

void SendResponseLuckySpinInfo() {
    SendResponse(CMD_LuckySpinInfo, MakeLuckySpin<S2C_LuckySpinInfo>());
}

void SendResponseLuckySpinUpdate() {
    SendResponse(CMD_LuckySpinUpdate, MakeLuckySpin<S2C_LuckySpinUpdate>());
}

void SendResponseFashionPassInfo() {
    // Absent like the piggy bank's row can be, and tested for the same reason.
    if (!Save().fashionPassInfo)
        return;
    S2C_FashionPassInfo message;
    *message.mutable_info() = Save().fashionPassInfo->ToProto();
    SendResponse(CMD_FashionPassInfo, message);
}

void SendResponseLevelPassInfo() {
    S2C_LevelPassInfo message;
    // Set apart from the rows, so the client learns whether the pass is held even if no level is
    // listed.
    message.set_levelpassstatus(Save().statistics->HasLevelPass());
    // A level whose ToProto yields nothing is left out of the list.
    for (const LevelPassReward& level : Save().levelPassInfo.All())
        if (auto row = level.ToProto())
            *message.add_rows() = std::move(*row);
    SendResponse(CMD_LevelPassInfo, message);
}

void SendResponseDressTaskInfo() {
    SendResponse(CMD_DressTaskInfo, LocalStorageManager::Instance().DressTask_GetInitProto());
}

// The items live in a table of their own, and the info row's ToProto does not include them. The
// info is assigned first and the items are appended to it; the other way round the assignment
// would wipe them.
void SendResponseHouseInfo() {
    S2C_HouseInfo message;
    *message.mutable_info() = Save().houseInfo->ToProto();
    for (const LocalHouseItem& item : Save().houseItems.All())
        *message.mutable_info()->add_houseitems() = item.ToProto();
    SendResponse(CMD_HouseInfo, message);
}

void SendResponseHouseItemUpdate(int houseId) {
    SendItemUpdate<S2C_HouseItemUpdate>(CMD_HouseItemUpdate, Save().houseItems.Find(houseId));
}

void SendResponseCurrentHouseUpdate() {
    S2C_CurrentHouseUpdate message;
    message.set_houseid(Save().houseInfo->currentHouseId);
    SendResponse(CMD_CurrentHouseUpdate, message);
}

// Put together like the house info: first the row, then the items of every character from their
// own table.
void SendResponseHumanInfo() {
    S2C_HumanInfo message;
    *message.mutable_info() = Save().humanInfo->ToProto();
    for (const LocalHumanItem& item : Save().humanItems.All())
        *message.mutable_info()->add_humanitems() = item.ToProto();
    SendResponse(CMD_HumanInfo, message);
}

void SendResponseHumanItemUpdate(int humanId) {
    SendItemUpdate<S2C_HumanItemUpdate>(CMD_HumanItemUpdate, Save().humanItems.Find(humanId));
}

void SendResponseCurrentHumanUpdate() {
    const LocalHumanInfo& human = *Save().humanInfo;
    S2C_CurrentHumanUpdate message;
    message.set_humanid(human.currentHumanId);
    message.set_humanmodelstate(human.currentModelState);
    // Sent along with the character even when empty, since the empty name stands for the usual
    // idle animation.
    message.set_spidleanim(human.spIdleAnimName);
    SendResponse(CMD_CurrentHumanUpdate, message);
}

} // namespace LocalStorage::ResponseUtils
